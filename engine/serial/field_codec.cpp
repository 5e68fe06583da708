/*
 * Reads and writes the basic field types as JSON, and does the JSON work behind the codec
 * templates for enums, lists and references. A Read picks its branch from the JSON kind, checks
 * the value, and then either stores it or returns the status made by ctx.Fail, often through
 * Mismatch. Colours and vectors given as arrays or objects are gathered in a local and pass each
 * channel to FieldCodec<float>, so its size limit holds for them too. Writing returns no status: a
 * non-finite number or a reference without a path becomes null and is passed to ctx.Report.
 */
#include "engine/serial/field_codec.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/component_type.h"
#include "engine/core/log.h"

namespace engine {

using nlohmann::json;

namespace detail {

bool JsonIsNull(const json& j) { return j.is_null(); }
bool JsonIsArray(const json& j) { return j.is_array(); }
// The pointer leads into j itself, so it is good only while j lives and keeps its string.
const std::string* JsonString(const json& j) { return j.is_string() ? j.get_ptr<const std::string*>() : nullptr; }
// size() is 1 for a plain number or string, so a caller has to check JsonIsArray first, as the
// list codec does.
size_t JsonArraySize(const json& j) { return j.size(); }
// Indexing a const array is unchecked; index must be below JsonArraySize(j).
const json& JsonArrayAt(const json& j, size_t index) { return j[index]; }
void JsonSetArray(json& j, size_t size) { j = json::array_t(size); }
json& JsonArraySlot(json& j, size_t index) { return j[index]; }

std::string DescribeJson(const json& j) {
    switch (j.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return j.get<bool>() ? "true" : "false";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float:
            return "the number " + j.dump();
        case json::value_t::string: {
            // Long strings are cut so one bad value cannot flood the log; replace keeps the
            // cut (or any broken UTF-8 a program put there) printable.
            constexpr size_t kShown = 40;
            // A string of exactly 40 bytes is shown whole; one of 41 loses its last byte and gains
            // "..." after the closing quote. The count is in bytes, so the cut can fall inside a
            // multi-byte character.
            const auto& text = j.get_ref<const std::string&>();
            json shown = text.size() > kShown ? text.substr(0, kShown) : text;
            return "the string " + shown.dump(-1, ' ', false, json::error_handler_t::replace) +
                   (text.size() > kShown ? "..." : "");
        }
        case json::value_t::array:
            return j.empty() ? "an empty array" : fmt::format("an array of {}", j.size());
        case json::value_t::object:
            return "an object";
        default:
            return "an unreadable value";
    }
}

// Shared wording for a value of the wrong kind or shape, for example "expected an integer, got the
// number 3.5".
Status Mismatch(const ReadContext& ctx, std::string_view expected, const json& got) {
    return ctx.Fail(fmt::format("expected {}, got {}", expected, DescribeJson(got)));
}

// The list codec calls this before it opens a scope for its elements, so a list met at depth
// kMaxDepth is refused and recursion through nested arrays stays bounded.
Status CheckDepth(const ReadContext& ctx) {
    if (ctx.path.depth() >= ReadContext::kMaxDepth)
        return ctx.Fail(fmt::format("nested more than {} levels deep", ReadContext::kMaxDepth));
    return Ok{};
}

std::string EnumExpected(const EnumInfo& info) {
    // Keeps messages short for large enums: with ten entries the first eight names are listed,
    // followed by ", ...".
    constexpr size_t kListed = 8;
    std::string names;
    for (size_t i = 0; i < info.entries.size() && i < kListed; ++i) {
        if (i) names += ", ";
        names += info.entries[i].name;
    }
    if (info.entries.size() > kListed) names += ", ...";
    return fmt::format("one of the {} names ({}) or a declared number", info.name, names);
}

// Accepts a declared name or a declared number. A float is refused even when whole, so 1.0 ends in
// the mismatch below, unlike in ReadIntegral. `out` is set only on success.
Status ReadEnumValue(const EnumInfo& info, const json& in, ReadContext& ctx, int64_t& out) {
    if (in.is_string()) {
        const auto& name = in.get_ref<const std::string&>();
        const auto* entry = info.FindByName(name);
        if (!entry)
            return ctx.Fail(fmt::format("unknown {} value '{}'; expected {}", info.name, name, EnumExpected(info)));
        out = entry->value;
        return Ok{};
    }
    // Numbers must be declared values: an undeclared one is almost always a typo in content.
    if (in.is_number_unsigned()) {
        const auto value = in.get<uint64_t>();
        // A number above the int64 maximum cannot match an entry, so it counts as undeclared
        // without a lookup. Cast blindly, 18446744073709551615 would turn into -1 and could match
        // an entry with that value.
        const auto* entry = value <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())
                                ? info.FindByValue(static_cast<int64_t>(value))
                                : nullptr;
        if (!entry) return ctx.Fail(fmt::format("{} is not a declared {} value", value, info.name));
        out = entry->value;
        return Ok{};
    }
    // is_number_integer() is also true for unsigned numbers, so the unsigned branch has to come
    // first. What arrives here is stored as signed, which for parsed text means a negative number.
    if (in.is_number_integer()) {
        const auto value = in.get<int64_t>();
        if (!info.FindByValue(value)) return ctx.Fail(fmt::format("{} is not a declared {} value", value, info.name));
        out = value;
        return Ok{};
    }
    return Mismatch(ctx, EnumExpected(info), in);
}

void WriteEnumValue(const EnumInfo& info, int64_t value, json& out) {
    // An undeclared value (set by code, never by content) can only be kept as its number.
    if (const auto* entry = info.FindByValue(value))
        out = entry->name;
    else
        out = value;
}

Status UnresolvableObjectRef(const ReadContext& ctx, const std::string& path) {
    return ctx.Fail(fmt::format(
        "field '{}' refers to scene object '{}', but object references can only be resolved while loading a scene",
        ctx.currentField(), path));
}

// Asks the context's loader for the asset at once, rather than deferring as object references do.
// The result travels as shared_ptr<void> and the calling codec casts it to its type unchecked, so
// the loader must return an object that really is of `type`.
Status ResolveAsset(ReadContext& ctx, const std::string& path, std::type_index type, std::shared_ptr<void>& out) {
    if (!ctx.resolveAsset)
        return ctx.Fail(
            fmt::format("field '{}' refers to asset '{}', but nothing loads assets here", ctx.currentField(), path));
    Error err;
    out = ctx.resolveAsset(path, type, err);
    if (out) return Ok{};
    // A null result alone marks the failure; the loader may leave the error's reason empty, and
    // then "not found" is shown.
    const std::string why = err.reason.empty() ? "not found" : err.ToString();
    return ctx.Fail(
        fmt::format("field '{}' refers to asset '{}', which cannot be loaded: {}", ctx.currentField(), path, why));
}

void WriteObjectRef(const Object* target, json& out, WriteContext& ctx) {
    // Null is stored first, so each way out without a path leaves valid JSON. A null target is a
    // normal empty reference and returns silently; a live one that gets no path reaches the
    // report.
    out = nullptr;
    if (!target) return;
    if (ctx.objectPath) {
        if (auto path = ctx.objectPath(target)) {
            out = *path;
            return;
        }
    }
    ctx.Report("a live object reference has no scene path; written as null");
}

// Follows the same steps as WriteObjectRef. The type goes along with the pointer because a void
// pointer alone does not tell assetPath what it points to.
void WriteAssetRef(const void* asset, std::type_index type, json& out, WriteContext& ctx) {
    out = nullptr;
    if (!asset) return;
    if (ctx.assetPath) {
        if (auto path = ctx.assetPath(asset, type)) {
            out = *path;
            return;
        }
    }
    ctx.Report("an asset reference has no resource path; written as null");
}

// Called by the Ref codec's Assign once its dynamic_cast has failed. target must not be null,
// since its instance id is read for the message.
void WarnObjectRefMismatch(const Object* target, const std::type_info& wanted) {
    Log::Warning("object reference: object #{} is not a {}; the field stays empty", target->GetInstanceID(),
                 detail::ShortTypeName(wanted));
}

}  // namespace detail

namespace {

// Integers may be written as 3 or 3.0 (tools that only know doubles write the latter), but
// never as 3.5, and never out of the field's range.
template <typename I>
Status ReadIntegral(I& out, const json& in, ReadContext& ctx, std::string_view expected) {
    constexpr auto kMin = std::numeric_limits<I>::min();
    constexpr auto kMax = std::numeric_limits<I>::max();
    auto outOfRange = [&] { return ctx.Fail(fmt::format("{} is out of range ({} to {})", in.dump(), kMin, kMax)); };
    // Non-negative integers from parsed text are stored as unsigned, so 3 takes this branch and -3
    // the next. Comparing as uint64_t before the cast keeps a huge value from wrapping into range.
    if (in.is_number_unsigned()) {
        const auto value = in.get<uint64_t>();
        if (value > static_cast<uint64_t>(kMax)) return outOfRange();
        out = static_cast<I>(value);
        return Ok{};
    }
    if (in.is_number_integer()) {
        const auto value = in.get<int64_t>();
        // The value > 0 test guards the unsigned comparison: without it -1 would be seen as
        // 18446744073709551615 and refused for an int. For an unsigned field kMin is 0, so the
        // first test already turns -1 away.
        if (value < static_cast<int64_t>(kMin) || (value > 0 && static_cast<uint64_t>(value) > kMax))
            return outOfRange();
        out = static_cast<I>(value);
        return Ok{};
    }
    if (in.is_number_float()) {
        const double value = in.get<double>();
        // Refuses 3.5, and NaN as well because it never equals itself. Infinity passes this test
        // and is caught by the range check below.
        if (std::trunc(value) != value) return detail::Mismatch(ctx, expected, in);
        // The limits of a 32-bit type are exact as doubles, so 2147483647.0 fits an int and
        // 2147483648.0 does not. The check must precede the cast, which is undefined for a value
        // that does not fit.
        if (value < static_cast<double>(kMin) || value > static_cast<double>(kMax)) return outOfRange();
        out = static_cast<I>(value);
        return Ok{};
    }
    return detail::Mismatch(ctx, expected, in);
}

// Goes through text: fmt prints the float with the fewest digits that identify it, and those
// digits are parsed as a double. 0.05f gives "0.05" and so 0.05, where plain widening would give
// about 0.0500000007.
double ShortestDouble(float value) {
    char buffer[32];
    auto end = fmt::format_to_n(buffer, sizeof(buffer) - 1, "{}", value).out;
    double parsed = 0.0;
    auto [ptr, ec] = std::from_chars(buffer, end, parsed);
    // The parsed value is used only if the whole text was consumed and it narrows back to the same
    // float; otherwise the plain widening, which is exact, is returned.
    if (ec == std::errc() && ptr == end && static_cast<float>(parsed) == value) return parsed;
    return static_cast<double>(value);
}

void WriteFloat(float value, json& out, WriteContext& ctx) {
    // JSON has no notation for infinity or NaN, so the loss is reported and the slot gets null.
    if (!std::isfinite(value)) {
        ctx.Report("not a finite number; written as null");
        out = nullptr;
        return;
    }
    out = ShortestDouble(value);
}

// Reads element `index` of an array, or member `key` of an object, as a float.
Status ReadFloatAt(float& out, const json& in, size_t index, ReadContext& ctx) {
    // The scope stays open during the read, so the index is in place if the float codec calls
    // Fail.
    ReadContext::Scope scope(ctx, index);
    return FieldCodec<float>::Read(out, in[index], ctx);
}

Status ReadFloatMember(float& out, const json& in, std::string_view key, ReadContext& ctx) {
    ReadContext::Scope scope(ctx, key);
    // at() throws for a missing key, so callers check contains() first, as ReadFloatObject does.
    return FieldCodec<float>::Read(out, in.at(std::string(key)), ctx);
}

// True for an empty array too, so the callers test the element count as well. With a non-number
// inside, they describe the accepted forms instead of faulting a single element.
bool AllNumbers(const json& in) {
    for (const auto& element : in)
        if (!element.is_number()) return false;
    return true;
}

// Reads an object whose members all name float channels; `required` must all be present.
Status ReadFloatObject(const json& in, ReadContext& ctx,
                       std::initializer_list<std::pair<std::string_view, float*>> channels, size_t required,
                       std::string_view what) {
    // Unknown members are refused before any channel is written, so a misspelt optional name is an
    // error instead of being silently skipped.
    for (const auto& [key, value] : in.items()) {
        bool known = false;
        for (const auto& channel : channels) known = known || channel.first == key;
        if (!known) {
            ReadContext::Scope scope(ctx, key);
            return ctx.Fail(fmt::format("unknown {} member '{}'", what, key));
        }
    }
    // `required` counts from the front of the list, so optional channels must come last. With r,
    // g, b, a and required 3, a missing "b" (index 2) fails, while a missing "a" (index 3) leaves
    // its target at the value the caller gave it.
    size_t i = 0;
    for (const auto& [key, target] : channels) {
        const bool present = in.contains(std::string(key));
        if (!present && i < required) return ctx.Fail(fmt::format("{} is missing '{}'", what, key));
        if (present)
            if (Status s = ReadFloatMember(*target, in, key, ctx); !s) return s;
        ++i;
    }
    return Ok{};
}

}  // namespace

// --- int / unsigned ---

std::string FieldCodec<int>::Expected() { return "an integer"; }
Status FieldCodec<int>::Read(int& out, const json& in, ReadContext& ctx) {
    return ReadIntegral(out, in, ctx, Expected());
}
void FieldCodec<int>::Write(const int& value, json& out, WriteContext&) { out = value; }

std::string FieldCodec<unsigned>::Expected() { return "a non-negative integer"; }
// Negative whole numbers are a range error here, not a mismatch: -1 is reported as out of range,
// with 0 as the lower limit.
Status FieldCodec<unsigned>::Read(unsigned& out, const json& in, ReadContext& ctx) {
    return ReadIntegral(out, in, ctx, Expected());
}
void FieldCodec<unsigned>::Write(const unsigned& value, json& out, WriteContext&) { out = value; }

// --- float / double ---

std::string FieldCodec<float>::Expected() { return "a number"; }
Status FieldCodec<float>::Read(float& out, const json& in, ReadContext& ctx) {
    if (!in.is_number()) return detail::Mismatch(ctx, Expected(), in);
    const double value = in.get<double>();
    // Checked while still a double, because narrowing a value beyond float's range is undefined.
    // 1e39 fails here; 0.1 is merely rounded to the nearest float.
    if (std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max()))
        return ctx.Fail(fmt::format("{} is too large for a float", in.dump()));
    out = static_cast<float>(value);
    return Ok{};
}
void FieldCodec<float>::Write(const float& value, json& out, WriteContext& ctx) { WriteFloat(value, out, ctx); }

std::string FieldCodec<double>::Expected() { return "a number"; }
Status FieldCodec<double>::Read(double& out, const json& in, ReadContext& ctx) {
    if (!in.is_number()) return detail::Mismatch(ctx, Expected(), in);
    // The parser turns an overlong exponent (1e999) into infinity, which JSON cannot write back.
    const double value = in.get<double>();
    if (!std::isfinite(value)) return ctx.Fail(fmt::format("{} is too large for a number", in.dump()));
    out = value;
    return Ok{};
}
void FieldCodec<double>::Write(const double& value, json& out, WriteContext& ctx) {
    if (!std::isfinite(value)) {
        ctx.Report("not a finite number; written as null");
        out = nullptr;
        return;
    }
    out = value;
}

// --- bool / string ---

std::string FieldCodec<bool>::Expected() { return "true or false"; }
Status FieldCodec<bool>::Read(bool& out, const json& in, ReadContext& ctx) {
    // No conversion is tried: 0, 1 and "true" are all mismatches.
    if (!in.is_boolean()) return detail::Mismatch(ctx, Expected(), in);
    out = in.get<bool>();
    return Ok{};
}
void FieldCodec<bool>::Write(const bool& value, json& out, WriteContext&) { out = value; }

std::string FieldCodec<std::string>::Expected() { return "a string"; }
Status FieldCodec<std::string>::Read(std::string& out, const json& in, ReadContext& ctx) {
    if (!in.is_string()) return detail::Mismatch(ctx, Expected(), in);
    out = in.get_ref<const std::string&>();
    return Ok{};
}
void FieldCodec<std::string>::Write(const std::string& value, json& out, WriteContext&) { out = value; }

// --- Color ---

std::string FieldCodec<Color>::Expected() {
    return R"(a colour ([r, g, b, a], [r, g, b], "#RRGGBB", "#RRGGBBAA" or {"r", "g", "b", "a"}))";
}

// Each form fills the local `color`, and `out` is assigned only once everything has been read, so
// a failure halfway leaves it as it was. Channels are not clamped: 2.0 is kept as 2.0.
Status FieldCodec<Color>::Read(Color& out, const json& in, ReadContext& ctx) {
    Color color;
    if (in.is_array()) {
        // The element count must be settled before the loop below, which indexes the four channel
        // pointers by position. With [r, g, b] it stops after blue, and alpha keeps its default.
        if ((in.size() != 3 && in.size() != 4) || !AllNumbers(in)) return detail::Mismatch(ctx, Expected(), in);
        float* channels[] = {&color.r, &color.g, &color.b, &color.a};
        for (size_t i = 0; i < in.size(); ++i)
            if (Status s = ReadFloatAt(*channels[i], in, i, ctx); !s) return s;
    } else if (in.is_string()) {
        if (!Color::TryParseHtml(in.get_ref<const std::string&>().c_str(), color))
            return detail::Mismatch(ctx, Expected(), in);
    } else if (in.is_object()) {
        // The 3 makes r, g and b required and leaves a optional, matching the three-element array
        // form.
        if (Status s = ReadFloatObject(in, ctx, {{"r", &color.r}, {"g", &color.g}, {"b", &color.b}, {"a", &color.a}}, 3,
                                       "colour");
            !s)
            return s;
    } else {
        return detail::Mismatch(ctx, Expected(), in);
    }
    out = color;
    return Ok{};
}

void FieldCodec<Color>::Write(const Color& value, json& out, WriteContext& ctx) {
    // Creates four null slots for the loop to fill, so alpha is written even when it has its
    // default value. Each slot's index is in scope while it is written, so a report about a
    // non-finite channel comes with that index in place.
    out = json::array_t(4);
    const float channels[] = {value.r, value.g, value.b, value.a};
    for (size_t i = 0; i < 4; ++i) {
        WriteContext::Scope scope(ctx, i);
        WriteFloat(channels[i], out[i], ctx);
    }
}

// --- Vector2 / Vector3 ---

std::string FieldCodec<Vector2>::Expected() { return R"(a 2D vector ([x, y] or {"x", "y"}))"; }

Status FieldCodec<Vector2>::Read(Vector2& out, const json& in, ReadContext& ctx) {
    Vector2 v;
    if (in.is_array()) {
        // Exactly two numbers are accepted; [1, 2, 3] is a mismatch, and its third value is not
        // dropped quietly.
        if (in.size() != 2 || !AllNumbers(in)) return detail::Mismatch(ctx, Expected(), in);
        if (Status s = ReadFloatAt(v.x, in, 0, ctx); !s) return s;
        if (Status s = ReadFloatAt(v.y, in, 1, ctx); !s) return s;
    } else if (in.is_object()) {
        if (Status s = ReadFloatObject(in, ctx, {{"x", &v.x}, {"y", &v.y}}, 2, "vector"); !s) return s;
    } else {
        return detail::Mismatch(ctx, Expected(), in);
    }
    out = v;
    return Ok{};
}

void FieldCodec<Vector2>::Write(const Vector2& value, json& out, WriteContext& ctx) {
    // Replaces whatever `out` held with an array of two nulls, so the indexing below refers to
    // existing slots.
    out = json::array_t(2);
    WriteFloat(value.x, out[0], ctx);
    WriteFloat(value.y, out[1], ctx);
}

std::string FieldCodec<Vector3>::Expected() { return R"(a 3D vector ([x, y, z], [x, y] or {"x", "y", "z"}))"; }

Status FieldCodec<Vector3>::Read(Vector3& out, const json& in, ReadContext& ctx) {
    Vector3 v;
    if (in.is_array()) {
        // Two numbers are enough: [1, 2] sets x and y, and z keeps the value of a default Vector3.
        if ((in.size() != 2 && in.size() != 3) || !AllNumbers(in)) return detail::Mismatch(ctx, Expected(), in);
        float* axes[] = {&v.x, &v.y, &v.z};
        for (size_t i = 0; i < in.size(); ++i)
            if (Status s = ReadFloatAt(*axes[i], in, i, ctx); !s) return s;
    } else if (in.is_object()) {
        // x and y are required, z is not, so {"x": 1, "y": 2} reads the same as [1, 2].
        if (Status s = ReadFloatObject(in, ctx, {{"x", &v.x}, {"y", &v.y}, {"z", &v.z}}, 2, "vector"); !s) return s;
    } else {
        return detail::Mismatch(ctx, Expected(), in);
    }
    out = v;
    return Ok{};
}

void FieldCodec<Vector3>::Write(const Vector3& value, json& out, WriteContext& ctx) {
    // z is written even when it is 0, so the short form accepted by Read is not produced here.
    out = json::array_t(3);
    WriteFloat(value.x, out[0], ctx);
    WriteFloat(value.y, out[1], ctx);
    WriteFloat(value.z, out[2], ctx);
}

}  // namespace engine
