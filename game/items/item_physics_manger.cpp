#include "game/items/item_physics_manger.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "engine/core/game_object.h"
#include "engine/core/layer_mask.h"
#include "engine/core/mathf.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/game_state.h"
#include "game/core/level_manager.h"
#include "game/items/i_highlightable_component.h"
#include "game/items/i_stickable_component.h"
#include "game/playfield/camera_2d_follow.h"
#include "game/playfield/transform_utils.h"

namespace game {
namespace {

constexpr float kSupportRadius = 1.0f;
// What holds an item up is where it touches other solid colliders (within kTouchGap units of
// its rim). Seen from the item's centre, each touch lies at an angle from straight down,
// negative to the left and positive to the right. The item is held when straight down lies
// between two of them (or one is right below) and they are less than kMaxSpreadDegrees apart
// around the bottom: a circle with nothing to one side of its support rolls off it, and one
// pinched between two level touches only sticks by friction.
constexpr float kTouchGap = 0.1f;
constexpr float kMaxSpreadDegrees = 170.0f;
constexpr engine::Vector2 kAboveBox{2.0f, 2.0f};
constexpr float kAboveDistance = 20.0f;
constexpr int kWaterLayer = 4;

Camera2DFollow* FindCameraFollower() {
    if (engine::Camera* main = engine::Camera::main())
        if (auto* follower = main->GetComponent<Camera2DFollow>()) return follower;
    return engine::FindObjectOfType<Camera2DFollow>();
}

// The items that a wake from below concerns: those asleep, which the game keeps static.
bool OnAsleepBody(const engine::Collider2D& collider) {
    const engine::Rigidbody2D* body = collider.attachedRigidbody();
    return body && body->bodyType == engine::RigidbodyType2D::Static;
}

engine::RigidbodyType2D AwakeBodyType(const engine::GameObject& item) {
    return IStickableComponent::IsSticked(item) ? engine::RigidbodyType2D::Static : engine::RigidbodyType2D::Dynamic;
}

}  // namespace

void ItemPhysicsManger::Awake() {
    body = GetComponent<engine::Rigidbody2D>();
    // The settle rule decides which items sleep; the engine's own sleeping would fight it.
    if (body) body->SetSleepMode(engine::RigidbodySleepMode2D::NeverSleep);
    collid = GetComponent<engine::Collider2D>();
    camera = FindCameraFollower();
    iPoolable = GetComponent<IPoolableComponent>();
    // Far beyond any level in the play direction, until a move or the water sets it.
    LowerDinamicTreshold = {0.0f, 900.0f * Camera2DFollow::direction};
    SetSleep(false);
    visibleListener = GetComponentInChildren<VisibilityListener>(true);
    // The lists of the support and items-above queries are made with the item, not during
    // play; they grow only for a crowd that does not fit.
    nearby_.resize(kNearbyStart);
    aboveHits_.resize(kAboveStart);
    above_.reserve(kAboveStart);
    // Drawn between physics steps, so a falling item moves smoothly at any frame rate.
    if (body) body->SetInterpolation(engine::RigidbodyInterpolation2D::Interpolate);
}

void ItemPhysicsManger::Start() {
    // Visibility is only reported on changes, so the first frame reads where the item stands.
    if (auto* highlight = GetComponent<IHighlightableComponent>()) {
        const auto renderers = TransformUtils::GetAllSpriteRenderers(highlight->transform());
        if (!renderers.empty()) visible = renderers.front()->isVisible();
    }
}

void ItemPhysicsManger::OnEnable() {
    waitWake = false;
    forced = false;
    StartCoroutine(Settle());
    if (visibleListener) visibleListener->OnBecameVisib.Add(this, &ItemPhysicsManger::OnVisibilityChanged);
}

void ItemPhysicsManger::OnDisable() {
    if (body && body->bodyType == engine::RigidbodyType2D::Dynamic) SetSleep(true);
    if (visibleListener) visibleListener->OnBecameVisib.Remove(this, &ItemPhysicsManger::OnVisibilityChanged);
    // Off the field it is not on screen; the listener's report of that may come after this
    // unsubscription, and the next life must not begin as if still in view.
    visible = false;
}

void ItemPhysicsManger::OnVisibilityChanged(bool isVisible) {
    visible = isVisible;
    if (!isVisible) SetSleep(true);
}

bool ItemPhysicsManger::LevelScrolls() {
    if (!camera) camera = FindCameraFollower();
    return camera && camera->needToScroll;
}

void ItemPhysicsManger::SetSleep(bool sleep) {
    if (sleep) {
        activeBodies = std::max(0, activeBodies - 1);
        if (body) body->SetBodyType(engine::RigidbodyType2D::Static);
        return;
    }
    if (IStickableComponent::IsSticked(*gameObject())) {
        // Counting it would leak: an unsupported sticked item is "woken" at every check but
        // stays static, and the count would soon hold back every real wake of the level.
        waitWake = false;
        if (body) body->SetBodyType(engine::RigidbodyType2D::Static);
        return;
    }
    if (activeBodies >= kMaxCountedWakes && LevelScrolls()) {
        waitWake = true;
    } else {
        waitWake = false;
        ++activeBodies;
        startTime = engine::Time::preciseTime();
    }
    if (body) body->SetBodyType(engine::RigidbodyType2D::Dynamic);
}

bool ItemPhysicsManger::MayChangeState() const {
    return engine::Physics2D::autoSimulation() && LevelManager::THIS &&
           LevelManager::THIS->gameStatus() == GameState::Playing && !(iPoolable && iPoolable->justPooled) && !forced;
}

bool ItemPhysicsManger::CameToRest() const {
    // Elapsed on the double clock: a float reading late in a long game would end the grace a
    // frame sooner or later than early on.
    const auto awake = static_cast<float>(engine::Time::preciseTime() - startTime);
    return awake > kWakeGraceSeconds && body->velocity().magnitude() < kRestSpeed;
}

engine::Routine ItemPhysicsManger::Settle() {
    while (true) {
        if (MayChangeState() && body) {
            if (visible && !LevelScrolls()) {
                // On a level that fits the screen items never sleep.
                body->SetBodyType(AwakeBodyType(*gameObject()));
                co_return;
            }
            if (!visible) {
                // Made out of view, it never saw the view to leave it: once it has come to rest
                // on the pile above the screen it sleeps too. A removal below wakes it.
                if (body->bodyType != engine::RigidbodyType2D::Static && LevelScrolls() && CameToRest())
                    SetSleep(true);
            } else if (body->bodyType != engine::RigidbodyType2D::Static) {
                if (CameToRest()) SetSleep(true);
                if (body->velocity().magnitude() > kMovingSpeed) PullAbove();
            } else if (waitWake || !GetColliderBelow()) {
                SetSleep(false);
            }
        }
        co_await engine::WaitForSeconds{kSettleSeconds};
    }
}

void ItemPhysicsManger::SetSleepForced(bool sleep) {
    forced = sleep;
    SetSleep(sleep);
}

void ItemPhysicsManger::SetForce(engine::Vector2 force) {
    SetSleep(false);
    if (body) body->SetVelocity(force);
}

const std::vector<ItemPhysicsManger*>& ItemPhysicsManger::FindItemsAbove(bool asleepOnly) const {
    const bool upwards = Camera2DFollow::direction > 0;
    const engine::Vector2 from = transform()->position();
    const engine::Vector2 direction = upwards ? engine::Vector2::up() : engine::Vector2::down();
    const int mask = engine::LayerMask::GetMask({"Item"});
    if (aboveHits_.empty()) aboveHits_.resize(kAboveStart);
    const auto query = [&] {
        return engine::Physics2D::BoxCastNonAlloc(from, kAboveBox, 0.0f, direction, aboveHits_, kAboveDistance, mask,
                                                  asleepOnly ? &OnAsleepBody : nullptr);
    };
    int count = query();
    while (count == static_cast<int>(aboveHits_.size())) {
        aboveHits_.resize(aboveHits_.size() * 2);
        count = query();
    }
    above_.clear();
    for (const engine::RaycastHit2D& hit : std::span(aboveHits_).first(static_cast<size_t>(count))) {
        if (!hit.rigidbody) continue;
        auto* other = hit.rigidbody->GetComponent<ItemPhysicsManger>();
        if (!other || other == this) continue;
        const float y = other->transform()->position().y;
        if (upwards ? y > from.y : y < from.y) above_.push_back(other);
    }
    return above_;
}

void ItemPhysicsManger::PullAbove() {
    for (ItemPhysicsManger* item : FindItemsAbove(true))
        if (item->body && item->body->bodyType == engine::RigidbodyType2D::Static) item->SetSleep(false);
}

// Supports are judged by the points where they touch the item, not by their objects' positions:
// the outline's position is the level's origin, and the centre of an item of unit size resting
// on a packed pile is less than one unit above the items that carry it.
bool ItemPhysicsManger::GetColliderBelow() const {
    const engine::Vector2 at = transform()->position();
    const float reach = (collid ? collid->bounds().extents.y : 0.0f) + kTouchGap;
    float nearestLeft = -std::numeric_limits<float>::infinity();  // the largest angle <= 0
    float nearestRight = std::numeric_limits<float>::infinity();  // the smallest angle >= 0
    // Every resting item asks this every few frames: the answer goes into the item's own
    // list, grown until everything nearby fits, so a settled pile allocates nothing.
    if (nearby_.empty()) nearby_.resize(kNearbyStart);
    const auto query = [&] {
        return engine::Physics2D::OverlapCircleNonAlloc(at, kSupportRadius, nearby_, engine::LayerMask::kAllLayers);
    };
    int count = query();
    while (count == static_cast<int>(nearby_.size())) {
        nearby_.resize(nearby_.size() * 2);
        count = query();
    }
    for (engine::Collider2D* other : std::span(nearby_).first(static_cast<size_t>(count))) {
        if (other == collid.get()) continue;
        if (other->physicsLayer() == kWaterLayer) return false;
        if (other->isTrigger) continue;
        const engine::Vector2 towards = other->ClosestPoint(at) - at;
        if (towards.magnitude() > reach || towards.sqrMagnitude() == 0.0f) continue;
        const float fromDown = std::atan2(towards.x, -towards.y) * engine::Mathf::Rad2Deg;
        if (fromDown <= 0.0f) nearestLeft = std::max(nearestLeft, fromDown);
        if (fromDown >= 0.0f) nearestRight = std::min(nearestRight, fromDown);
    }
    return nearestRight - nearestLeft < kMaxSpreadDegrees;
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
