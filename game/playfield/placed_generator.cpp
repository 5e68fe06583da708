/*
 * Writes a placed generator as the JSON of a scene object and, separately, checks its values
 * against the level outline. SceneObject does not validate what it writes; bad values are reported
 * only by CheckPlacedGenerator. There one Checker goes through the tests and gathers the errors,
 * so a failed test does not stop the following ones, and Take hands over the list at the end. The
 * outline tests walk its edges in plain float arithmetic, including the edge from the last point
 * back to the first.
 */
#include "game/playfield/placed_generator.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/mathf.h"
#include "engine/serial/field_io.h"
#include "game/items/generator_items.h"
#include "game/items/item_type.h"

namespace game {
namespace {

using engine::Vector2;

nlohmann::json Point(Vector2 p) { return nlohmann::json::array({p.x, p.y}); }

// Even-odd rule over the closed outline.
bool InsideOutline(Vector2 p, std::span<const Vector2> outline) {
    // Each edge crossed by a ray from p towards larger x flips the answer. In a square from 0 to
    // 4, the point (1, 1) crosses only the side at x = 4, so one flip leaves it inside.
    bool inside = false;
    // j trails i by one and starts at the last point. When that point repeats the first, the extra
    // edge has no height and flips nothing. For an empty outline size() − 1 wraps around, but the
    // loop body never runs.
    for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const Vector2 a = outline[i], b = outline[j];
        // The first test holds only if the edge spans p.y, so b.y − a.y cannot be zero in the
        // division and horizontal edges are skipped. Using > for both ends makes a corner exactly
        // at p.y count once where the outline passes through it.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

// Projects p onto the line through a and b and clamps to the ends. For p = (5, 3), a = (0, 0), b =
// (4, 0), t is 20 / 16, clamped to 1, so the distance is measured to b.
float DistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a;
    const float length = ab.sqrMagnitude();
    // The closing repeat can give an edge of length zero; t = 0 then measures to a and avoids 0 /
    // 0.
    const float t = length > 0.0f ? engine::Mathf::Clamp01(Vector2::Dot(p - a, ab) / length) : 0.0f;
    return (p - (a + ab * t)).magnitude();
}

float DistanceToOutline(Vector2 p, std::span<const Vector2> outline) {
    float nearest = std::numeric_limits<float>::infinity();
    for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++)
        nearest = std::min(nearest, DistanceToSegment(p, outline[j], outline[i]));
    return nearest;
}

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Keeps views of `file` and `where`, so both strings must outlive the checker. The errors hold
// copies of their own.
class Checker {
public:
    Checker(std::string_view file, std::string_view where) : file_(file), where_(where) {}

    // The error's place is `where`, a slash and the field, so fields with several levels such as
    // "settings/force" extend the JSON path.
    void Require(bool ok, std::string_view field, std::string reason) {
        if (!ok)
            errors_.push_back(
                engine::Error{std::string(file_), fmt::format("{}/{}", where_, field), std::move(reason)});
    }
    // A point items start from: inside the level and an item's radius clear of its walls.
    void RequireDropPoint(Vector2 p, std::span<const Vector2> outline, std::string_view field, std::string_view what) {
        // Each failure returns, so a point yields at most one error. Finiteness comes first
        // because comparisons with NaN would give a misleading reason.
        if (!Finite(p)) return Require(false, field, fmt::format("the {} must be finite", what));
        if (!InsideOutline(p, outline))
            return Require(false, field, fmt::format("the {} ({}, {}) lies outside the level outline", what, p.x, p.y));
        // The distance has no sign: a point far outside would pass too, so this relies on the
        // inside test above. A distance of exactly kWallMargin is accepted.
        Require(DistanceToOutline(p, outline) >= GeneratorItems::kWallMargin, field,
                fmt::format("the {} ({}, {}) is closer than {} to a wall, so its items would start inside it", what,
                            p.x, p.y, GeneratorItems::kWallMargin));
    }
    void RequireCodedItem(int code, std::string_view field) {
        const CodedItem coded = CodedItem::Decode(code);
        if (code < 0) return Require(false, field, fmt::format("coded item {} is negative", code));
        if (PoolTagOf(coded.kind).empty())
            return Require(false, field, fmt::format("coded item {} names a kind the pool has no template for", code));
        // For kinds that force no colour the colour part is not looked at, so it may hold a number
        // outside the range.
        Require(
            ForcesNoColor(coded.kind) || coded.color < kMaxColors, field,
            fmt::format("coded item {} has colour {}; items have colours 0 to {}", code, coded.color, kMaxColors - 1));
    }
    // Moves the list out, so it is meant as the last call on a checker.
    std::vector<engine::Error> Take() { return std::move(errors_); }

private:
    std::string_view file_;
    std::string_view where_;
    std::vector<engine::Error> errors_;
};

void CheckSettings(const GeneratorSettings& s, Checker& check) {
    // The isfinite test is needed beside the comparison, because infinity is also above 0.
    check.Require(std::isfinite(s.spawnSpeed) && s.spawnSpeed > 0.0f, "settings/spawnSpeed",
                  "the seconds between items must be above 0");
    check.Require(s.maxItemVisisbles >= 0, "settings/maxItemVisisbles", "the item cap cannot be negative");
    check.Require(std::isfinite(s.fracAmount) && s.fracAmount >= 0.0f && s.fracAmount <= 1.0f, "settings/fracAmount",
                  "the share of a request that is generated lies between 0 and 1");
    check.Require(std::isfinite(s.ratioGetFlowers) && s.ratioGetFlowers >= 0.0f && s.ratioGetFlowers <= 1.0f,
                  "settings/ratioGetFlowers", "a chance lies between 0 and 1");
    check.Require(std::isfinite(s.force) && Finite(s.spawnDirection), "settings/force",
                  "the push of a new item must be finite");
    // x_limit is looked at only when the fixed limit is switched on. Equal bounds are allowed.
    if (s.isFixedXLimit)
        check.Require(Finite(s.x_limit) && s.x_limit.x <= s.x_limit.y, "settings/x_limit",
                      "a fixed x_limit gives the left bound first, then the right one");
    for (size_t i = 0; i < s.definedColors.size(); ++i)
        check.RequireCodedItem(s.definedColors[i], fmt::format("settings/definedColors/{}", i));
    for (size_t i = 0; i < s.limitedGenTypes.size(); ++i)
        check.RequireCodedItem(s.limitedGenTypes[i].itemTypeInt,
                               fmt::format("settings/limitedGenTypes/{}/itemTypeInt", i));
}

}  // namespace

nlohmann::json PlacedGenerator::SceneObject(std::string name) const {
    nlohmann::json children = nlohmann::json::array();
    // This child is written for every generator, while the trigger child below depends on its
    // radius. Both positions are relative to the drop row, where the pivot sits.
    children.push_back({{"name", GeneratorItems::kSpawnPosName}, {"position", {spawn.x, spawn.y, 0.0f}}});
    // A circle collider's radius is half a unit times its object's scale; the generator makes
    // it a trigger when it is created.
    if (triggerRadius > 0.0f)
        children.push_back({{"name", GeneratorItems::kTriggerName},
                            {"position", {trigger.x, trigger.y, 0.0f}},
                            {"scale", {2.0f * triggerRadius, 2.0f * triggerRadius, 1.0f}},
                            {"components", {{{"type", "CircleCollider2D"}}}}});
    // The anchored position is the drop row; the pivot sits on it, kHeadroom below the top.
    const float height = size.y + kHeadroom;
    // With size.y = 8 and kHeadroom = 1 the height is 9 and the pivot 8/9, which leaves 8 units
    // below the row and 1 above. The fallback avoids dividing by zero.
    const float pivotY = height > 0.0f ? size.y / height : 1.0f;
    nlohmann::json rect = {
        {"anchoredPosition", Point(position)}, {"sizeDelta", Point({size.x, height})}, {"pivot", {0.5f, pivotY}}};
    // nlohmann reads a braced list as an object when every element is a pair starting with a
    // string, and otherwise as an array, so a brace level added or removed here changes the JSON's
    // shape.
    return {{"name", std::move(name)},
            {"components",
             {{{"type", "RectTransform"}, {"fields", std::move(rect)}},
              {{"type", "GeneratorItems"}, {"fields", engine::WriteFields(settings)}}}},
            {"children", std::move(children)}};
}

std::vector<engine::Error> CheckPlacedGenerator(const PlacedGenerator& generator,
                                                std::span<const engine::Vector2> outline, std::string_view file,
                                                std::string_view where) {
    Checker check(file, where);
    const Vector2 size = generator.size;
    check.Require(Finite(size) && size.x >= 1.0f && size.y > 0.0f && std::trunc(size.x) == size.x, "size",
                  "the rectangle needs a whole width of at least 1 and a height above 0");
    // Fewer than three points enclose nothing, so there is no inside to test the drop points
    // against.
    if (outline.size() >= 3) {
        check.RequireDropPoint(generator.position, outline, "position", "drop row's centre");
        check.RequireDropPoint(generator.position + generator.spawn, outline, "spawn", "spawn point");
    }
    // SceneObject writes no trigger child for a radius of 0, so the setting would have nothing to
    // work with.
    const bool usesTrigger = generator.settings.isUsingNotGenerateTrigger;
    check.Require(!usesTrigger || generator.triggerRadius > 0.0f, "triggerRadius",
                  "isUsingNotGenerateTrigger needs a trigger: give it a radius above 0");
    if (usesTrigger && generator.triggerRadius > 0.0f) {
        // Only items inside the rectangle are looked at, so a trigger outside it never fires.
        const Vector2 t = generator.trigger;
        // For an 8 × 8 rectangle x runs from −4 to 4 and y from −8 to 0, so the headroom above the
        // row is excluded. Only the centre is tested; the circle may reach past the edges.
        check.Require(Finite(t) && std::fabs(t.x) <= size.x * 0.5f && t.y <= 0.0f && t.y >= -size.y, "trigger",
                      "the trigger's centre must lie inside the rectangle");
    }
    CheckSettings(generator.settings, check);
    return check.Take();
}

}  // namespace game
