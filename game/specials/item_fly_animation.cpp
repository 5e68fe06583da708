#include "game/specials/item_fly_animation.h"

#include <algorithm>
#include <memory>

#include "engine/anim/animation_curve.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/sorting_layer.h"
#include "engine/render/sprite_renderer.h"
#include "game/anim/wait_curve.h"
#include "game/anim/wait_curves.h"
#include "game/anim/wait_no_curve.h"
#include "game/core/level_manager.h"
#include "game/items/i_collectable.h"
#include "game/items/item.h"
#include "game/items/item_physics_manger.h"
#include "game/playfield/game_layers.h"

namespace game {
namespace {

constexpr const char* kFirstFlightLayer = "Item3";
constexpr const char* kOtherFlightLayer = "Level2";

engine::AnimationCurve ThroughThree(float start, float middle, float end) {
    return engine::AnimationCurve{{0.0f, start}, {0.5f, middle}, {1.0f, end}};
}

}  // namespace

void ItemFlyAnimation::OnDisable() {
    if (flying_) {
        // Taken off the field mid-flight (a striped item set off on its way): the copy goes
        // back to the pool at its own size and on its own layers, and back in the simulation,
        // not as the flight had made it.
        transform()->SetLocalScale(savedScale_);
        layerKeeper.RestoreLayers();
        if (auto* body = GetComponent<engine::Rigidbody2D>()) {
            body->SetCollisionDetectionMode(engine::CollisionDetectionMode2D::Discrete);
            body->SetSimulated(true);
        }
    }
    flying_ = false;
    LeaveFlyActive();
}

void ItemFlyAnimation::FlyTo(IColorableComponent* item, int index) {
    ++flight_;
    flying_ = true;
    itemTarget = item;
    layerKeeper = OrderKeeper(gameObject(), gameObject()->GetComponentsInChildren<engine::SpriteRenderer>(true));
    layerKeeper.SetLayer(engine::SortingLayer::NameToID(index == 0 ? kFirstFlightLayer : kOtherFlightLayer));
    const engine::Vector3 target = item->transform()->position();
    if (auto* body = GetComponent<engine::Rigidbody2D>()) body->SetSimulated(false);
    const engine::Vector3 here = transform()->position();
    StartCoroutine(Fly({here.x, here.y}, {target.x, target.y}));
}

engine::Routine ItemFlyAnimation::Fly(engine::Vector2 from, engine::Vector2 to) {
    listFlyActive.emplace_back(this);
    savedScale_ = transform()->localScale();
    const engine::Vector3 s = savedScale_;
    LevelManager* host = LevelManager::THIS.get();
    const engine::Ref<ItemFlyAnimation> self(this);
    const int flight = flight_;
    // What the curve waits do to the item, while it is still on this flight.
    const auto scaleTo = [self, flight, s](engine::Vector2 v) {
        if (self && self->OnFlight(flight)) self->transform()->SetLocalScale({v.x, v.y, s.z});
    };

    // Flight: double size and a spin, along an eased path onto the target.
    const std::shared_ptr<CurveYield> grow = WaitCurve::Start(
        host, engine::AnimationCurve::EaseInOut(0.0f, s.x, kFlightSeconds, 2.0f * s.x),
        engine::AnimationCurve::EaseInOut(0.0f, s.y, kFlightSeconds, 2.0f * s.y),
        [self, flight, scaleTo](engine::Vector2 v) {
            scaleTo(v);
            if (self && self->OnFlight(flight)) self->transform()->Rotate({0.0f, 0.0f, kTurnDegreesPerFrame});
        });
    const std::shared_ptr<CurveYield> move =
        WaitNoCurve::Start(host, from, to, kFlightSeconds, [self, flight](engine::Vector2 v) {
            if (!self || !self->OnFlight(flight)) return;
            self->transform()->SetPosition({v.x, v.y, self->transform()->position().z});
        });
    {
        WaitCurves both({grow, move});
        co_await both;
    }

    // Landing: still out of the simulation, so the clearing cannot find the item itself.
    auto* body = GetComponent<engine::Rigidbody2D>();
    if (body) {
        body->SetCollisionDetectionMode(engine::CollisionDetectionMode2D::Continuous);
        body->SetBodyType(engine::RigidbodyType2D::Kinematic);
    }
    ClearLandingSpot();
    const engine::Vector3 grown = transform()->localScale();
    const std::shared_ptr<WaitCurve> shrink = WaitCurve::Start(
        host, ThroughThree(grown.x, s.x / kBounceDivisor, s.x), ThroughThree(grown.y, s.y / kBounceDivisor, s.y),
        scaleTo, [](float elapsed) { return elapsed >= kReleaseSeconds; },
        [self, flight] {
            if (self && self->OnFlight(flight)) self->FlyStop();
        });
    co_await *shrink;

    // The last frame of the shrink may fall a hair short of its end; the item keeps its size.
    transform()->SetLocalScale(s);
    if (body) {
        body->SetCollisionDetectionMode(engine::CollisionDetectionMode2D::Discrete);
        body->SetBodyType(engine::RigidbodyType2D::Dynamic);
    }
    if (auto* physics = GetComponent<ItemPhysicsManger>()) physics->PullAbove();
    flying_ = false;
    LeaveFlyActive();
}

void ItemFlyAnimation::ClearLandingSpot() {
    const engine::Vector3 here = transform()->position();
    const int mask = 1 << GameLayers::kItem;
    for (const engine::RaycastHit2D& hit :
         engine::Physics2D::CircleCastAll({here.x, here.y}, kLandingRadius, {0.0f, 0.0f}, kLandingRadius, mask)) {
        engine::GameObject* object = hit.collider ? hit.collider->gameObject() : nullptr;
        if (!object || object == gameObject() || !object->GetComponent<Item>()) continue;
        // A diamond carries the item parts too, but taking it off the field would lose the
        // level's goal: it stays, and is pushed aside once the item lands.
        if (object->GetComponent<ICollectable>()) continue;
        object->SetActive(false);
    }
}

void ItemFlyAnimation::FlyStop() {
    layerKeeper.RestoreLayers();
    if (auto* body = GetComponent<engine::Rigidbody2D>()) body->SetSimulated(true);
    if (auto* physics = GetComponent<ItemPhysicsManger>()) physics->PullAbove();
}

void ItemFlyAnimation::LeaveFlyActive() {
    std::erase_if(listFlyActive, [this](const engine::Ref<ItemFlyAnimation>& entry) {
        return !entry || entry.get() == this;
    });
}

}  // namespace game
