#pragma once
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"
#include "engine/render/camera.h"
#include "engine/render/rect.h"
#include "engine/render/sprite_shape_controller.h"
#include "engine/serial/reflect.h"
#include "game/core/execution_order.h"
#include "game/core/game_state.h"

namespace game {

class GeneratorItems;
class IColorableComponent;

// The level scene's main camera. When the level starts it frames the level: it sizes the view
// to the background, starts at the bottom of the outline's centre path, decides whether the
// level is taller than the view, finds the goal (the highest uncollected diamond, else a box,
// key holder or gift box) and runs the opening sequence PrepareGame -> WaitForPopup ->
// Tutorial -> Playing, switching physics on once play begins. On a tall level it follows the
// goal along the centre path for the whole level. The class-wide `direction` tells everything
// else whether the level is played downwards (+1) or upwards (-1).
class Camera2DFollow : public engine::Behaviour {
public:
    // Awake and enabled before the level controller, which raises OnEnterGame inside its own
    // Awake, and before anything that reads `direction` while the scene loads.
    static constexpr int kExecutionOrder = execution_order::kCamera2DFollow;
    // How close the guide must come to the goal before the opening sequence starts.
    static constexpr float kReachDistance = 10.0f;
    static constexpr float kSmoothTime = 1.0f;
    static constexpr float kGuideStepSeconds = 0.3f;

    // authored
    // One level outline; the first one in the scene when unset at start.
    engine::Ref<engine::SpriteShapeController> spriteShapeController;
    // Every outline of the level; all in the scene when empty at start. The first one must
    // carry the LevelSettings whose centre path the camera follows.
    std::vector<engine::Ref<engine::SpriteShapeController>> spriteShapeControllers;
    // The goal the camera scrolls to; others clear it (a diamond when it is collected).
    engine::Ref<engine::Transform> target;
    // Follow a fixed x instead of the path.
    bool useCenterX = false;
    float xCenter = 0.0f;

    // state
    bool TargetReached = false;  // the opening sequence has started for this run
    bool needToScroll = false;   // the level is larger than the view
    engine::Rect Bounds;         // world rectangle of all outlines (always holds the origin)
    engine::Ref<engine::Camera> cam;
    std::vector<engine::Vector2> path;                          // the centre path, bottom to top
    std::vector<engine::Ref<engine::GameObject>> targetsArray;  // goal candidates of the last search
    engine::Ref<engine::GameObject> guide;                      // the point the camera follows
    engine::Vector3 aheadTargetPos;
    engine::Vector3 speedV;

    // +1: played downwards (goals searched from the top); a goal line negates it when the goal
    // lies above. Reset to +1 when a level scene's follower wakes up and again at every level
    // start (CameraStart), so neither the next level nor a restart of this one inherits an
    // upward run.
    inline static float direction = 1.0f;
    // Raised with the goal object 2 s after physics comes on at the start of play: the diamond
    // listens and starts its fall when it is the one.
    inline static engine::Event<engine::GameObject*> OnReleaseGoal;

    // lifecycle
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    // Level start: frame the level and start the opening routines. Runs on OnEnterGame.
    void CameraStart();
    // After a move. Runs on OnNextMove: chooses the goal again and has the generators that
    // should refill (GetSpawner) replace what was destroyed, sharing it among them.
    void GenerateItems();
    // The generators that refill after a move, in scene order: with no goal only the first
    // one; otherwise those whose rectangle holds the camera, or, when none does, those with
    // destroyed items to replace. Empty when the level has no generator.
    std::vector<GeneratorItems*> GetSpawner();
    // Chooses the goal among the scene's candidates; leaves `target` as it was when there is none.
    void FindTarget();
    bool NeedToScroll();
    // The position clamped vertically so the view stays within 4 units of the level bounds.
    engine::Vector2 ApplyBounds(engine::Vector2 pos) const;
    // World rectangle of the outlines' edge colliders (position and scale; rotation ignored),
    // grown from the origin.
    static engine::Rect GetBounds(const std::vector<engine::Ref<engine::SpriteShapeController>>& controllers);
    // Every active scene object whose position lies in the visible rectangle, in scene order.
    std::vector<engine::GameObject*> GetVisibleObjects();
    // The colour part of each visible object that has one and whose destroyable part is alive.
    std::vector<IColorableComponent*> GetVisibleItems();
    // The view with the bottom raised by 3 and the height cut by 6.5 (what is not under the
    // interface at the top and bottom).
    engine::Rect VisibleRect() const;
    // The world width of the scene's "Background" sprite (an interface image, or a sprite in
    // the world with its scale), which the view's width is made to show; 0 when there is none.
    static float BackgroundSpriteWidth();

private:
    // Sorts the last candidates by height (from the top when direction > 0) and takes the first.
    void ChooseFromCandidates();
    float PathXNear(float y) const;
    float BackgroundWidth();
    static void SetLevelState(GameState state);

    engine::Routine FollowGuide();
    engine::Routine WaitForGoal();
    engine::Routine StartFall();
};

}  // namespace game

REFLECT(game::Camera2DFollow, spriteShapeController, spriteShapeControllers, target, useCenterX, xCenter)
