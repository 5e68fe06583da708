/*
 * Carries a collectable from its place in the field to the counter and keeps the level's tallies
 * in step. Contact with the goal line, or a delayed call, leads to Collect, which takes the object
 * out of physics, marks it in flight and plays a clip. OnStartClip lays out the path,
 * OnPrecessFrame moves the object along it and OnAnimationFinished counts the landing. The
 * in-flight flag pairs each rise of the level's count with one later drop, whether the diamond
 * lands or is disabled on the way.
 */
#include "game/specials/diamond.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/camera.h"
#include "engine/render/sorting_layer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform_utility.h"
#include "game/core/level_manager.h"
#include "game/core/target_gui.h"
#include "game/playfield/camera_2d_follow.h"

namespace game {
namespace {

// A view point at the depth of the plane the field lies on (z = 0).
engine::Vector3 ViewToField(const engine::Camera& camera, engine::Vector3 point, bool viewport) {
    // The depth is measured from the camera: one at z = -10 looking straight along z gets depth
    // 10, which ends at z = 0.
    point.z = -camera.transform()->position().z;
    return viewport ? camera.ViewportToWorldPoint(point) : camera.ScreenToWorldPoint(point);
}

}  // namespace

// Taken before DelayedCollect can shrink the object, so that OnGetFromPool has the full scale to
// restore.
void Diamond::Awake() { saveScale = transform()->localScale(); }

void Diamond::Start() {
    // Kinematic keeps gravity from pulling the diamond down until Appear makes it dynamic.
    if (auto* body = GetComponent<engine::Rigidbody2D>()) body->SetBodyType(engine::RigidbodyType2D::Kinematic);
    StartCoroutine(Appear());
}

engine::Routine Diamond::Appear() {
    co_await engine::WaitForSeconds{appearInSeconds};
    // Looks up the director ahead of time; Collect repeats the lookup if it comes first.
    PrepareFinishAnim();
    if (auto* body = GetComponent<engine::Rigidbody2D>()) body->SetBodyType(engine::RigidbodyType2D::Dynamic);
}

void Diamond::OnEnable() { Camera2DFollow::OnReleaseGoal.Add(this, &Diamond::OnReleaseGoal); }

void Diamond::OnDisable() {
    Camera2DFollow::OnReleaseGoal.Remove(this, &Diamond::OnReleaseGoal);
    // A diamond disabled in mid-flight would otherwise leave the level's in-flight count raised.
    LeaveFlight();
}

void Diamond::OnReleaseGoal(engine::GameObject* goal) {
    // The event names one goal and reaches every enabled diamond, so each checks for itself.
    if (goal == gameObject()) StartFall();
}

void Diamond::OnTriggerEnter2D(engine::Collider2D* other) {
    if (other && other->gameObject()->CompareTag(kGoalLineTag)) Collect();
}

// --- collection ---------------------------------------------------------------------------------

void Diamond::Collect() {
    // A trigger and a delayed call can both arrive; a second pass would raise the in-flight count
    // again.
    if (Collected) return;
    LevelManager* level = LevelManager::THIS.get();
    // The last diamond: the level waits for it to land before it is decided.
    if (level && level->TargetDiamonds + 1 == level->TotalCollect()) level->SetGameStatus(GameState::WaitBeforeWin);
    Collected = true;
    SetColliderEnabled(false);
    if (auto* follower = engine::FindObjectOfType<Camera2DFollow>()) follower->target = nullptr;

    if (engine::SpriteRenderer* main = MainRenderer()) {
        main->SetSortingLayerID(engine::SortingLayer::NameToID(kFlightLayer));
        main->sortingOrder = kFlightOrder;
        main->maskInteraction = engine::SpriteMaskInteraction::None;
    }
    TintAll();
    // With simulation off, physics does not compete with the positions the flight sets.
    if (auto* body = GetComponent<engine::Rigidbody2D>()) body->SetSimulated(false);

    // Set before the clip starts and before the fallback below, since OnAnimationFinished ignores
    // a diamond that is not in flight.
    inFlight_ = true;
    if (level) level->diamondsInFlight += 1;
    if (!director) PrepareFinishAnim();
    if (director && director->playableAsset) {
        director->Play();
        return;
    }
    // Without its clip the diamond could never land; it counts at once instead.
    engine::Log::Warning("Diamond '{}' has no collection clip to play; it counts without its flight",
                         gameObject()->name());
    OnAnimationFinished();
}

void Diamond::DelayedCollect(float sec) {
    if (auto* body = GetComponent<engine::Rigidbody2D>()) body->SetSimulated(false);
    // Divides the current scale, so a repeated call shrinks it further.
    transform()->SetLocalScale(transform()->localScale() / kDelayedShrink);
    Invoke(&Diamond::Collect, sec);
}

void Diamond::PrepareFinishAnim() {
    if (!director) director = GetComponentInChildren<engine::PlayableDirector>(true);
}

void Diamond::StartFall() {
    if (gameObject()->activeInHierarchy()) StartCoroutine(Fall());
}

engine::Routine Diamond::Fall() {
    // Collected is tested after this wait because Collect may run during it and switch off the
    // simulation that the fall switches on.
    co_await engine::WaitForSeconds{kFallDelaySeconds};
    // A diamond already on its way to the counter stays out of the field.
    if (Collected) co_return;
    if (auto* body = GetComponent<engine::Rigidbody2D>()) {
        body->SetSimulated(true);
        body->SetVelocity({0.0f, -kReleaseSpeed});
    }
}

// --- the flight to the counter --------------------------------------------------------------------

engine::Vector3 Diamond::CounterWorldPosition() {
    const engine::Camera* camera = engine::Camera::main();
    // The fallback target when there is no counter: the middle of the view, or the origin without
    // a camera.
    const engine::Vector3 middle = camera ? ViewToField(*camera, {0.5f, 0.5f, 0.0f}, true) : engine::Vector3{};
    auto* counter = engine::FindObjectOfType<TargetGUI>();
    if (!counter) return middle;
    const engine::Vector3 at = counter->transform()->position();
    const engine::Canvas* canvas = counter->gameObject()->GetComponentInParent<engine::Canvas>();
    // A nested canvas is replaced by its root, whose render mode and camera decide the conversion.
    if (canvas) canvas = canvas->rootCanvas();
    // A counter placed in the world is where it is; one on a screen canvas is a point of the
    // screen, turned into the world through the main camera.
    if (!canvas || canvas->effectiveRenderMode() == engine::RenderMode::WorldSpace || !camera) return at;
    const engine::Vector2 screen = engine::RectTransformUtility::WorldToScreenPoint(canvas->eventCamera(), at);
    return ViewToField(*camera, {screen.x, screen.y, 0.0f}, false);
}

void Diamond::OnStartClip() {
    const engine::Vector3 own = transform()->position();
    const engine::Camera* camera = engine::Camera::main();
    const engine::Vector3 centre = camera ? ViewToField(*camera, {0.5f, 0.5f, 0.0f}, true) : own;
    // Read once per flight; a counter or camera that moves afterwards does not bend the path.
    const engine::Vector3 target = CounterWorldPosition();
    // Keys at the start, middle and end of normalised time: with own.x 0, centre.x 2 and target.x
    // 6, x is 2 at time 0.5 and 6 at time 1.
    curveX = engine::AnimationCurve{{0.0f, own.x}, {0.5f, centre.x}, {1.0f, target.x}};
    curveY = engine::AnimationCurve{{0.0f, own.y}, {0.5f, centre.y}, {1.0f, target.y}};
}

void Diamond::OnPrecessFrame(float normalisedTime) {
    // Until OnStartClip has filled the curves, the diamond stays where it is.
    if (curveX.length() == 0 || curveY.length() == 0) return;
    const float z = transform()->position().z;
    transform()->SetPosition({curveX.Evaluate(normalisedTime), curveY.Evaluate(normalisedTime), z});
}

void Diamond::OnAnimationFinished() {
    // Only a diamond on its way lands, and only once.
    if (!inFlight_) return;
    // Cleared first, because the SetActive(false) below leads to OnDisable and LeaveFlight, which
    // would lower the count a second time.
    inFlight_ = false;
    if (LevelManager* level = LevelManager::THIS.get()) {
        // Both tallies change before CheckWin reads the level. Collect compares this one plus one
        // with the total: if TotalCollect() is 3, a diamond collected while it stands at 2 sets
        // WaitBeforeWin.
        level->TargetDiamonds += 1;
        if (level->diamondsInFlight > 0) level->diamondsInFlight -= 1;
        level->CheckWin();
    }
    if (director) director->Stop();
    gameObject()->SetActive(false);
}

// Gives back the in-flight count without adding to TargetDiamonds, so an interrupted flight is not
// a landing.
void Diamond::LeaveFlight() {
    if (!inFlight_) return;
    inFlight_ = false;
    LevelManager* level = LevelManager::THIS.get();
    if (level && level->diamondsInFlight > 0) level->diamondsInFlight -= 1;
}

// --- reuse ----------------------------------------------------------------------------------------

void Diamond::OnGetFromPool(engine::Vector2 /*position*/) {
    engine::SpriteRenderer* main = MainRenderer();
    if (main) main->SetSortingLayerID(engine::SortingLayer::NameToID("Default"));
    // A zero scale is not applied, as it would make the diamond vanish.
    if (saveScale != engine::Vector3{}) transform()->SetLocalScale(saveScale);
    // Lets Collect work again for this use of the object.
    Collected = false;
    SetColliderEnabled(true);
    TintAll();
    // Collect turned masking off for the flight; back in the field, sprite masks hide the parts
    // they cover.
    if (main) main->maskInteraction = engine::SpriteMaskInteraction::VisibleOutsideMask;
}

engine::SpriteRenderer* Diamond::MainRenderer() const {
    return GetComponentInChildren<engine::SpriteRenderer>(true);
}

void Diamond::TintAll() const {
    for (engine::SpriteRenderer* renderer : gameObject()->GetComponentsInChildren<engine::SpriteRenderer>(true))
        renderer->color = engine::Color::white();
}

void Diamond::SetColliderEnabled(bool on) {
    if (auto* circle = GetComponent<engine::CircleCollider2D>()) circle->SetEnabled(on);
}

}  // namespace game
