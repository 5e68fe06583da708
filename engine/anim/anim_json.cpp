/*
 * Reads typed fields out of animation JSON and turns whatever doesn't fit into an error carrying
 * the file, the JSON pointer and a reason. The optional scalar reads share one path: an absent or
 * null key gives the fallback, a value of the wrong type fails at the joined pointer, and the rest
 * is converted. Argument picks a type from the value and sends numbers back through Int and Float
 * for their range checks. Clip either resolves a string through Asset or parses an inline object
 * with the same file and resolver. The first fault ends a read.
 */
#include "engine/anim/anim_json.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animation_clip_json.h"

namespace engine::detail {
namespace {

using nlohmann::json;

// Extends a pointer by one key: "/tracks/0" and "name" give "/tracks/0/name".
std::string Join(std::string_view where, const char* key) { return std::string(where) + "/" + key; }

std::string AllowedList(std::initializer_list<std::string_view> allowed) {
    std::string out;
    for (auto a : allowed) {
        if (!out.empty()) out += ", ";
        out += a;
    }
    return out;
}

}  // namespace

// Stops at the first key outside `allowed`. It doesn't ask for any key to be present, so an empty
// object passes; required fields are left to reads such as RequiredString.
Status AnimJson::Keys(const json& j, std::string_view where, std::initializer_list<std::string_view> allowed,
                      std::string_view what) const {
    if (!j.is_object()) return Fail(where, fmt::format("{} must be an object", what));
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (auto a : allowed) known = known || it.key() == a;
        if (!known)
            return Fail(std::string(where) + "/" + it.key(),
                        fmt::format("unknown field of {} (known: {})", what, AllowedList(allowed)));
    }
    return Ok{};
}

// The pointer is never null on success, so callers can loop over it at once. It points into `j`,
// which must outlive it, or at the shared empty array.
Result<const json*> AnimJson::Array(const json& j, std::string_view where, const char* key) const {
    // Static because its address is returned.
    static const json empty = json::array();
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return &empty;
    if (!it->is_array()) return Fail(Join(where, key), "must be an array");
    return &*it;
}

Result<float> AnimJson::Float(const json& j, std::string_view where, const char* key, float fallback) const {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return fallback;
    if (!it->is_number()) return Fail(Join(where, key), "must be a number");
    const double d = it->get<double>();
    // Tested as a double before narrowing: 1e39 is a fine double but exceeds a float's maximum of
    // about 3.4e38. Writing it as a negated <= also refuses NaN, for which every comparison is
    // false.
    if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max())))
        return Fail(Join(where, key), "must be a finite number that fits a float");
    return static_cast<float>(d);
}

Result<int> AnimJson::Int(const json& j, std::string_view where, const char* key, int fallback) const {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return fallback;
    // Goes by how the number was written: 2 passes, 2.0 is a float to the parser and fails.
    if (!it->is_number_integer()) return Fail(Join(where, key), "must be a whole number");
    // Read at 64 bits so that 3000000000 is seen whole and refused below, not cut down to some
    // other int.
    const auto v = it->get<int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return Fail(Join(where, key), "is out of range");
    return static_cast<int>(v);
}

Result<bool> AnimJson::Bool(const json& j, std::string_view where, const char* key, bool fallback) const {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return fallback;
    if (!it->is_boolean()) return Fail(Join(where, key), "must be true or false");
    return it->get<bool>();
}

// An empty string counts as a value here and doesn't bring in the fallback. `fallback` must not be
// null, since a std::string is built from it.
Result<std::string> AnimJson::String(const json& j, std::string_view where, const char* key,
                                     const char* fallback) const {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return std::string(fallback);
    if (!it->is_string()) return Fail(Join(where, key), "must be a string");
    return it->get<std::string>();
}

Result<std::string> AnimJson::RequiredString(const json& j, std::string_view where, const char* key) const {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return Fail(Join(where, key), "is missing");
    // The type test must come first: get_ref throws on a value that isn't a string.
    if (!it->is_string() || it->get_ref<const std::string&>().empty())
        return Fail(Join(where, key), "must be a non-empty string");
    return it->get<std::string>();
}

Result<MethodArgument> AnimJson::Argument(const json& j, std::string_view where, const char* key) const {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return MethodArgument{};
    if (it->is_boolean()) return MethodArgument{it->get<bool>()};
    if (it->is_string()) return MethodArgument{it->get<std::string>()};
    // Must precede the is_number test, which is true for integers too: 3 becomes an int argument,
    // 3.0 a float. The fallback passed on is never used, as the key is known to hold a number.
    if (it->is_number_integer()) {
        auto r = Int(j, where, key, 0);
        if (!r) return r.error();
        return MethodArgument{r.value()};
    }
    if (it->is_number()) {
        auto r = Float(j, where, key, 0.0f);
        if (!r) return r.error();
        return MethodArgument{r.value()};
    }
    return Fail(Join(where, key), "an argument is a number, a string, true/false or null");
}

Result<std::shared_ptr<void>> AnimJson::Asset(const std::string& resourcePath, std::type_index type,
                                              std::string_view where) const {
    if (!resolve_) return Fail(where, fmt::format("\"{}\" cannot be loaded here (no resource loader)", resourcePath));
    Error err;
    std::shared_ptr<void> asset = resolve_(resourcePath, type, err);
    if (!asset) {
        // A resolver may return null without giving a reason; the message still needs one.
        if (err.reason.empty()) err.reason = "could not be loaded";
        return Fail(where, fmt::format("\"{}\": {}", resourcePath, err.ToString()));
    }
    // Type-erased: the caller must cast it back to the type it asked for.
    return asset;
}

Result<std::shared_ptr<AnimationClip>> AnimJson::Clip(const json& j, std::string_view where) const {
    if (j.is_string()) {
        auto asset = Asset(j.get<std::string>(), typeid(AnimationClip), where);
        if (!asset) return asset.error();
        // The cast is unchecked and relies on the resolver having honoured the AnimationClip type
        // requested above.
        return std::static_pointer_cast<AnimationClip>(asset.value());
    }
    // Passes the full path, base included, so errors inside the inline clip are located from the
    // same root as the ones here.
    if (j.is_object()) return AnimationClipFromJson(j, file_, Path(where), resolve_);
    return Fail(where, "a clip is a resource path or an inline clip object");
}

}  // namespace engine::detail
