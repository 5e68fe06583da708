#pragma once
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/vector2.h"
#include "engine/serial/reflect.h"
#include "game/core/execution_order.h"
#include "game/core/game_settings_scriptable.h"
#include "game/core/game_state.h"
#include "game/core/play_counters.h"
#include "game/core/game_state_events.h"
#include "game/core/level_goal.h"
#include "game/core/level_scriptable.h"

namespace game {

class IColorableComponent;
class IDestroyableComponent;
class TipsManager;
class TouchBlocker;

// The per-scene controller of the game and the hub of the level flow. In the map scene it
// only announces the map and loads the chosen level's scene; in a level scene ("level" + N)
// it prepares the level while it is being created, owns the level state, counts the move
// budget and regenerates the field when no move is left. Any component changes the state by
// assigning it (SetGameStatus), which always runs the new state's entry action; the nine
// class-wide notifications below announce what happened.
class LevelManager : public engine::Behaviour {
public:
    // The controller prepares the level inside its own Awake, so everything that preparation
    // reads or that must hear OnEnterGame is awake and enabled before it (see
    // game/core/execution_order.h).
    static constexpr int kExecutionOrder = execution_order::kLevelManager;

    // copied from the game settings asset by field name when created
    int FailedCost = 0;
    int ExtraFailedMoves = 5;
    bool FacebookEnable = false;
    bool PlayFab = false;

    // authored
    int ExtraFailedSecs = 30;
    // The countdown a bomb item takes when its own is 0 or less; never changed here.
    int bombTimer = 0;
    int NumIngredients = 4;
    // Root of the level interface: holds "Canvas", "Canvas/PrePlay" and "Canvas/PreFailed".
    // When the scene leaves it unset, the scene's object named "LevelUI", active or not.
    engine::Ref<engine::GameObject> Level;

    // level state
    bool checkAds = false;
    int currentLevel = 1;
    LIMIT limitType = LIMIT::MOVES;
    int Limit = 30;  // moves (or seconds) left
    // Moves made in this level; pooled items compare it to tell in which move they were made.
    int moveID = 0;
    int colorLimit = 0;
    Target target = Target::SCORE;
    int star1 = 0;
    int star2 = 0;
    int star3 = 0;
    int stars = 0;  // stars earned so far, only ever raised during a level
    CollectStars starsTargetCount = CollectStars::STARS_3;  // the threshold GetScoresOfTargetStars reports
    bool showPopupScores = false;  // whether scored chains show a floating pop-up
    int scoreForItem = 10;         // what the pop-up of a single destroyed item shows
    int selectedColor = -1;
    int TargetDiamonds = 0;  // diamonds collected so far
    // Collected diamonds still on their way to the goal counter: each raises it when its
    // flight starts and lowers it when it lands or leaves the scene. While any flies, running
    // out of moves decides nothing: the last one may still win the level.
    int diamondsInFlight = 0;
    std::vector<int> ingrCountTarget;
    std::vector<int> bombTimers;
    // Target widgets; destroyed and forgotten on every preparation.
    std::vector<engine::Ref<engine::GameObject>> listIngredientsGUIObjects;
    // The released chain, handed over by the selection manager (ReleaseChain).
    std::vector<engine::Ref<IDestroyableComponent>> destroyAnyway;
    // The chain item the finger was on last (the selection manager keeps it up to date); the
    // resolution of the released chain starts there. None between moves.
    engine::Ref<IColorableComponent> lastDraggedItem;
    // The controller's own input lock; the resolution of a chain clears it.
    engine::Ref<TouchBlocker> touchBlocker;
    // The level's hint holder, added next to the controller at level start.
    engine::Ref<TipsManager> tipsManager;
    // From the release of a chain until its resolution unblocks input: the selection takes no
    // press meanwhile, so a second release can neither replace the chain being resolved nor
    // spend a move on nothing.
    bool chainInputBlocked = false;
    // The levels map of the map scene ("LevelsMap").
    engine::Ref<engine::GameObject> LevelsMap;
    engine::Ref<engine::GameObject> star1Anim;
    engine::Ref<engine::GameObject> star2Anim;
    engine::Ref<engine::GameObject> star3Anim;
    // Praise words for long chains: 6-8 items, 9-11, 12 and more. When the scene leaves them
    // unset, "Canvas/Good", "Canvas/Great" and "Canvas/Excellent" under the level interface.
    std::vector<engine::Ref<engine::GameObject>> gratzWords;
    // Cleared at the start and the end of each chain's resolution.
    std::vector<engine::Ref<engine::GameObject>> combinedItems;
    std::vector<engine::Vector2> startPosFlowers;

    // Specials set off, hints and regenerations of the level being played.
    PlayCounters counters;

    // The current controller; both are set to the same object when it is created.
    inline static engine::Ref<LevelManager> THIS;
    inline static engine::Ref<LevelManager> Instance;
    // Score of the level being played; reset on preparation.
    inline static int Score = 0;
    // Levels won since the game started; the rate popup is offered on every ShowRateEvery-th.
    // Class-wide, so it outlives each level scene's controller.
    inline static int passLevelCounter = 0;

    // The level flow's notifications.
    inline static GameStateEvents OnMapState;      // Map entered in the map scene
    inline static GameStateEvents OnEnterGame;     // PrepareGame entered in a level scene, after preparation
    inline static GameStateEvents OnLevelLoaded;   // WaitForPopup entered
    inline static GameStateEvents OnMenuPlay;      // a level was chosen on the map
    inline static GameStateEvents OnMenuComplete;  // Win entered, before the complete menu shows
    inline static GameStateEvents OnStartPlay;     // declared for listeners; no state raises it
    inline static GameStateEvents OnWin;           // Win entered, after the complete menu shows
    inline static GameStateEvents OnLose;          // GameOver entered
    inline static GameStateEvents OnNextMove;      // a released chain is resolved and nothing falls

    // lifecycle
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    GameState gameStatus() const { return status_; }
    // Stores the state and runs its entry action, also when it is the current state.
    void SetGameStatus(GameState state);

    // Chooses level `num` (0 means 1) and copies its asset into the controller: the level
    // scene's outline holds it already; in the map scene it is loaded here. False (and the
    // controller unchanged apart from currentLevel) when the level has no asset.
    bool LoadLevel(int num);
    // Raises OnMenuPlay.
    void MenuPlayEvent();
    // The map's level buttons: choose the level and, with a life left, enter PrepareGame,
    // which loads its scene.
    void StartLevel(int num);
    // In TIME levels restarts the one-second countdown; in MOVES levels it does nothing.
    void RestartTimer();
    // No chain is possible: regenerate the field (only while Playing).
    void NoMatches();

    // The selection manager hands a released chain of three or more items over here: input
    // is refused until its resolution unblocks it, the resolution starts, and the move is
    // counted (the one place a chain spends a move).
    void ReleaseChain(std::vector<engine::Ref<IDestroyableComponent>> chain);
    // Starts the resolution of destroyAnyway: after 0.1 s its items leave the field one by one,
    // 0.03 s apart; then input is unblocked, and once nothing falls any more, OnNextMove.
    void FindMatches();
    // Shows what a chain (or an item) scored at world position `pos`: the score bar follows
    // Score, the stars it has reached light up, and with showPopupScores a pop-up floats there.
    // It does not change Score.
    void PopupScore(int value, engine::Vector2 pos);
    // Raises `stars` to every threshold Score has reached and lights their widgets.
    void CheckStars();
    // The threshold starsTargetCount names.
    int GetScoresOfTargetStars() const;

    // The win check after each move and after each diamond's flight: decides the level only
    // while it is being played or waits for its win.
    void CheckWin();
    // Enough diamonds with moves left: the end bonus. Out of moves: the end bonus when no
    // diamond is missing, otherwise PreFailed unless a collected diamond is still on its way.
    void CheckWinLose();

    // The colour parts of every collider on the item layer overlapping the circle, in the
    // order the physics query reports them (gift boxes and nested boxes colour their
    // surroundings with this).
    std::vector<IColorableComponent*> GetItemsAround(engine::Vector2 pos, float r) const;

    // "Canvas" under Level, or null.
    engine::Transform* Canvas() const;
    // Diamonds to collect, from the level asset.
    int TotalCollect() const { return totalCollect_; }
    // The asset of the level chosen last; null before LoadLevel or when it had none.
    const std::shared_ptr<LevelScriptable>& levelAsset() const { return levelAsset_; }

private:
    void EnterMap(bool& tellAds);
    void EnterPrepareGame();
    void EnterGameOver();
    void EnterWin();
    void EnterWaitForPopup();
    void EnterTutorial();

    bool PrepareLevel();
    void InitLevel();
    void ApplyPreGameBoosts();
    void RateCheck();
    void ReturnToMap(std::string_view why);
    void HandleKeys();

    engine::GameObject* LevelRoot() const;
    // Activates `path` under the scene object `root` (found among active objects); says once
    // per path when the scene has no such object.
    void ActivateUnder(std::string_view root, std::string_view path);
    // Same, under the level interface.
    void ActivateInLevel(std::string_view path);
    void ReportMissing(std::string_view root, std::string_view path);

    bool DiamondInFlight() const { return diamondsInFlight > 0; }
    engine::Routine ResolveChain();
    // A chain of kStripedChain or more leaves a striped item where the finger was, or where
    // the last plain item of the chain was when the finger ended on a special item.
    void GiveStripedReward(const std::vector<engine::Ref<IDestroyableComponent>>& chain);
    void ShowPraiseWord(int combo);
    void FindPraiseWords();
    void UpdateBar();
    // Plays the sound at `index` of one of the sound player's lists; a list too short says
    // so once in the log.
    void PlayFromList(const std::vector<std::shared_ptr<engine::AudioClip>>& list, size_t index,
                      std::string_view listName);
    // Where the moves widget sits, in the world; the camera's centre without one.
    engine::Vector2 MovesWidgetWorldPosition() const;
    engine::Routine LaunchBonusFlowers();
    void LaunchBonusFlower(engine::Ref<IColorableComponent> goal);
    engine::Routine SetOffStripedItems();
    void SaveProgress();
    engine::Routine TimeCountdown();
    engine::Routine Regenerate();
    engine::Routine EndOfLevelBonus();

    GameState status_ = GameState::Map;
    int totalCollect_ = 0;
    std::shared_ptr<GameSettingsScriptable> settings_;
    std::shared_ptr<LevelScriptable> levelAsset_;
    engine::Coroutine timer_;
    std::set<std::string, std::less<>> reportedMissing_;
    // Bonus flowers launched and not yet finished.
    int flowersFlying_ = 0;
};

// True for a level scene's name ("level12"), which is how the controller tells the scenes apart.
bool IsLevelSceneName(std::string_view sceneName);

}  // namespace game

REFLECT(game::LevelManager, FailedCost, ExtraFailedMoves, FacebookEnable, PlayFab, ExtraFailedSecs, bombTimer,
        NumIngredients, Level, checkAds, currentLevel, limitType, Limit, moveID, colorLimit, target, star1, star2,
        star3, starsTargetCount, showPopupScores, scoreForItem, gratzWords)
