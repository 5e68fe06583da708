#pragma once
#include "engine/anim/animation_curve.h"
#include "engine/anim/playable_director.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"
#include "engine/physics/collider_2d.h"
#include "engine/serial/reflect.h"
#include "game/items/i_collectable.h"
#include "game/items/i_poolable.h"
#include "game/specials/i_transform_move.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

// The goal piece of a level. A diamond placed in the level rests (kinematic) until it may
// fall with the items; the opening sequence gives it a push when the camera releases it. It
// is collected when it touches the goal line (a trigger tagged "chain") or when the box that
// held it opens (DelayedCollect). Collected, it leaves the simulation and its director plays
// the collection clip, whose track swings it through the middle of the view onto the goal
// counter and whose end event counts it for the level.
class Diamond : public engine::Behaviour, public ICollectable, public IPoolable, public ITransformMove {
public:
    static constexpr const char* kGoalLineTag = "chain";
    static constexpr float kFallDelaySeconds = 1.0f;
    static constexpr float kReleaseSpeed = 5.0f;
    static constexpr float kDelayedShrink = 1.1f;
    static constexpr const char* kFlightLayer = "UI";
    static constexpr int kFlightOrder = 3;

    // authored
    // Plays the collection clip; looked up when the diamond may fall or is about to be collected.
    engine::Ref<engine::PlayableDirector> director;
    // How long a diamond placed in the level rests before it falls with the items.
    float appearInSeconds = 0.0f;

    // state
    bool Collected = false;
    engine::Vector3 saveScale;  // the scale it was made with
    // The flight onto the counter, built when the clip starts.
    engine::AnimationCurve curveX;
    engine::AnimationCurve curveY;

    // lifecycle
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    // A diamond that leaves the scene during its flight no longer counts as flying.
    void OnDisable() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

    // ICollectable. Collecting a diamond twice counts it once.
    bool IsCollected() override { return Collected; }
    void Collect() override;

    // Out of the simulation and a little smaller, then collected `sec` seconds later.
    void DelayedCollect(float sec);
    void PrepareFinishAnim();
    // After kFallDelaySeconds the diamond drops into the field at kReleaseSpeed, unless it has
    // been collected meanwhile.
    void StartFall();

    // ITransformMove: the collection clip's track.
    void OnStartClip() override;
    void OnPrecessFrame(float normalisedTime) override;
    // The collection clip's end event: the diamond counts and goes back to the pool.
    void OnAnimationFinished();

    // IPoolable
    void OnGetFromPool(engine::Vector2 position) override;

    // Where the flight ends: the first goal counter of the scene in world units at the view's
    // depth, wherever its canvas draws it; the middle of the view when the scene has none.
    static engine::Vector3 CounterWorldPosition();

private:
    engine::Routine Appear();
    engine::Routine Fall();
    void OnReleaseGoal(engine::GameObject* goal);
    engine::SpriteRenderer* MainRenderer() const;
    void TintAll() const;
    void SetColliderEnabled(bool on);
    void LeaveFlight();

    bool inFlight_ = false;  // counted in the level's diamondsInFlight
};

}  // namespace game

REFLECT(game::Diamond, director, appearInSeconds)
