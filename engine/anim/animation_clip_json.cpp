/*
 * Builds an AnimationClip from its JSON form, checking each part as it is read.
 * AnimationClipFromJson reads the header fields, then lets three helpers fill in curves, asset
 * curves and events, and settles the length last because its default depends on them. The first
 * failure ends the load and is passed up as an error that carries the place in the document. All
 * readers share one AnimJson, which holds the file name, the base path and the asset resolver.
 */
#include "engine/anim/animation_clip_json.h"

#include <fmt/format.h>

#include "engine/anim/anim_json.h"
#include "engine/anim/animated_property.h"
#include "engine/anim/animation_curve_json.h"

namespace engine {
namespace {

using nlohmann::json;

// Appends the numeric curves to the clip. A failure part way leaves the earlier entries in it,
// which does no harm because the caller then drops the whole clip.
Status ReadCurves(const detail::AnimJson& in, const json& j, AnimationClip& clip) {
    auto list = in.Array(j, "", "curves");
    if (!list) return list.error();
    for (size_t i = 0; i < list.value()->size(); ++i) {
        const json& entry = (*list.value())[i];
        // Place of the entry for error messages, counted from 0: the third curve is "/curves/2",
        // and its key data "/curves/2/curve".
        const std::string where = fmt::format("/curves/{}", i);
        if (Status s = in.Keys(entry, where, {"path", "type", "property", "curve"}, "a clip curve"); !s) return s;
        ClipCurve curve;
        auto path = in.String(entry, where, "path", "");
        if (!path) return path.error();
        // Path and type may be left out and then mean the Transform of the animated object itself;
        // the property has no default.
        auto type = in.String(entry, where, "type", "Transform");
        if (!type) return type.error();
        auto property = in.RequiredString(entry, where, "property");
        if (!property) return property.error();
        auto it = entry.find("curve");
        if (it == entry.end()) return in.Fail(where + "/curve", "is missing");
        // The curve parser is shared code that does not know where the curve sits, so it is given
        // the file and the full path.
        auto parsed = AnimationCurveFromJson(*it, in.file(), in.Path(where + "/curve"));
        if (!parsed) return parsed.error();
        // Appended directly rather than through SetCurve, so entries with the same target are not
        // merged.
        clip.curves.push_back({path.value(), type.value(), property.value(), std::move(parsed.value())});
    }
    return Ok{};
}

Status ReadAssetCurves(const detail::AnimJson& in, const json& j, AnimationClip& clip) {
    auto list = in.Array(j, "", "assetCurves");
    if (!list) return list.error();
    for (size_t i = 0; i < list.value()->size(); ++i) {
        const json& entry = (*list.value())[i];
        const std::string where = fmt::format("/assetCurves/{}", i);
        if (Status s = in.Keys(entry, where, {"path", "type", "property", "keys"}, "an asset curve"); !s) return s;
        ClipAssetCurve curve;
        auto path = in.String(entry, where, "path", "");
        if (!path) return path.error();
        // Required here, unlike in ReadCurves, where a missing type means Transform.
        auto type = in.RequiredString(entry, where, "type");
        if (!type) return type.error();
        auto property = in.RequiredString(entry, where, "property");
        if (!property) return property.error();
        curve.path = path.value();
        curve.type = type.value();
        curve.property = property.value();
        // Looked up before the keys because each asset below is resolved as this type.
        // typeid(void) stands for a property that takes no asset.
        curve.assetType = AnimatedProperty::AssetTypeOf(curve.type, curve.property);
        if (curve.assetType == typeid(void))
            return in.Fail(where + "/property",
                           fmt::format("{} has no asset property \"{}\" (is its library registered?)", curve.type,
                                       curve.property));
        auto keys = in.Array(entry, where, "keys");
        if (!keys) return keys.error();
        for (size_t k = 0; k < keys.value()->size(); ++k) {
            const json& key = (*keys.value())[k];
            const std::string kw = fmt::format("{}/keys/{}", where, k);
            // The shape is checked first because get would throw on a value of the wrong type, and
            // errors here are returned, not thrown.
            if (!key.is_array() || key.size() != 2 || !key[0].is_number() || !key[1].is_string())
                return in.Fail(kw, "an asset key is [time, \"resource/path\"]");
            const float time = key[0].get<float>();
            // A number that is valid JSON can still be too large for a float: 1e39 becomes
            // infinity.
            if (!std::isfinite(time)) return in.Fail(kw + "/0", "time must be finite");
            // KeyAt searches the keys by halves and needs them sorted. Equal times are refused
            // too: 0.5 followed by 0.5 fails.
            if (!curve.keys.empty() && !(time > curve.keys.back().time))
                return in.Fail(kw + "/0", "keys must be in increasing time");
            // Resolved during the load, so a missing asset fails the clip instead of a later
            // frame. The key then shares ownership of the asset for as long as the clip holds it.
            auto asset = in.Asset(key[1].get<std::string>(), curve.assetType, kw + "/1");
            if (!asset) return asset.error();
            curve.keys.push_back({time, key[1].get<std::string>(), std::move(asset.value())});
        }
        clip.assetCurves.push_back(std::move(curve));
    }
    return Ok{};
}

Status ReadEvents(const detail::AnimJson& in, const json& j, AnimationClip& clip) {
    auto list = in.Array(j, "", "events");
    if (!list) return list.error();
    for (size_t i = 0; i < list.value()->size(); ++i) {
        const json& entry = (*list.value())[i];
        const std::string where = fmt::format("/events/{}", i);
        if (Status s = in.Keys(entry, where, {"time", "function", "argument"}, "an animation event"); !s) return s;
        AnimationEvent event;
        auto time = in.Float(entry, where, "time", 0.0f);
        if (!time) return time.error();
        // Clip time starts at 0, so an event before it would have no place in the clip.
        if (time.value() < 0) return in.Fail(where + "/time", "must not be negative");
        auto function = in.RequiredString(entry, where, "function");
        if (!function) return function.error();
        auto argument = in.Argument(entry, where, "argument");
        if (!argument) return argument.error();
        // AddEvent sorts by time, so the file may list events in any order; those at the same time
        // keep the file's order.
        clip.AddEvent({time.value(), function.value(), argument.value()});
    }
    return Ok{};
}

}  // namespace

Result<std::shared_ptr<AnimationClip>> AnimationClipFromJson(const json& j, std::string_view file,
                                                             std::string_view path,
                                                             const ReadContext::AssetResolver& resolve) {
    const detail::AnimJson in(file, path, resolve);
    if (Status s = in.Keys(j, "", {"type", "name", "length", "wrapMode", "curves", "assetCurves", "events"},
                           "an animation clip");
        !s)
        return s.error();
    // The type may be left out, since the default passes the test; any other value is refused. A
    // failed read is tested first, so value() is not called on an error.
    if (auto type = in.String(j, "", "type", "AnimationClip"); !type || type.value() != "AnimationClip")
        return in.Fail("/type", "an animation clip file has \"type\": \"AnimationClip\"");
    // Handed out only at the end: on any failure below, the half-filled clip is released and the
    // caller sees just the error.
    auto clip = std::make_shared<AnimationClip>();
    auto name = in.String(j, "", "name", "");
    if (!name) return name.error();
    clip->name = name.value();
    auto wrap = in.String(j, "", "wrapMode", "Once");
    if (!wrap) return wrap.error();
    // Case does not matter, and the aliases "Default" and "Clamp" are accepted as well, though the
    // message below names only the four modes.
    auto mode = ClipWrapModeFromName(wrap.value());
    if (!mode)
        return in.Fail("/wrapMode",
                       fmt::format("unknown wrap mode \"{}\" (Once, Loop, PingPong, ClampForever)", wrap.value()));
    clip->wrapMode = *mode;
    if (Status s = ReadCurves(in, j, *clip); !s) return s.error();
    if (Status s = ReadAssetCurves(in, j, *clip); !s) return s.error();
    if (Status s = ReadEvents(in, j, *clip); !s) return s.error();
    // Has to follow the three readers. The result serves as the default length: with a last key at
    // 1.5 and an event at 2, the clip lasts 2 s unless the file gives its own "length".
    clip->RecalculateLength();
    auto length = in.Float(j, "", "length", clip->length);
    if (!length) return length.error();
    // Zero is allowed; LocalTime then gives 0 for every playing time.
    if (length.value() < 0) return in.Fail("/length", "must not be negative");
    clip->length = length.value();
    return clip;
}

}  // namespace engine
