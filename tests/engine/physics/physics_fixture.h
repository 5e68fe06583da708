#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/layer_mask.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/edge_collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "tests/support/engine_fixture.h"

namespace testing_support {

// Physics tests start from an empty world with default settings (the runtime's reset sees
// to both), and step whole fixed steps: one 0.02 s frame is exactly one physics step.
class PhysicsTest : public EngineTestWith<engine::PhysicsWorld> {
protected:
    static constexpr float kStep = 0.02f;

    void SetUp() override {
        EngineTestWith::SetUp();
        engine::LayerMask::ResetUserLayers();
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::LayerMask::ResetUserLayers();
    }

    void Steps(int n) { Step(n, kStep); }
};

// Scene pieces the physics tests build from.
inline engine::GameObject* Ball(const std::string& name, engine::Vector2 at, float radius = 0.5f) {
    auto* go = engine::GameObject::Create(name);
    go->transform()->SetPosition({at.x, at.y, 0.0f});
    go->AddComponent<engine::Rigidbody2D>();
    go->AddComponent<engine::CircleCollider2D>()->SetRadius(radius);
    return go;
}
inline engine::GameObject* StaticBox(const std::string& name, engine::Vector2 at, engine::Vector2 size) {
    auto* go = engine::GameObject::Create(name);
    go->transform()->SetPosition({at.x, at.y, 0.0f});
    go->AddComponent<engine::BoxCollider2D>()->SetSize(size);
    return go;
}
inline engine::GameObject* Edges(const std::string& name, std::vector<engine::Vector2> points) {
    auto* go = engine::GameObject::Create(name);
    go->AddComponent<engine::EdgeCollider2D>()->SetPoints(std::move(points));
    return go;
}
inline engine::Vector2 Position(const engine::GameObject* go) {
    engine::Vector3 p = go->transform()->position();
    return {p.x, p.y};
}

}  // namespace testing_support
