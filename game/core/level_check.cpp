#include "game/core/level_check.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/serial/object_template.h"
#include "engine/serial/resources.h"
#include "game/core/star_thresholds.h"
#include "game/items/item_type.h"
#include "game/playfield/outline_limits.h"
#include "game/playfield/placed_generator.h"

namespace game {
namespace {

using engine::Vector2;

constexpr std::string_view kItemTemplate = "templates/Item";
constexpr std::string_view kGoalLineTag = "chain";
// The striped directions a level may give a placed striped item.
constexpr int kFirstStripedCode = 0;
constexpr int kLastStripedCode = 3;

// How many templates a variant may stack on its base before the check gives up: shipped
// variants inherit once, and a loop of templates must not stall the check.
constexpr int kMaxTemplateDepth = 8;

// The template a variant inherits from ("template": "templates/GiftBox"), or null.
const engine::ObjectTemplate* BaseTemplate(const engine::ObjectTemplate& t) {
    if (!t.description.is_object() || !t.description.contains("template")) return nullptr;
    const nlohmann::json& base = t.description["template"];
    if (!base.is_string()) return nullptr;
    auto found = engine::Resources::TryLoad<engine::ObjectTemplate>(base.get<std::string>());
    return found ? found.value().get() : nullptr;
}

// The fields of the first root component of `type` in a template or the templates it inherits
// from, or null when none has one.
const nlohmann::json* RootComponent(const engine::ObjectTemplate& t, std::string_view type) {
    const engine::ObjectTemplate* level = &t;
    for (int depth = 0; level && depth < kMaxTemplateDepth; ++depth, level = BaseTemplate(*level)) {
        if (!level->description.is_object() || !level->description.contains("components")) continue;
        const nlohmann::json& components = level->description["components"];
        if (!components.is_array()) continue;
        for (const nlohmann::json& c : components) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string() ||
                c["type"].get<std::string>() != type)
                continue;
            static const nlohmann::json kNoFields = nlohmann::json::object();
            return c.contains("fields") ? &c["fields"] : &kNoFields;
        }
    }
    return nullptr;
}

// The tag of a template, its own or the nearest one it inherits.
std::string TemplateTag(const engine::ObjectTemplate& t) {
    const engine::ObjectTemplate* level = &t;
    for (int depth = 0; level && depth < kMaxTemplateDepth; ++depth, level = BaseTemplate(*level))
        if (level->description.is_object() && level->description.contains("tag") &&
            level->description["tag"].is_string())
            return level->description["tag"].get<std::string>();
    return {};
}

// What a level may place: an item, an obstacle the chains can hit (a gift box), or the goal
// line, which diamonds know by its tag.
bool IsPlaceable(const engine::ObjectTemplate& t) {
    return RootComponent(t, "Item") || RootComponent(t, "IDestroyableComponent") || TemplateTag(t) == kGoalLineTag;
}

// A kind names a template file directly under templates/, so it is a plain name: a level file
// cannot make the game read files elsewhere.
bool IsPlainName(std::string_view kind) {
    return !kind.empty() && std::all_of(kind.begin(), kind.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

// Even-odd test against the closed ring, in doubles.
bool InsideOutline(std::span<const Vector2> ring, Vector2 p) {
    bool inside = false;
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const double ax = ring[i].x, ay = ring[i].y, bx = ring[j].x, by = ring[j].y;
        if ((ay > p.y) != (by > p.y) && p.x < (bx - ax) * (p.y - ay) / (by - ay) + ax) inside = !inside;
    }
    return inside;
}

class LayoutCheck {
public:
    LayoutCheck(const LevelScriptable& asset, const LevelLayout& layout, std::string_view file, int colours)
        : asset_(asset), layout_(layout), file_(file), colours_(colours) {}

    std::vector<engine::Error> Run() {
        const bool outlineUsable = CheckOutlinePoints();
        CheckItems(outlineUsable);
        // Where a generator may drop is measured against the outline: a broken one says nothing.
        if (outlineUsable) CheckGenerators();
        return std::move(errors_);
    }

private:
    void Fail(std::string path, std::string reason) {
        errors_.push_back({file_, "/fields/" + path, std::move(reason)});
    }

    // The outline as the walls get it: closed. False when it is no polygon to test items with.
    bool CheckOutlinePoints() {
        const auto& outline = layout_.outline;
        if (outline.size() < 3) {
            Fail("outline", fmt::format("an outline needs at least three points, this one has {}", outline.size()));
            return false;
        }
        if (outline.size() > OutlineLimits::kMaxPoints) {
            Fail("outline", fmt::format("the outline has {} points, more than the {} a level outline may have",
                                        outline.size(), OutlineLimits::kMaxPoints));
            return false;
        }
        ring_ = outline;
        if (!(ring_.front() == ring_.back())) ring_.push_back(ring_.front());
        const auto problems = FindOutlineProblems(ring_, engine::Matrix4x4::identity());
        for (const OutlineProblem& problem : problems) {
            const std::optional<size_t> point =
                problem.point ? std::optional<size_t>(*problem.point % outline.size()) : std::nullopt;
            Fail(point ? fmt::format("outline/{}", *point) : "outline", problem.reason);
        }
        return problems.empty();
    }

    void CheckItems(bool outlineUsable) {
        const auto& items = layout_.items;
        if (items.size() > LevelLimits::kMaxPlacedItems) {
            Fail("items", fmt::format("the level places {} items, more than the {} a level may place", items.size(),
                                      LevelLimits::kMaxPlacedItems));
            return;
        }
        for (size_t i = 0; i < items.size(); ++i) CheckItem(i, items[i], outlineUsable);
    }

    void CheckItem(size_t i, const PlacedItem& item, bool outlineUsable) {
        const std::string at = fmt::format("items/{}/", i);
        const Vector2 p = item.position;
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            Fail(at + "position", "the position is not a finite number");
        else if (outlineUsable && !InsideOutline(ring_, p))
            Fail(at + "position", fmt::format("the item at ({}, {}) lies outside the outline", p.x, p.y));

        const engine::ObjectTemplate* itemTemplate = nullptr;
        if (!IsPlainName(item.kind)) {
            Fail(at + "kind", fmt::format("'{}' is no item kind: a kind is the name of an item template", item.kind));
        } else if (auto found = engine::Resources::TryLoad<engine::ObjectTemplate>("templates/" + item.kind); !found) {
            Fail(at + "kind", fmt::format("no item template 'templates/{}'", item.kind));
        } else if (!IsPlaceable(*found.value())) {
            Fail(at + "kind", fmt::format("'templates/{}' cannot be placed: it has no Item component, is no obstacle "
                                          "(no IDestroyableComponent) and no goal line (tag \"chain\")",
                                          item.kind));
        } else {
            itemTemplate = found.value().get();
        }

        CheckCode(at, item, itemTemplate);
        if (item.color == kNoColor) return;
        // A ColorLimit out of range is a fault of its own; the items are then held to the
        // colours there are.
        const bool limitValid = asset_.ColorLimit >= 1 && asset_.ColorLimit <= colours_;
        const int played = limitValid ? asset_.ColorLimit : colours_;
        if (item.color < 0 || item.color >= played) {
            Fail(at + "color", fmt::format("colour {} is not one of the level's colours: -1 (drawn when the item wakes) "
                                           "or 0 to {} ({} {})",
                                           item.color, played - 1, limitValid ? "ColorLimit" : "colours of the items",
                                           played));
        } else if (itemTemplate && !RootComponent(*itemTemplate, "IColorableComponent")) {
            Fail(at + "color", fmt::format("a '{}' has no colour to set: leave the colour at -1", item.kind));
        }
    }

    // A striped direction is one of the four codes, on a kind that takes one.
    void CheckCode(const std::string& at, const PlacedItem& item, const engine::ObjectTemplate* itemTemplate) {
        if (item.code == PlacedItem::kNoCode) return;
        if (item.code < kFirstStripedCode || item.code > kLastStripedCode) {
            Fail(at + "code", fmt::format("code {} is no striped direction: 0 (the row), 1 (the column), 2 (both) or 3 "
                                          "(both and the diagonals)",
                                          item.code));
        } else if (itemTemplate && !RootComponent(*itemTemplate, "Striped")) {
            Fail(at + "code", fmt::format("a '{}' has no striped direction to set: leave the code out", item.kind));
        }
    }

    // The generators must drop their items inside the level, and only items the pool makes.
    void CheckGenerators() {
        for (size_t i = 0; i < layout_.generators.size(); ++i)
            for (engine::Error& e : CheckPlacedGenerator(layout_.generators[i], layout_.outline, file_,
                                                         fmt::format("/fields/generators/{}", i)))
                errors_.push_back(std::move(e));
    }

    const LevelScriptable& asset_;
    const LevelLayout& layout_;
    std::string file_;
    int colours_;
    std::vector<Vector2> ring_;
    std::vector<engine::Error> errors_;
};

}  // namespace

int ItemColourCount() {
    auto found = engine::Resources::TryLoad<engine::ObjectTemplate>(kItemTemplate);
    if (!found) return kMaxColors;
    const nlohmann::json* colourable = RootComponent(*found.value(), "IColorableComponent");
    if (!colourable || !colourable->contains("Sprites") || !(*colourable)["Sprites"].is_array()) return 0;
    return static_cast<int>((*colourable)["Sprites"].size());
}

std::vector<engine::Error> CheckLevelAsset(const LevelScriptable& asset, std::string_view file, int colours) {
    std::vector<engine::Error> errors;
    if (asset.Moves < 1)
        errors.push_back({std::string(file), "/fields/Moves",
                          fmt::format("Moves is the move budget and must be at least 1, not {}", asset.Moves)});
    if (asset.ColorLimit < 1 || asset.ColorLimit > colours)
        errors.push_back({std::string(file), "/fields/ColorLimit",
                          fmt::format("ColorLimit must be from 1 to {}, the colours the item templates have, not {}",
                                      colours, asset.ColorLimit)});
    for (engine::Error& e : CheckStarThresholds(asset, file)) errors.push_back(std::move(e));
    return errors;
}

std::vector<engine::Error> CheckLevel(const LevelScriptable& asset, std::string_view assetFile,
                                      const LevelLayout& layout, std::string_view layoutFile) {
    const int colours = ItemColourCount();
    std::vector<engine::Error> errors = CheckLevelAsset(asset, assetFile, colours);
    for (engine::Error& e : LayoutCheck(asset, layout, layoutFile, colours).Run()) errors.push_back(std::move(e));
    return errors;
}

}  // namespace game
