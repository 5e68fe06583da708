/*
 * Small builders for scenes made in code: each hangs a new object under a parent, and all but the
 * plain child add one component, set it up and return it for further changes.
 */
#include "app/scene_parts.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"

namespace app {

// The position is set after the parent, so `at` is read in the parent's space.
engine::GameObject* CreateChild(engine::Transform* parent, const char* name, engine::Vector3 at) {
    auto* go = engine::GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(at);
    return go;
}

// The camera stands 10 units back on z, clear of content at z 0. The size is half the view's
// height: 5 shows 10 units from bottom to top.
engine::Camera* CreateMainCamera(engine::Transform* parent, float halfHeight) {
    auto* go = CreateChild(parent, "Main Camera", {0, 0, -10});
    go->SetTag("MainCamera");
    auto* camera = go->AddComponent<engine::Camera>();
    camera->orthographicSize = halfHeight;
    return camera;
}

engine::SpriteRenderer* CreateSpriteItem(engine::Transform* parent, const char* name,
                                         std::shared_ptr<engine::Sprite> sprite, engine::Vector3 at,
                                         const char* sortingLayer, int order) {
    auto* r = CreateChild(parent, name, at)->AddComponent<engine::SpriteRenderer>();
    r->sprite = std::move(sprite);
    r->sortingLayerName = sortingLayer;
    r->sortingOrder = order;
    return r;
}

engine::LineRenderer* CreateChainLine(engine::Transform* parent, std::span<const engine::Vector3> points, float width,
                                      const char* sortingLayer, int order) {
    auto* line = CreateChild(parent, "chain line")->AddComponent<engine::LineRenderer>();
    line->SetPositions(points);
    // The same width at both ends keeps the line from tapering.
    line->SetWidth(width, width);
    line->sortingLayerName = sortingLayer;
    line->sortingOrder = order;
    return line;
}

}  // namespace app
