/*
 * Builds the demo entirely in code, with every object placed under one "Demo" root. The level's
 * spline comes first, because the outline read back from it shapes the mask that clips the water.
 * Items, the chain line and sparks follow, and the hook stored by SetDemoUserInterface runs last
 * with the finished root. The hook therefore has to be set before BuildDemoScene is called.
 */
#include "app/demo_scene.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/scene_parts.h"
#include "engine/core/game_object.h"
#include "engine/core/mathf.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/outline_mask.h"
#include "engine/render/particle_system.h"
#include "engine/render/particle_system_renderer.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/sprite_shape_controller.h"
#include "engine/render/sprite_shape_renderer.h"
#include "engine/serial/resources.h"

namespace app {
namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

// A function-local static is constructed on first use, so the hook can be set from any start-up
// code without depending on the order of global initialisation.
std::function<void(engine::Transform*)>& UserInterfaceHook() {
    static std::function<void(engine::Transform*)> hook;
    return hook;
}

// A round item: the body colour with a darker rim and a soft highlight, so overlaps between
// layers read clearly in a screenshot.
std::shared_ptr<engine::Sprite> RoundItem(Color body, int size = 128) {
    // Sizes scale with the texture, apart from the rim, which is given in pixels. For 128 pixels
    // the radius is 58.88, leaving a small transparent border.
    auto t = engine::Texture2D::Create(size, size);
    const float side = static_cast<float>(size);
    const float r = side * 0.46f, cx = side * 0.5f, cy = side * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Fades from 1 to 0 between half a pixel inside the radius and half a pixel outside
            // it, which smooths the edge.
            const float coverage = engine::Mathf::Clamp01(r - d + 0.5f);
            // The rim starts 9 pixels inside the edge and is fully dark from 6 pixels inside it.
            const float rim = engine::Mathf::Clamp01((d - (r - 9.0f)) / 3.0f);
            Color c = Color::Lerp(body, body * 0.45f, rim);
            // Moves the origin of the highlight off centre; at 128 pixels it sits about 18 pixels
            // left and 20 along y, and fades out over 25.6.
            const float hx = dx + side * 0.14f, hy = dy - side * 0.16f;
            const float gloss = engine::Mathf::Clamp01(1.0f - std::sqrt(hx * hx + hy * hy) / (side * 0.2f));
            c = Color::Lerp(c, Color::white(), gloss * 0.55f);
            // Set after the colour blends, so coverage alone decides the alpha whatever they left
            // in it.
            c.a = coverage;
            t->SetPixel(x, y, c);
        }
    t->Apply();
    return engine::Sprite::Create(t, engine::Rect(0, 0, static_cast<float>(size), static_cast<float>(size)), {0.5f, 0.5f},
                                  128.0f);
}

// The art generator's item sprites when the content folder has them, drawn ones otherwise.
std::shared_ptr<engine::Sprite> ItemSprite(int index, Color fallback) {
    // Without any content root the load is skipped; a failed load also falls through to the drawn
    // item, so the demo works with no content at all.
    if (!engine::Resources::roots().empty()) {
        auto loaded = engine::Resources::TryLoad<engine::Sprite>("sprites/item_color" + std::to_string(index));
        if (loaded) return loaded.value();
    }
    return RoundItem(fallback);
}

std::shared_ptr<engine::Sprite> StripedEdge() {
    auto t = engine::Texture2D::Create(64, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            // Diagonal bands that repeat every 16 pixels along x. The width of 64 is a multiple of
            // that, so copies laid end to end join without a break.
            const bool stripe = ((x + y) / 8) % 2 == 0;
            Color c = stripe ? Color{0.98f, 0.85f, 0.35f, 1} : Color{0.86f, 0.55f, 0.2f, 1};
            // Three dark rows on each long side, 0 to 2 and 29 to 31, frame the stripes.
            if (y < 3 || y > 28) c = Color{0.35f, 0.2f, 0.1f, 1};
            t->SetPixel(x, y, c);
        }
    t->Apply();
    return engine::Sprite::Create(t, engine::Rect(0, 0, 64, 32), {0.5f, 0.5f}, 100.0f);
}

std::shared_ptr<engine::Texture2D> CheckerFill() {
    auto t = engine::Texture2D::Create(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Two by two squares of 32 pixels, so the tile repeats without a seam. At the 64
            // pixels per unit used for the level, a square is half a unit wide.
            const bool dark = ((x / 32) + (y / 32)) % 2 == 0;
            t->SetPixel(x, y, dark ? Color{0.24f, 0.28f, 0.45f, 1} : Color{0.28f, 0.33f, 0.52f, 1});
        }
    t->Apply();
    return t;
}

engine::SplineControlPoint Curve(Vector3 p, Vector3 tangent) {
    engine::SplineControlPoint c;
    c.position = p;
    c.mode = engine::ShapeTangentMode::Continuous;
    // Opposite tangents of equal length make the outline run through the point without a kink.
    c.leftTangent = -tangent;
    c.rightTangent = tangent;
    return c;
}

// Leaves the mode and tangents at the defaults of a control point; the notch is made of these.
engine::SplineControlPoint Corner(Vector3 p) {
    engine::SplineControlPoint c;
    c.position = p;
    return c;
}

}  // namespace

void SetDemoUserInterface(std::function<void(engine::Transform*)> addUserInterface) {
    UserInterfaceHook() = std::move(addUserInterface);
}

void BuildDemoScene() {
    auto* root = engine::GameObject::Create("Demo")->transform();

    // A portrait view 7.2 units wide at 720 x 1280.
    auto* camera = CreateMainCamera(root, 6.4f);
    camera->backgroundColor = Color{0.13f, 0.16f, 0.26f, 1};

    // The level outline: a closed spline with curved sides and a notch at the top, so the
    // water mask that follows it is concave.
    auto* level = CreateChild(root, "Level", {0, -0.5f, 0});
    auto* shape = level->AddComponent<engine::SpriteShapeController>();
    // The points run counter-clockwise from the lower left, and each tangent given to Curve points
    // along that direction. Reversing one would make the outline loop back at that point.
    shape->spline.controlPoints = {
        Curve({-3.0f, -4.8f}, {1.2f, -0.4f}), Curve({3.0f, -4.8f}, {0.4f, 1.2f}), Curve({3.1f, 4.2f}, {-0.6f, 0.6f}),
        Corner({1.0f, 4.6f}),                 Corner({0.6f, 1.6f}),               Corner({-0.6f, 1.6f}),
        Corner({-1.0f, 4.6f}),                Curve({-3.1f, 4.2f}, {-0.6f, -0.6f}),
    };
    shape->edgeSprite = StripedEdge();
    shape->edgeHeight = 0.22f;
    shape->fillTexture = CheckerFill();
    shape->fillPixelsPerUnit = 64.0f;
    auto* shapeRenderer = level->AddComponent<engine::SpriteShapeRenderer>();
    shapeRenderer->sortingLayerName = "Default";

    // The water mask follows the outline, the way the game masks water to its borders.
    std::vector<Vector2> outline;
    shape->GetOutline(outline);
    // The outline is in the level's own space while the mask hangs from the root, so the level's
    // offset of -0.5 is added by hand. The notch floor at 1.6 becomes 1.1. Moving the level means
    // changing this too.
    for (Vector2& p : outline) p = p + Vector2(0, -0.5f);
    if (auto* mask = engine::CreateOutlineMask("WaterMask Water", outline, root)) {
        // The mask is limited to the "Water" layer between orders -1 and 6, which takes in the
        // water body at 0 and its surface at 1.
        mask->isCustomRangeActive = true;
        mask->frontSortingLayerName = mask->backSortingLayerName = "Water";
        mask->frontSortingOrder = 6;
        mask->backSortingOrder = -1;
    }

    // Water: a wide translucent body wider than the level; the mask cuts it to the outline,
    // the notch included. A lighter surface band uses the overlay blend.
    auto waterTexture = engine::Texture2D::Create(4, 4);
    // Four pixels at four per unit make a sprite of one unit, so the scales below read as sizes in
    // units. The pivot at the top centre lets the water hang down from its surface: 8.5 units from
    // y 3.0 reach -5.5.
    auto waterSprite = engine::Sprite::Create(waterTexture, engine::Rect(0, 0, 4, 4), {0.5f, 1.0f}, 4.0f);
    auto* water = CreateSpriteItem(root, "wave", waterSprite, {0, 3.0f, 0}, "Water", 0);
    water->transform()->SetLocalScale({9, 8.5f, 1});
    water->color = Color{0.2f, 0.55f, 0.95f, 0.55f};
    water->maskInteraction = engine::SpriteMaskInteraction::VisibleInsideMask;
    // One order above the body and with the same top edge, since the overlay needs the water
    // already drawn beneath it.
    auto* surface = CreateSpriteItem(root, "water_line", waterSprite, {0, 3.0f, 0}, "Water", 1);
    surface->transform()->SetLocalScale({9, 0.18f, 1});
    surface->color = Color{1, 1, 1, 0.9f};
    surface->blendMode = engine::BlendMode::Overlay;
    surface->maskInteraction = engine::SpriteMaskInteraction::VisibleInsideMask;

    // Items on three layers; where they overlap, the higher layer is on top whatever the order.
    const Color colours[] = {{0.94f, 0.26f, 0.31f, 1}, {1.0f, 0.76f, 0.12f, 1}, {0.32f, 0.76f, 0.2f, 1},
                             {0.23f, 0.55f, 0.94f, 1}, {0.67f, 0.38f, 0.92f, 1}};
    std::shared_ptr<engine::Sprite> items[5];
    // Each sprite is made once and shared by all items of its kind; file names count from 1, the
    // array from 0.
    for (int i = 0; i < 5; ++i) items[i] = ItemSprite(i + 1, colours[i]);
    const char* layers[] = {"Item1", "Item2", "Item3"};
    std::vector<Vector3> chain;
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 5; ++col) {
            const float x = -2.2f + static_cast<float>(col) * 1.1f + static_cast<float>(row % 2) * 0.3f;
            const float y = -4.0f + static_cast<float>(row) * 0.95f;
            // Each row holds every kind once. Kind 0 falls in columns 0, 3, 1, 4 and 2 going up
            // the rows, so the chain gets five points, one per row, in drawing order.
            const int kind = (row * 2 + col) % 5;
            // Orders run against the layers: in row 0, column 0 is "Item1" at order 10 and column
            // 1 is "Item2" at order 9, yet the second still belongs on top.
            CreateSpriteItem(root, "item", items[kind], {x, y, 0}, layers[(row + col) % 3], 10 - col)
                ->transform()
                ->SetLocalScale({1.15f, 1.15f, 1});
            if (kind == 0) chain.push_back({x, y, 0});
        }

    // The chain being drawn between the red items.
    auto* line = CreateChainLine(root, chain, 0.16f, "Item3", 50);
    line->SetColors(Color{1, 1, 1, 0.95f}, Color{1, 0.9f, 0.4f, 0.95f});

    // A burst of sparks flying off an item, additive so they glow.
    auto* sparks = CreateChild(root, "sparks", {1.4f, 2.8f, 0});
    auto* ps = sparks->AddComponent<engine::ParticleSystem>();
    ps->looping = false;
    ps->duration = 1.0f;
    // With no steady rate and no looping, the burst supplies all the sparks, and none lives longer
    // than a second.
    ps->rateOverTime = 0;
    ps->bursts = {engine::ParticleBurst{0.0f, 60, 1, 0.01f}};
    ps->startSpeed = {20.0f, 60.0f};
    ps->startLifetime = {0.6f, 1.0f};
    ps->startSize = {0.12f, 0.3f};
    ps->startColor = Color{1.0f, 0.8f, 0.3f, 1};
    // Ends at alpha 0, so sparks fade out instead of vanishing at full brightness.
    ps->colorOverLifetime = {{0, Color::white()}, {1, Color{1, 0.3f, 0.1f, 0}}};
    ps->shapeRadius = 0.3f;
    ps->gravityModifier = 0.5f;
    ps->simulationSpace = engine::ParticleSimulationSpace::World;
    auto* sparkRenderer = sparks->AddComponent<engine::ParticleSystemRenderer>();
    sparkRenderer->sortingLayerName = "UI";
    sparkRenderer->blendMode = engine::BlendMode::Additive;

    // An empty std::function throws when called, hence the test.
    if (UserInterfaceHook()) UserInterfaceHook()(root);
}

}  // namespace app
