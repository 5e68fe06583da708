/*
 * Edits a scene description in place so that it describes one particular level. ApplyLevelLayout
 * runs one writer per part of the layout, and each writer checks its own data, then changes the
 * scene's JSON through pointers the scene hands out or adds child objects to it. The first error
 * ends the run and is returned as it is. Sprites and templates are loaded here only to prove that
 * they exist; the scene stores just their paths.
 */
#include "game/playfield/level_layout.h"

#include <fmt/format.h>

#include "engine/render/sprite.h"
#include "engine/serial/object_template.h"
#include "engine/serial/resources.h"
#include "engine/serial/scene_description.h"

namespace game {
namespace {

nlohmann::json Point(engine::Vector2 p) { return nlohmann::json::array({p.x, p.y}); }

// The input must not be empty, because front() and back() are read; WriteOutline's size check
// ensures that. Corners A, B, C become A, B, C, A, while A, B, C, A stays as it is.
nlohmann::json ClosedOutline(const std::vector<engine::Vector2>& outline) {
    nlohmann::json points = nlohmann::json::array();
    for (engine::Vector2 p : outline) points.push_back(Point(p));
    if (outline.front() != outline.back()) points.push_back(Point(outline.front()));
    return points;
}

// The drawn outline goes through the same corners as the walls, with straight sides.
nlohmann::json ControlPoints(const std::vector<engine::Vector2>& outline) {
    size_t count = outline.size();
    // The spline is marked as closed, so a repeated first point would be a second control point on
    // the same spot: A, B, C, A gives three control points.
    if (count > 1 && outline.front() == outline.back()) --count;
    nlohmann::json points = nlohmann::json::array();
    for (size_t i = 0; i < count; ++i)
        points.push_back({{"position", {outline[i].x, outline[i].y, 0.0f}}, {"mode", "Linear"}});
    return points;
}

engine::Status WriteOutline(const LevelLayout& layout, std::string_view layoutFile,
                            engine::SceneDescription& scene) {
    // Must come before the two helpers below, which read the first and last point.
    if (layout.outline.size() < 3)
        return engine::Error{std::string(layoutFile), "/fields/outline", "an outline needs at least three points"};
    // Errors from the scene itself pass through unchanged, since they concern the scene and not a
    // field of the layout.
    auto walls = scene.ComponentFields(kLevelOutlineObject, "EdgeCollider2D");
    if (!walls) return walls.error();
    (*walls.value())["points"] = ClosedOutline(layout.outline);
    auto shape = scene.ComponentFields(kLevelOutlineObject, "SpriteShapeController");
    if (!shape) return shape.error();
    nlohmann::json& spline = (*shape.value())["spline"];
    // Indexing a JSON value of another type, such as a number or an array, by key would throw. An
    // object already there is kept, along with its other keys.
    if (!spline.is_object()) spline = nlohmann::json::object();
    spline["isOpenEnded"] = false;
    spline["controlPoints"] = ControlPoints(layout.outline);
    return engine::Ok{};
}

engine::Status WriteBackground(const LevelLayout& layout, std::string_view layoutFile,
                               engine::SceneDescription& scene) {
    if (layout.background.empty()) return engine::Ok{};
    // The loader's reason is kept, but the error is pinned to the layout's field, where the path
    // was written.
    if (auto sprite = engine::Resources::TryLoad<engine::Sprite>(layout.background); !sprite)
        return engine::Error{std::string(layoutFile), "/fields/background", sprite.error().reason};
    auto fields = scene.ComponentFields(kLevelBackgroundObject, "SpriteRenderer");
    if (!fields) return fields.error();
    (*fields.value())["sprite"] = layout.background;
    return engine::Ok{};
}

engine::Status WriteItems(const LevelLayout& layout, std::string_view layoutFile, engine::SceneDescription& scene) {
    for (size_t i = 0; i < layout.items.size(); ++i) {
        const PlacedItem& item = layout.items[i];
        const std::string templatePath = "templates/" + item.kind;
        // The index in the error path counts from 0, so a bad kind in the third item is reported
        // at /fields/items/2/kind.
        if (auto t = engine::Resources::TryLoad<engine::ObjectTemplate>(templatePath); !t)
            return engine::Error{std::string(layoutFile), fmt::format("/fields/items/{}/kind", i),
                                 "no item template '" + templatePath + "'"};
        nlohmann::json object = {{"template", templatePath},
                                 {"name", item.kind},
                                 {"position", {item.position.x, item.position.y, 0.0f}}};
        // Keyed by component name. Colour 2 with code 1 fills both entries; an item with neither
        // choice gets no "overrides" key at all.
        nlohmann::json overrides = nlohmann::json::object();
        // A chosen colour is kept: the item must not draw a random one when it wakes.
        if (item.color >= 0) overrides["IColorableComponent"] = {{"color", item.color}, {"RandomColorOnAwake", false}};
        // Likewise a chosen striped direction.
        if (item.code != PlacedItem::kNoCode) overrides["Striped"] = {{"itemType", item.code}, {"typeSet", true}};
        if (!overrides.empty()) object["overrides"] = std::move(overrides);
        if (engine::Status s = scene.AddChild(kPlacedItemsObject, std::move(object)); !s) return s;
    }
    return engine::Ok{};
}

// On the level's own object, which wakes before the placed items, so an item that reads the
// direction when it wakes reads the level's.
engine::Status WriteDirection(const LevelLayout& layout, std::string_view layoutFile, engine::SceneDescription& scene) {
    // Exact comparison works because 1 and -1 have exact float values. The usual direction adds
    // nothing to the scene.
    if (layout.direction == 1.0f) return engine::Ok{};
    if (layout.direction != -1.0f)
        return engine::Error{std::string(layoutFile), "/fields/direction",
                             "a level is played downwards (1) or upwards (-1)"};
    auto level = scene.Object(kLevelOutlineObject);
    if (!level) return level.error();
    // A reference into the scene's own JSON. If the key is absent, indexing creates it as null,
    // which the next line turns into an array.
    nlohmann::json& components = (*level.value())["components"];
    if (!components.is_array()) components = nlohmann::json::array();
    components.push_back({{"type", "LevelDirection"}, {"fields", {{"direction", -1.0f}}}});
    return engine::Ok{};
}

engine::Status WriteGenerators(const LevelLayout& layout, std::string_view layoutFile,
                               engine::SceneDescription& scene) {
    for (size_t i = 0; i < layout.generators.size(); ++i) {
        const PlacedGenerator& generator = layout.generators[i];
        // The outline goes along so that the generator can be checked against the walls. Only the
        // first problem found is returned.
        const std::vector<engine::Error> problems =
            CheckPlacedGenerator(generator, layout.outline, layoutFile, fmt::format("/fields/generators/{}", i));
        if (!problems.empty()) return problems.front();
        // Names count from 1 but error paths from 0: "Generator 1" is /fields/generators/0.
        const std::string name = fmt::format("Generator {}", i + 1);
        if (engine::Status s = scene.AddChild(kGeneratorsObject, generator.SceneObject(name)); !s) return s;
    }
    return engine::Ok{};
}

}  // namespace

std::string LevelLayoutPath(int num) { return "Levels/layouts/level" + std::to_string(num); }

// An error part-way leaves the edits of the earlier writers in the scene, so a description that
// failed must not be used as a level. Start from a fresh description each time too: WriteDirection
// appends its component without looking for an earlier one.
engine::Status ApplyLevelLayout(const LevelLayout& layout, std::string_view layoutFile,
                                engine::SceneDescription& scene) {
    if (engine::Status s = WriteOutline(layout, layoutFile, scene); !s) return s;
    if (engine::Status s = WriteBackground(layout, layoutFile, scene); !s) return s;
    if (engine::Status s = WriteDirection(layout, layoutFile, scene); !s) return s;
    if (engine::Status s = WriteItems(layout, layoutFile, scene); !s) return s;
    if (engine::Status s = WriteGenerators(layout, layoutFile, scene); !s) return s;
    // Reached only when every writer succeeded, so the combined source name marks a fully applied
    // layout.
    scene.SetSource(scene.file() + " + " + std::string(layoutFile));
    return engine::Ok{};
}

}  // namespace game
