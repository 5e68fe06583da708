/*
 * Converts curves to and from their JSON form. Writing turns infinite tangents into strings, and
 * reading accepts those same strings. Reading is strict and stops at the first problem: it checks
 * the field names, then each key in order, then the wrap modes, and builds the curve only once
 * everything has been read. The Reader helper carries the file and the curve's position in it, so
 * the errors it creates name the exact spot.
 */
#include "engine/anim/animation_curve_json.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace engine {
namespace {

using nlohmann::json;

// The JSON library writes a non-finite number as null, which would lose the step, so infinities go
// out as the strings Reader::Tangent understands.
json TangentToJson(float tangent) {
    if (std::isinf(tangent)) return tangent > 0 ? "Infinity" : "-Infinity";
    return tangent;
}

// A JSON number as a float, or nothing when it is not a number or does not fit in a float
// (a huge literal would silently turn into an infinity).
std::optional<float> FiniteFloat(const json& j) {
    // Integers count as numbers, so a time may be written 1 or 1.0; booleans and quoted numbers do
    // not.
    if (!j.is_number()) return std::nullopt;
    const double d = j.get<double>();
    // Checked in double: converting an out-of-range double to float is undefined.
    if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max()))) return std::nullopt;
    return static_cast<float>(d);
}

// Holds the prefix shared by the errors of one curve, so the checks pass only the part below it.
// With path "/pop", a failure at "/keys/2/0" is reported at "/pop/keys/2/0".
class Reader {
public:
    Reader(std::string_view file, std::string_view path) : file_(file), path_(path) {}

    Error Fail(std::string_view where, std::string reason) const {
        return Error{file_, path_ + std::string(where), std::move(reason)};
    }

    Result<float> Tangent(const json& j, std::string_view where) const {
        if (j.is_string()) {
            const auto& s = j.get_ref<const std::string&>();
            // The match is exact and case-sensitive, so "infinity" is refused.
            if (s == "Infinity" || s == "+Infinity") return std::numeric_limits<float>::infinity();
            if (s == "-Infinity") return -std::numeric_limits<float>::infinity();
            return Fail(where, fmt::format("tangent \"{}\" is not a number, \"Infinity\" or "
                                           "\"-Infinity\"", s));
        }
        // A literal such as 1e39 is refused here; as a float infinity it would have turned the
        // segment into a step.
        if (auto f = FiniteFloat(j)) return *f;
        return Fail(where, "tangent must be a number that fits a float, or \"Infinity\"/\"-Infinity\"");
    }

    Result<WrapMode> Wrap(const json& object, const char* field) const {
        auto it = object.find(field);
        // Only an absent field means Clamp. A null value is present, is not a string and fails
        // below.
        if (it == object.end()) return WrapMode::Clamp;
        const std::string where = std::string("/") + field;
        if (!it->is_string()) return Fail(where, "wrap mode must be a string");
        const auto& name = it->get_ref<const std::string&>();
        if (auto mode = WrapModeFromName(name)) return *mode;
        return Fail(where, fmt::format("unknown wrap mode \"{}\" (Clamp, Loop or PingPong)", name));
    }

private:
    std::string file_;
    std::string path_;
};

}  // namespace

// Both wrap fields are written even when they are Clamp, so the output does not depend on the
// reader's defaults.
json ToJson(const AnimationCurve& curve) {
    json keys = json::array();
    for (const Keyframe& k : curve.keys())
        keys.push_back({k.time, k.value, TangentToJson(k.inTangent), TangentToJson(k.outTangent)});
    return json{{"keys", std::move(keys)},
                {"preWrap", WrapModeName(curve.preWrapMode)},
                {"postWrap", WrapModeName(curve.postWrapMode)}};
}

Result<AnimationCurve> AnimationCurveFromJson(const json& j, std::string_view file,
                                              std::string_view path) {
    const Reader read(file, path);
    // The type is checked before the loop and the lookups below, which expect an object.
    if (!j.is_object()) return read.Fail("", "a curve must be an object with \"keys\"");
    for (const auto& [name, value] : j.items()) {
        (void)value;
        // Unknown fields are refused so a misspelt "postwrap" does not silently clamp.
        if (name != "keys" && name != "preWrap" && name != "postWrap")
            return read.Fail("/" + name, "unknown curve field (keys, preWrap, postWrap)");
    }

    auto keysIt = j.find("keys");
    if (keysIt == j.end()) return read.Fail("", "missing \"keys\"");
    if (!keysIt->is_array()) return read.Fail("/keys", "\"keys\" must be an array");

    std::vector<Keyframe> keys;
    keys.reserve(keysIt->size());
    for (size_t i = 0; i < keysIt->size(); ++i) {
        const json& entry = (*keysIt)[i];
        const std::string where = fmt::format("/keys/{}", i);
        if (!entry.is_array() || entry.size() != 4)
            return read.Fail(where, "a key must be [time, value, inTangent, outTangent]");

        Keyframe key;
        auto time = FiniteFloat(entry[0]);
        if (!time) return read.Fail(where + "/0", "time must be a finite number");
        key.time = *time;
        // SetKeys would quietly sort a misplaced key or drop a duplicate, so content is refused
        // here instead: times 0, 0.5, 0.5 fail at /keys/2/0. The comparison is made on floats, so
        // two different literals that round to one float are refused too.
        if (!keys.empty() && !(key.time > keys.back().time))
            return read.Fail(where + "/0", fmt::format("time {} is not after the previous key's {}",
                                                       key.time, keys.back().time));
        auto value = FiniteFloat(entry[1]);
        if (!value) return read.Fail(where + "/1", "value must be a finite number");
        key.value = *value;
        auto in = read.Tangent(entry[2], where + "/2");
        if (!in) return in.error();
        key.inTangent = in.value();
        auto out = read.Tangent(entry[3], where + "/3");
        if (!out) return out.error();
        key.outTangent = out.value();
        keys.push_back(key);
    }

    // Read after the keys, so a curve with a bad key and a bad wrap mode reports the key.
    auto pre = read.Wrap(j, "preWrap");
    if (!pre) return pre.error();
    auto post = read.Wrap(j, "postWrap");
    if (!post) return post.error();

    // The loop has already ensured finite, increasing times, so the constructor keeps each key and
    // its position.
    AnimationCurve curve(std::move(keys));
    curve.preWrapMode = pre.value();
    curve.postWrapMode = post.value();
    return curve;
}

}  // namespace engine
