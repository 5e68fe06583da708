#pragma once
#include <memory>
#include <span>

#include "engine/core/vector3.h"

namespace engine {
class Camera;
class GameObject;
class LineRenderer;
class Sprite;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace app {

// The pieces the demo scene and the render benchmark both build, made one way, so the
// benchmark measures the kinds of objects the demo shows. A null parent puts the object at
// the top of the scene.

// A new object under `parent`, at `at` from it.
engine::GameObject* CreateChild(engine::Transform* parent, const char* name, engine::Vector3 at = {});

// The main camera: tagged "MainCamera", 10 units in front of the scene, showing `halfHeight`
// units above and below its centre.
engine::Camera* CreateMainCamera(engine::Transform* parent, float halfHeight);

// A sprite drawn on a sorting layer at an order in it.
engine::SpriteRenderer* CreateSpriteItem(engine::Transform* parent, const char* name,
                                         std::shared_ptr<engine::Sprite> sprite, engine::Vector3 at,
                                         const char* sortingLayer, int order);

// A chain line through `points`, `width` wide along all of it.
engine::LineRenderer* CreateChainLine(engine::Transform* parent, std::span<const engine::Vector3> points, float width,
                                      const char* sortingLayer, int order);

}  // namespace app
