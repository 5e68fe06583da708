#include "game/items/item_physics_manger.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/layer_mask.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_2d.h"
#include "game/items/i_stickable_component.h"
#include "game/playfield/camera_2d_follow.h"

namespace game {
namespace {

constexpr float kSupportRadius = 1.0f;
constexpr float kSupportDepth = 1.0f;  // how far below the item a holding collider must lie
constexpr engine::Vector2 kAboveBox{2.0f, 2.0f};
constexpr float kAboveDistance = 20.0f;
constexpr int kWaterLayer = 4;

}  // namespace

void ItemPhysicsManger::Awake() {
    body = GetComponent<engine::Rigidbody2D>();
    collid = GetComponent<engine::Collider2D>();
    iPoolable = GetComponent<IPoolableComponent>();
}

bool ItemPhysicsManger::LevelScrolls() const {
    if (camera) return camera->needToScroll;
    auto* follower = engine::FindObjectOfType<Camera2DFollow>();
    return follower && follower->needToScroll;
}

void ItemPhysicsManger::SetSleep(bool sleep) {
    if (sleep) {
        activeBodies = std::max(0, activeBodies - 1);
        if (body) body->SetBodyType(engine::RigidbodyType2D::Static);
        return;
    }
    if (activeBodies >= kMaxCountedWakes && LevelScrolls()) {
        waitWake = true;
    } else {
        waitWake = false;
        ++activeBodies;
        startTime = engine::Time::time();
    }
    if (body)
        body->SetBodyType(IStickableComponent::IsSticked(*gameObject()) ? engine::RigidbodyType2D::Static
                                                                        : engine::RigidbodyType2D::Dynamic);
}

void ItemPhysicsManger::SetSleepForced(bool sleep) {
    forced = sleep;
    SetSleep(sleep);
}

void ItemPhysicsManger::SetForce(engine::Vector2 force) {
    SetSleep(false);
    if (body) body->SetVelocity(force);
}

std::vector<ItemPhysicsManger*> ItemPhysicsManger::GetItemsAbove() const {
    const bool upwards = Camera2DFollow::direction > 0;
    const engine::Vector2 from = transform()->position();
    const auto hits = engine::Physics2D::BoxCastAll(from, kAboveBox, 0.0f, upwards ? engine::Vector2::up() : engine::Vector2::down(),
                                                    kAboveDistance, engine::LayerMask::GetMask({"Item"}));
    std::vector<ItemPhysicsManger*> above;
    for (const auto& hit : hits) {
        if (!hit.rigidbody) continue;
        auto* other = hit.rigidbody->GetComponent<ItemPhysicsManger>();
        if (!other || other == this) continue;
        const float y = other->transform()->position().y;
        if (upwards ? y > from.y : y < from.y) above.push_back(other);
    }
    return above;
}

void ItemPhysicsManger::PullAbove() {
    for (ItemPhysicsManger* item : GetItemsAbove())
        if (item->body && item->body->bodyType == engine::RigidbodyType2D::Static) item->SetSleep(false);
}

bool ItemPhysicsManger::GetColliderBelow() const {
    const engine::Vector2 at = transform()->position();
    bool held = false;
    for (engine::Collider2D* other : engine::Physics2D::OverlapCircleAll(at, kSupportRadius, engine::LayerMask::kAllLayers)) {
        if (other == collid.get()) continue;
        if (other->physicsLayer() == kWaterLayer) return false;
        if (!other->isTrigger && other->transform()->position().y < at.y - kSupportDepth) held = true;
    }
    return held;
}

void ItemPhysicsManger::Hit(engine::Vector2 /*position*/, std::function<void()> /*callback*/) {}

bool ItemPhysicsManger::CarriesComponentNamed(std::initializer_list<std::string_view> typeNames) const {
    for (engine::Component* c : gameObject()->GetComponents<engine::Component>())
        for (std::string_view name : typeNames)
            if (c->typeName() == name) return true;
    return false;
}

// By type name: the special items that carry these components are content types and need not
// be linked into every program that asks.
bool ItemPhysicsManger::IsSecret() const { return CarriesComponentNamed({"SecretItem", "SecretItemHard"}); }
bool ItemPhysicsManger::IsGiftBox() const { return CarriesComponentNamed({"GiftBox"}); }
bool ItemPhysicsManger::IsNestedBig() const { return CarriesComponentNamed({"NestedBig"}); }
bool ItemPhysicsManger::IsNestedSmall() const { return CarriesComponentNamed({"NestedSmall"}); }

bool ItemPhysicsManger::IsSticked() const { return GetComponent<IStickableComponent>() != nullptr; }

}  // namespace game
