/*
 * Runs a level from scene load to win or loss. SetGameStatus stores a state and runs its entry
 * action, which may itself set the next state, so a level scene passes from Awake through Map into
 * PrepareGame within one call. A released chain is resolved by a coroutine that hits the items,
 * adds to the class-wide Score, waits until nothing falls and raises OnNextMove; CheckWin listens
 * to that and leads to the end bonus, the failure panel or further play. The end bonus turns
 * leftover moves into explosions, saves the result and enters Win. Timed steps are coroutines, so
 * status_, Limit and the chain fields can change between their waits.
 */
#include "game/core/level_manager.h"

#include <algorithm>
#include <string>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/camera.h"
#include "engine/serial/reflect.h"
#include "engine/serial/field_io.h"
#include "engine/services/analytics.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/boost_type.h"
#include "game/core/canvas_position.h"
#include "game/core/init_script.h"
#include "game/core/moves.h"
#include "game/core/music_base.h"
#include "game/core/progress_bar_script.h"
#include "game/core/social_placeholders.h"
#include "game/core/sound_base.h"
#include "game/core/star_thresholds.h"
#include "game/core/stored_settings.h"
#include "game/items/component_by_name.h"
#include "game/items/i_colorable_component.h"
#include "game/items/i_destroyable_component.h"
#include "game/items/i_highlightable_component.h"
#include "game/items/item.h"
#include "game/items/item_physics_manger.h"
#include "game/items/generator_items.h"
#include "game/items/item_sound.h"
#include "game/items/object_pooler.h"
#include "game/items/physics_optimizer.h"
#include "game/items/wait_while_fall.h"
#include "game/playfield/camera_2d_follow.h"
#include "game/playfield/game_layers.h"
#include "game/playfield/level_settings.h"
#include "game/selection/selection_manager.h"
#include "game/selection/tips_manager.h"
#include "game/selection/touch_blocker.h"
#include "game/specials/flower_fly.h"
#include "game/specials/multicolor.h"
#include "game/specials/spiral_bomb.h"
#include "game/specials/striped.h"
#include "game/specials/touch_counter.h"

namespace game {
namespace {

constexpr std::string_view kCanvasGlobal = "CanvasGlobal";
constexpr std::string_view kLevelUI = "LevelUI";
// Compared for equality, whereas a level scene is recognised by a substring of its name.
constexpr std::string_view kMapScene = "map";
constexpr const char* kScorePool = "score";
constexpr const char* kFlowerPool = "flower";
constexpr int kMaxBonusFlowers = 5;
// The praise words under the level interface's canvas, for chains of 6, 9 and 12 or more.
constexpr const char* kPraiseWords[] = {"Good", "Great", "Excellent"};

std::string ActiveSceneName() { return engine::SceneManager::GetActiveScene().name(); }

}  // namespace

// A case-sensitive substring test: "level12" passes, "map" and "Level1" do not. A name that passes
// but yields no number gets as far as PrepareLevel, which sends the game back to the map.
bool IsLevelSceneName(std::string_view sceneName) { return sceneName.find("level") != std::string_view::npos; }

// --- creation ---------------------------------------------------------------------------------

void LevelManager::Awake() {
    if (THIS && THIS.get() != this) {
        // The scene brought a second controller: the first one keeps the level, and this one's
        // object goes at the end of the frame.
        engine::Destroy(gameObject());
        return;
    }
    // Both references are set before SetGameStatus below, because that call prepares the whole
    // level and raises OnEnterGame, whose listeners may reach for the controller through them.
    THIS = this;
    Instance = this;
    settings_ = LoadGameSettings();
    // Runs before the level is prepared. Without a settings asset the fields keep the values they
    // already have, and RateCheck treats the missing ShowRateEvery as 0.
    if (settings_) engine::CopyFieldsByName(*settings_, *this);
    // In a level scene this goes straight on to PrepareGame and prepares the level now.
    SetGameStatus(GameState::Map);
}

void LevelManager::Start() {
    // A refused second controller lives until the end of the frame, so the identity test from
    // Awake is repeated here; otherwise it would add its own helper components.
    if (THIS.get() != this) return;
    if (MusicBase::Instance) MusicBase::Instance->EnsurePlaying();
    const std::string scene = ActiveSceneName();
    if (scene == kMapScene) LevelsMap = engine::Runtime::Get().Find("LevelsMap");
    if (IsLevelSceneName(scene)) {
        // Preparation in Awake may have worked on a level interface that was still switched off;
        // LevelRoot finds it in that state too.
        if (engine::GameObject* level = LevelRoot()) level->SetActive(true);
        touchBlocker = gameObject()->AddComponent<TouchBlocker>();
        tipsManager = gameObject()->AddComponent<TipsManager>();
        // A negative count is taken as 0, since converting it to size_t would ask for an enormous
        // vector.
        ingrCountTarget.assign(static_cast<size_t>(NumIngredients < 0 ? 0 : NumIngredients), 0);
        // Makes the pool hold a score pop-up before the first chain needs one.
        if (ObjectPooler::Instance)
            if (PooledObject popup = ObjectPooler::Instance->GetPooledObject(kScorePool, false))
                popup->SetActive(false);
        gameObject()->AddComponent<PhysicsOptimizer>();
    }
    // Overrides whatever the settings asset copied into this field during Awake.
    FacebookEnable = false;
    DisableSocialPlaceholders();
    gameObject()->AddComponent<SelectionManager>();
}

// OnNextMove is class-wide and outlives this controller, so the subscription is held just while
// the controller is enabled and OnDisable takes it back.
void LevelManager::OnEnable() { OnNextMove.Add(this, &LevelManager::CheckWin); }

void LevelManager::OnDisable() { OnNextMove.Remove(this, &LevelManager::CheckWin); }

void LevelManager::OnDestroy() {
    // Each reference is cleared only if it points here: a refused second controller being
    // destroyed must not unregister the first.
    if (THIS.get() == this) THIS.Reset();
    if (Instance.get() == this) Instance.Reset();
}

// --- the state machine --------------------------------------------------------------------------

void LevelManager::SetGameStatus(GameState state) {
    // Stored before the entry action runs, so when that action sets another state, the newer one
    // is what remains in status_ afterwards.
    status_ = state;
    engine::Log::Debug("{}", engine::EnumName(state));
    checkAds = true;
    // Whether this entry reports itself to the ads layer. A local, not checkAds: an entry made
    // from inside this one (Map going on to PrepareGame) sets checkAds again and reports
    // itself, and this entry must not report that state a second time.
    bool tellAds = true;

    switch (state) {
        case GameState::Map:
            EnterMap(tellAds);
            break;
        case GameState::PrepareGame:
            EnterPrepareGame();
            break;
        case GameState::Playing:
            engine::Time::SetTimeScale(1.0f);
            break;
        case GameState::Pause:
            engine::Time::SetTimeScale(0.0f);
            break;
        case GameState::GameOver:
            EnterGameOver();
            break;
        case GameState::PreWinAnimations:
            if (MusicBase::Instance) MusicBase::Instance->Stop();
            // Each entry into this state starts another bonus routine, which ends by entering Win.
            // CheckWin ignores PreWinAnimations, so a move or a diamond that finishes meanwhile
            // does not start a second one.
            StartCoroutine(EndOfLevelBonus());
            break;
        case GameState::Win:
            EnterWin();
            break;
        case GameState::WaitForPopup:
            EnterWaitForPopup();
            break;
        case GameState::Tutorial:
            EnterTutorial();
            break;
        case GameState::PreFailed:
            ActivateInLevel("Canvas/PreFailed");
            break;
        // A state without an entry action, such as RegenLevel, is still stored and still reported
        // to the ads layer below.
        default:
            break;
    }

    // Passes this call's own state rather than status_, which a nested call may have moved on.
    // Tutorial in a level without one, for example, reports Playing from the inner call and then
    // Tutorial from this one.
    if (tellAds && InitScript::Instance) InitScript::Instance->CheckAdsEvents(state);
}

// OnMapState needs both the scene "map" and a kOpenLevelTest value below 1. A level scene goes to
// PrepareGame instead, clears tellAds so that the outer SetGameStatus stays silent, and leaves
// before RateCheck. In the remaining cases just RateCheck runs.
void LevelManager::EnterMap(bool& tellAds) {
    const std::string scene = ActiveSceneName();
    if (engine::PlayerPrefs::GetInt(prefs::kOpenLevelTest, 0) < 1 && scene == kMapScene) {
        OnMapState.Invoke();
    } else if (IsLevelSceneName(scene)) {
        checkAds = false;
        tellAds = false;
        SetGameStatus(GameState::PrepareGame);
        return;
    }
    RateCheck();
}

void LevelManager::RateCheck() {
    const int won = passLevelCounter;
    const int every = settings_ ? settings_->ShowRateEvery : 0;
    // With ShowRateEvery at 3 the popup is offered at 3, 6 and 9 wins. Zero wins must be excluded
    // explicitly because 0 % 3 is 0 as well, and an interval of 0 or less leaves here before it
    // can become a divisor.
    if (won <= 0 || every <= 0 || won % every != 0) return;
    if (prefs::ReadSwitch(prefs::kRated) != 0 || prefs::ReadSwitch(prefs::kNeverShowRate) != 0) return;
    if (InitScript::Instance) InitScript::Instance->ShowRate();
}

// Runs twice on the way from the map into a level. In the map scene it loads the level's scene and
// stops; the controller of that scene comes back here through Awake and does the actual
// preparation.
void LevelManager::EnterPrepareGame() {
    const std::string scene = ActiveSceneName();
    if (!IsLevelSceneName(scene)) {
        ActivateUnder(kCanvasGlobal, "Loading");
        engine::Analytics::Get().StandardEvent("screen_level_" + std::to_string(currentLevel), "");
        // The chosen level travels in the scene's name: the next controller reads the number back
        // from it in PrepareLevel, not from this object.
        engine::SceneManager::LoadScene(LevelSceneName(currentLevel));
        return;
    }
    // A pause (time scale 0) left over from the level before must not freeze this one.
    engine::Time::SetTimeScale(1.0f);
    // On failure PrepareLevel has already asked for the map scene, so the boosts must not be spent
    // and OnEnterGame must not be raised.
    if (!PrepareLevel()) return;
    InitLevel();
    engine::Analytics::Get().StandardEvent("menu", "play_" + scene);
    OnEnterGame.Invoke();
}

// Clears the results of the previous play, finds the star widgets and loads the level named by the
// scene. Score needs the reset most: it is static, so it would carry over from one level scene to
// the next.
bool LevelManager::PrepareLevel() {
    Score = 0;
    counters = PlayCounters{};
    moveID = 0;
    stars = 0;
    selectedColor = -1;
    // A level restarted in place starts counting its diamonds again.
    TargetDiamonds = 0;
    diamondsInFlight = 0;

    // Through the level interface's root: it may still be inactive (Start activates it).
    if (engine::GameObject* ui = LevelRoot()) {
        engine::Ref<engine::GameObject>* widgets[] = {&star1Anim, &star2Anim, &star3Anim};
        const char* paths[] = {"Canvas/Panel/Panel/Stars/Star1/Star1Anim", "Canvas/Panel/Panel/Stars/Star2/Star2Anim",
                               "Canvas/Panel/Panel/Stars/Star3/Star3Anim"};
        // The widgets start switched off because CheckStars lights them as the score grows. A path
        // that is not found leaves a null reference, which CheckStars skips.
        for (int i = 0; i < 3; ++i) {
            engine::Transform* found = ui->transform()->Find(paths[i]);
            *widgets[i] = found ? found->gameObject() : nullptr;
            if (found) found->gameObject()->SetActive(false);
        }
    }

    const std::string scene = ActiveSceneName();
    const std::optional<int> number = LevelNumberFromSceneName(scene);
    if (!number) {
        ReturnToMap(fmt::format("the scene name '{}' holds no level number", scene));
        return false;
    }
    // LoadLevel stores the number in currentLevel even when it fails, and turns 0 into 1, so the
    // message below names the level that was really looked for.
    if (!LoadLevel(*number)) {
        ReturnToMap(
            fmt::format("level {} has no level data ('{}')", currentLevel, LevelAssetPath(currentLevel, scene)));
        return false;
    }
    return true;
}

void LevelManager::ReturnToMap(std::string_view why) {
    engine::Log::Error("{}: back to the map", why);
    engine::SceneManager::LoadScene(std::string(kMapScene));
}

void LevelManager::InitLevel() {
    bombTimers.clear();
    RestartTimer();
    for (const auto& widget : listIngredientsGUIObjects)
        if (widget) engine::Destroy(widget.get());
    listIngredientsGUIObjects.clear();
    // Copies the goal that CheckWinLose compares with TargetDiamonds. It needs the target and the
    // asset LoadLevel has just set, so InitLevel has to follow PrepareLevel.
    if (target == Target::DIAMONDS && levelAsset_) totalCollect_ = levelAsset_->Collect;
    ApplyPreGameBoosts();
}

void LevelManager::ApplyPreGameBoosts() {
    for (BoostType boost : SaveBoost::boostType) {
        const char* special = boost == BoostType::Flower       ? "flower_item"
                              : boost == BoostType::Multicolor ? "multicolor"
                              : boost == BoostType::Spiral     ? "spiral_bomb"
                                                               : nullptr;
        // A boost of another type changes no item here and is not spent, although the final clear
        // still removes it from the list.
        if (!special) continue;
        if (InitScript::Instance) InitScript::Instance->SpendBoost(boost);
        // Three different items of the field (fewer when fewer exist) become the boost's item.
        std::vector<Item*> items = engine::FindObjectsOfType<Item>();
        // Erasing each pick keeps one boost from drawing the same item twice. With two items on
        // the field the loop ends after two picks instead of three.
        for (int picked = 0; picked < 3 && !items.empty(); ++picked) {
            const int index = engine::Random::Range(0, static_cast<int>(items.size()));
            Item* chosen = items[static_cast<size_t>(index)];
            items.erase(items.begin() + index);
            chosen->ChangeType(special);
        }
    }
    // The list is class-wide, so without this the next preparation would spend and apply the same
    // boosts again.
    SaveBoost::boostType.clear();
}

bool LevelManager::LoadLevel(int num) {
    if (num == 0) num = 1;
    currentLevel = num;
    const std::string scene = ActiveSceneName();
    // In a level scene num sets currentLevel and the name used for the star thresholds, while the
    // asset is whatever the scene's outline already holds.
    if (IsLevelSceneName(scene)) {
        // The outline registered and loaded its asset before this controller was created.
        levelAsset_ = LevelSettings::THIS ? LevelSettings::THIS->LevelScriptable : nullptr;
    } else {
        engine::Analytics::Get().StandardEvent("open_level", std::to_string(num));
        levelAsset_ = LoadLevelAsset(num, scene);
    }
    if (!levelAsset_) return false;
    // Every level loaded here collects diamonds against a move budget, whatever target and
    // limitType held before.
    target = Target::DIAMONDS;
    limitType = LIMIT::MOVES;
    Limit = levelAsset_->Moves;
    colorLimit = levelAsset_->ColorLimit;
    const StarThresholds thresholds = ReadStarThresholds(*levelAsset_, LevelSceneName(num));
    star1 = thresholds.star1;
    star2 = thresholds.star2;
    star3 = thresholds.star3;
    return true;
}

void LevelManager::EnterGameOver() {
    // A life is paid for here, on losing. StartLevel merely checks that one is left, and PreFailed
    // costs none by itself.
    if (InitScript::Instance) InitScript::Instance->SpendLife(1);
    if (MusicBase::Instance) MusicBase::Instance->Stop();
    if (SoundBase::Instance) PlayFromList(SoundBase::Instance->gameOver, 0, "gameOver");
    ActivateUnder(kCanvasGlobal, "MenuFailed");
    engine::Analytics::Get().StandardEvent("level_end", "Lose " + ActiveSceneName());
    OnLose.Invoke();
}

void LevelManager::EnterWin() {
    // RateCheck reads this count on a later entry into the map. Stars and score are not stored
    // here: EndOfLevelBonus saves them just before it enters Win, so setting Win directly would
    // record nothing.
    ++passLevelCounter;
    OnMenuComplete.Invoke();
    ActivateUnder(kCanvasGlobal, "MenuComplete");
    engine::Analytics::Get().StandardEvent("level_up", "Complete " + ActiveSceneName());
    OnWin.Invoke();
}

void LevelManager::EnterWaitForPopup() {
    ActivateInLevel("Canvas/PrePlay");
    OnLevelLoaded.Invoke();
    if (ObjectPooler::Instance)
        if (PooledObject popup = ObjectPooler::Instance->GetPooledObject(kScorePool)) popup->SetActive(false);
}

void LevelManager::EnterTutorial() {
    // A missing asset or a Tutorial value below 1 goes straight on to Playing. Otherwise the state
    // stays Tutorial once the panel is shown, until some other component sets the next one.
    if (!levelAsset_ || levelAsset_->Tutorial < 1) {
        SetGameStatus(GameState::Playing);
        return;
    }
    engine::GameObject* canvas = engine::Runtime::Get().Find(kCanvasGlobal);
    engine::Transform* panel = canvas ? canvas->transform()->Find("Tutorial") : nullptr;
    if (!panel) {
        // Without a tutorial panel nothing would ever close it and start play.
        ReportMissing(kCanvasGlobal, "Tutorial");
        SetGameStatus(GameState::Playing);
        return;
    }
    panel->gameObject()->SetActive(true);
}

// --- level selection ------------------------------------------------------------------------------

void LevelManager::MenuPlayEvent() { OnMenuPlay.Invoke(); }

void LevelManager::StartLevel(int num) {
    // Without an InitScript there is no life count to consult, and the level starts regardless.
    if (InitScript::Instance && InitScript::Instance->GetLife() < 1) {
        engine::Log::Info("no life left to play level {}", num);
        return;
    }
    MenuPlayEvent();
    // The result can be ignored: currentLevel is set even when no asset is found, PrepareGame
    // needs nothing more to load the scene, and PrepareLevel checks for the asset again there.
    // OnMenuPlay listeners have already run by now, so they still saw the previous currentLevel.
    LoadLevel(num);
    SetGameStatus(GameState::PrepareGame);
}

// --- moves ---------------------------------------------------------------------------------------

void LevelManager::ReleaseChain(std::vector<engine::Ref<IDestroyableComponent>> chain) {
    // The chain has to be stored before FindMatches, because ResolveChain takes it from
    // destroyAnyway rather than as an argument. The lock set next is cleared by that same routine.
    destroyAnyway = std::move(chain);
    chainInputBlocked = true;
    FindMatches();
    // The resolution waits before it touches the chain, so the budget shown never lags behind.
    Limit -= 1;
    moveID += 1;
}

void LevelManager::FindMatches() { StartCoroutine(ResolveChain()); }

engine::Routine LevelManager::ResolveChain() {
    // A selection made once input is unblocked sets a last dragged item of its own, which
    // this resolution must not take away at its end.
    const engine::Ref<IColorableComponent> dragged = lastDraggedItem;
    co_await engine::WaitForSeconds{0.1f};
    combinedItems.clear();
    // A copy: the routine waits between items, and the list is the controller's.
    const std::vector<engine::Ref<IDestroyableComponent>> chain = destroyAnyway;
    const int combo = static_cast<int>(chain.size());
    // The reward comes before the first hit, while the chain's items are still on the field to be
    // changed.
    if (combo >= TouchCounter::kOneLine) GiveStripedReward(chain);

    int sum = 0;
    engine::Vector2 lastPosition;
    for (const auto& entry : chain) {
        co_await engine::WaitForSeconds{0.03f};
        IDestroyableComponent* item = entry.get();
        // The waits leave time for an item to vanish before its turn, for instance through a
        // special item set off earlier in the chain. Such an entry adds nothing to sum but still
        // counts in combo.
        if (!item) continue;
        const engine::Vector3 own = item->transform()->position();
        lastPosition = {own.x, own.y};
        // Position and score are read before Hit, which may take the item off the field.
        sum += item->score;
        engine::Vector2 at = lastPosition;
        if (IColorableComponent* finger = lastDraggedItem.get()) {
            const engine::Vector3 p = finger->transform()->position();
            at = {p.x, p.y};
        }
        item->Hit(at, true, true);
    }
    // The chain's length multiplies its total: 4 items worth 10 each give 4 * 40 = 160, and 8 such
    // items give 8 * 80 = 640. Score is raised before PopupScore, which reads it for the bar and
    // the stars.
    const int scored = combo * sum;
    Score += scored;
    PopupScore(scored, lastPosition);
    destroyAnyway.clear();
    // The level may have been decided during the waits above, for example by a diamond that
    // landed, and then no praise word is shown over the ending.
    if (status_ == GameState::Playing) ShowPraiseWord(combo);
    startPosFlowers.clear();

    co_await engine::WaitForEndOfFrame{};
    // Input opens before the field has settled, so another chain can be released while this
    // routine still waits below. Two resolutions can therefore overlap at their ends.
    chainInputBlocked = false;
    if (touchBlocker) touchBlocker->SetBlocked(false);
    co_await engine::WaitForSeconds{0.8f};
    co_await WaitWhileFall();
    if (lastDraggedItem == dragged) lastDraggedItem.Reset();
    // Raised last, so CheckWin sees the final score, the diamonds collected so far and a field at
    // rest.
    OnNextMove.Invoke();
}

namespace {

// A special item the chain takes along goes off as the chain is destroyed; turning it into
// the reward would swallow it unexploded.
bool IsSpecialItem(const engine::GameObject& object) {
    return object.GetComponent<Striped>() || object.GetComponent<Multicolor>() || object.GetComponent<SpiralBomb>();
}

}  // namespace

void LevelManager::GiveStripedReward(const std::vector<engine::Ref<IDestroyableComponent>>& chain) {
    // With no finger item recorded, the last surviving chain entry becomes lastDraggedItem. That
    // also affects ResolveChain, which passes this item's position to each Hit.
    if (!lastDraggedItem) {
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            if (!*it) continue;
            lastDraggedItem = (*it)->GetComponent<IColorableComponent>();
            break;
        }
    }
    IColorableComponent* finger = lastDraggedItem.get();
    // A special item is passed over for the reward, but lastDraggedItem keeps pointing at it, so
    // the hits still use the finger's position.
    if (finger && IsSpecialItem(*finger->gameObject())) finger = nullptr;
    // The finger's item, or else the last plain item dragged.
    for (auto it = chain.rbegin(); !finger && it != chain.rend(); ++it)
        if (*it && !IsSpecialItem(*(*it)->gameObject())) finger = (*it)->GetComponent<IColorableComponent>();
    // A chain made up entirely of special items ends here without a reward.
    if (!finger) return;
    if (auto* item = finger->GetComponent<Item>()) item->ChangeType(kStripedTag, TouchCounter::type);
}

void LevelManager::ShowPraiseWord(int combo) {
    size_t word = 0;
    if (combo >= TouchCounter::kEightDirections)
        word = 3;
    else if (combo >= TouchCounter::kFourDirections)
        word = 2;
    else if (combo >= TouchCounter::kOneLine)
        word = 1;
    if (word == 0) return;
    if (gratzWords.empty()) FindPraiseWords();
    // A list authored in the scene may be shorter than three or have empty slots. The word number
    // is one-based: a chain of 10 gives 2, which is gratzWords[1].
    if (word > gratzWords.size() || !gratzWords[word - 1]) return;
    gratzWords[word - 1]->SetActive(true);
}

void LevelManager::FindPraiseWords() {
    engine::Transform* canvas = Canvas();
    for (const char* name : kPraiseWords) {
        engine::Transform* word = canvas ? canvas->Find(name) : nullptr;
        if (!word) ReportMissing(kLevelUI, std::string("Canvas/") + name);
        // A missing word still takes a slot, as null. That keeps the three indices aligned with
        // the chain lengths and leaves the list non-empty, so the search is not repeated.
        gratzWords.emplace_back(word ? word->gameObject() : nullptr);
    }
}

// --- score, bar and stars --------------------------------------------------------------------------

void LevelManager::PopupScore(int value, engine::Vector2 pos) {
    // The bar and the stars are brought up to date before the early returns below, so they follow
    // Score even when no pop-up is shown.
    UpdateBar();
    CheckStars();
    if (!showPopupScores || !ObjectPooler::Instance) return;
    engine::Transform* canvas = Canvas();
    if (!canvas) return;
    PooledObject popup = ObjectPooler::Instance->GetPooledObject(kScorePool);
    if (!popup) return;
    if (auto* text = popup->GetComponentInChildren<engine::Text>(true)) text->text = std::to_string(value);
    // The parent comes before the position, because the position computed below is local to the
    // canvas.
    popup->transform()->SetParent(canvas, false);
    const auto* canvasComponent = canvas->gameObject()->GetComponent<engine::Canvas>();
    if (const engine::Camera* camera = engine::Camera::main(); camera && canvasComponent) {
        const engine::Vector2 at = WorldToCanvasPosition(pos, *canvasComponent, *camera);
        popup->transform()->SetLocalPosition({at.x, at.y, 0.0f});
    }
    // Set on each use, since a pooled pop-up may come back with a scale left by its previous use
    // or by its new parent.
    popup->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
}

void LevelManager::UpdateBar() {
    if (!ProgressBarScript::Instance) return;
    ProgressBarScript::Instance->UpdateDisplay(ScoreBarFill(Score, star3));
}

void LevelManager::CheckStars() {
    // The three tests run in order, so one large chain can pass several thresholds at once. With
    // thresholds 100, 200 and 300 and a Score of 250, stars goes from 0 to 1 to 2 and the first
    // two widgets light up.
    if (Score >= star1 && stars < 1) stars = 1;
    if (Score >= star2 && stars < 2) stars = 2;
    if (Score >= star3 && stars < 3) stars = 3;
    if (Score >= star1 && star1Anim) star1Anim->SetActive(true);
    if (Score >= star2 && star2Anim) star2Anim->SetActive(true);
    if (Score >= star3 && star3Anim) star3Anim->SetActive(true);
}

// Finds the threshold through the reflected fields: a starsTargetCount with the value 2 looks for
// an int field named "star2". The names star1 to star3 must therefore stay as they are and stay in
// the REFLECT list of the header, or the result is 0. The const_cast serves Locate; the field is
// only read.
int LevelManager::GetScoresOfTargetStars() const {
    // Looked up by name, as the widget asks for "star" + the threshold's number.
    const std::string name = "star" + std::to_string(static_cast<int>(starsTargetCount));
    for (const engine::FieldInfo& field : engine::TypeOf<LevelManager>().fields)
        if (field.name == name && field.valueType == typeid(int))
            return *static_cast<const int*>(field.Locate(const_cast<LevelManager*>(this)));
    return 0;
}

void LevelManager::CheckWin() {
    // Once the level is decided the state is PreWinAnimations or PreFailed, so a check arriving
    // late from another chain or a diamond's flight changes nothing.
    if (status_ == GameState::Playing || status_ == GameState::WaitBeforeWin) CheckWinLose();
}

void LevelManager::CheckWinLose() {
    // With 5 to collect and 4 collected, 5 - 4 = 1 and a diamond is missing. Collecting more than
    // needed makes the difference negative, which counts as complete.
    const bool diamondsMissing = target == Target::DIAMONDS && TotalCollect() - TargetDiamonds >= 1;
    if (Limit > 0) {
        if (target == Target::DIAMONDS && !diamondsMissing) SetGameStatus(GameState::PreWinAnimations);
        return;
    }
    // Brings a budget that fell below zero back to zero before the level is decided.
    Limit = 0;
    if (!diamondsMissing) {
        SetGameStatus(GameState::PreWinAnimations);
        return;
    }
    // With a diamond still flying the state is left alone, and the check made when its flight ends
    // decides the level.
    if (!DiamondInFlight()) SetGameStatus(GameState::PreFailed);
}

std::vector<IColorableComponent*> LevelManager::GetItemsAround(engine::Vector2 pos, float r) const {
    std::vector<IColorableComponent*> out;
    const int mask = 1 << GameLayers::kItem;
    // The query reports colliders, not objects, so an item with two colliders in the circle
    // appears twice in the result. The pointers are plain ones, meant for use before the items can
    // be destroyed.
    for (engine::Collider2D* collider : engine::Physics2D::OverlapCircleAll(pos, r, mask))
        if (auto* colour = collider->GetComponent<IColorableComponent>()) out.push_back(colour);
    return out;
}

void LevelManager::RestartTimer() {
    if (limitType != LIMIT::TIME) return;
    // The old countdown has to stop first, or two of them would each take one off Limit every
    // second.
    if (timer_) StopCoroutine(timer_);
    timer_ = StartCoroutine(TimeCountdown());
}

// Keeps ticking through states other than Playing without spending time, so the countdown resumes
// by itself after a pause or a regeneration. It ends when Limit reaches 0 or the state is Map or
// GameOver, and then needs RestartTimer to run again.
engine::Routine LevelManager::TimeCountdown() {
    do {
        co_await engine::WaitForSeconds{1.0f};
        // A tick only spends time; running out ends the countdown without deciding the level.
        if (status_ == GameState::Playing && THIS && THIS->limitType == LIMIT::TIME) Limit -= 1;
    } while (status_ != GameState::Map && Limit > 0 && status_ != GameState::GameOver);
}

void LevelManager::NoMatches() { StartCoroutine(Regenerate()); }

engine::Routine LevelManager::Regenerate() {
    // A second request during a regeneration finds RegenLevel and leaves, so two never overlap.
    // CheckWin ignores that state too, which keeps the level undecided while the colours change.
    if (status_ != GameState::Playing) co_return;
    SetGameStatus(GameState::RegenLevel);
    ++counters.regenerations;
    if (SoundBase::Instance) SoundBase::Instance->PlaySound(SoundBase::Instance->noMatch);
    // A new colour for every item, drawn while the state is RegenLevel (one colour fewer). The
    // colours change at once, with no shuffle animation. A multicolour item has no colour to
    // change: given one, it would chain with that colour only.
    for (Item* item : engine::FindObjectsOfType<Item>()) {
        if (CarriesComponentNamed(*item->gameObject(), IDestroyableComponent::kMulticolorType)) continue;
        if (auto* colour = item->GetComponent<IColorableComponent>()) colour->OnAnimChangeColor();
    }
    ActivateUnder("LevelUI/Canvas", "NoMoreMatches");
    co_await engine::WaitForSeconds{1.0f};
    SetGameStatus(GameState::Playing);
}

engine::Routine LevelManager::EndOfLevelBonus() {
    if (prefs::ReadSwitch(prefs::kMusic) == 1 && SoundBase::Instance)
        PlayFromList(SoundBase::Instance->complete, 1, "complete");
    ActivateUnder("LevelUI/Canvas", "PreCompleteBanner");
    co_await engine::WaitForSeconds{3.0f};
    // The banner is looked up again after the wait instead of keeping a pointer to it across three
    // seconds.
    if (engine::Transform* canvas = Canvas())
        if (engine::Transform* banner = canvas->Find("PreCompleteBanner")) banner->gameObject()->SetActive(false);
    co_await engine::WaitForSeconds{1.0f};

    co_await LaunchBonusFlowers();
    // Drops the moves beyond the flower limit: of 12 moves left, 5 became flowers, and the
    // remaining 7 are discarded here.
    Limit = 0;
    // An item turns striped when its flower arrives, so setting off the striped items earlier
    // would miss those still waiting for one.
    co_await engine::WaitUntil{[this] { return flowersFlying_ <= 0; }};
    co_await engine::WaitForSeconds{0.5f};
    co_await SetOffStripedItems();

    // Saved after the explosions, because they still add to Score and can raise stars, and before
    // Win, so its listeners find the new record stored.
    SaveProgress();
    if (LevelsMap) {
        LevelsMap->SetActive(false);
        LevelsMap->SetActive(true);
    }
    SetGameStatus(GameState::Win);
}

// The number launched is the smallest of the moves left, kMaxBonusFlowers and the visible items:
// 12 moves with 3 visible items send 3 flowers. Without a following camera there are no visible
// items and none fly.
engine::Routine LevelManager::LaunchBonusFlowers() {
    // Each move left (five at most) sends a flower from the moves widget to a visible item,
    // which turns striped when it arrives.
    const int count = std::clamp(Limit, 0, kMaxBonusFlowers);
    std::vector<IColorableComponent*> visible;
    if (auto* camera = engine::FindObjectOfType<Camera2DFollow>()) visible = camera->GetVisibleItems();
    // Kept as Refs, because half a second passes between launches and a picked item may be gone by
    // its turn.
    std::vector<engine::Ref<IColorableComponent>> picked;
    for (int i = 0; i < count && !visible.empty(); ++i) {
        const size_t index = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(visible.size())));
        picked.emplace_back(visible[index]);
        visible.erase(visible.begin() + static_cast<std::ptrdiff_t>(index));
    }
    flowersFlying_ = 0;
    for (const engine::Ref<IColorableComponent>& item : picked) {
        LaunchBonusFlower(item);
        Limit = std::max(Limit - 1, 0);
        co_await engine::WaitForSeconds{0.5f};
    }
}

void LevelManager::LaunchBonusFlower(engine::Ref<IColorableComponent> goal) {
    PooledObject flower = ObjectPooler::Instance ? ObjectPooler::Instance->GetPooledObject(kFlowerPool) : PooledObject{};
    auto* fly = flower ? flower->GetComponent<FlowerFly>() : nullptr;
    // Leaves before the count is raised. A flower counted but never launched would keep
    // EndOfLevelBonus waiting on flowersFlying_ without end.
    if (!goal || !fly) return;
    ++flowersFlying_;
    fly->OnFlightEnded([this] { --flowersFlying_; });
    fly->targetTransform = goal->transform();
    // Counted as arrived however its flight ends: at the item, or with the item already gone.
    fly->Launch(MovesWidgetWorldPosition(), [goal] {
        if (IColorableComponent* colour = goal.get(); colour && colour->gameObject()->activeInHierarchy())
            if (auto* item = colour->GetComponent<Item>()) item->ChangeType(kStripedTag, Item::ResolveStripedSubtype(-1));
    });
}

engine::Routine LevelManager::SetOffStripedItems() {
    // The list is taken once: striped items these explosions make are not visited.
    std::vector<engine::Ref<Striped>> striped;
    for (Striped* item : engine::FindObjectsOfType<Striped>()) striped.emplace_back(item);
    for (const engine::Ref<Striped>& entry : striped) {
        Striped* item = entry.get();
        // The blast of one striped item can reach others in the list during the waits, so each is
        // tested again at its turn; otherwise an item already destroyed would be hit and scored a
        // second time.
        if (!item || !item->gameObject()->activeInHierarchy() || item->destroyed) continue;
        auto* destroyable = item->GetComponent<IDestroyableComponent>();
        auto* own = item->GetComponent<Item>();
        if (!destroyable || destroyable->destroyed || (own && own->destroying)) continue;
        const engine::Vector3 p = item->transform()->position();
        destroyable->Hit({p.x, p.y}, true, true);
        // Bonus points carry no chain multiplier. They are added before PopupScore, which shows
        // the value but does not add it.
        Score += destroyable->score;
        // The bonus counts toward the stars like any other points.
        PopupScore(destroyable->score, {p.x, p.y});
        co_await engine::WaitForSeconds{0.5f};
    }
}

// Stars and score are compared separately, so the stored pair can stem from two different plays: a
// record of 3 stars and 500 points followed by a play with 2 stars and 700 points becomes 3 stars
// and 700.
void LevelManager::SaveProgress() {
    const int level = currentLevel;
    if (stars > prefs::ReadLevelStars(level)) engine::PlayerPrefs::SetInt(prefs::LevelStarsKey(level), stars);
    if (Score > prefs::ReadLevelScore(level)) engine::PlayerPrefs::SetInt(prefs::LevelScoreKey(level), Score);
}

engine::Vector2 LevelManager::MovesWidgetWorldPosition() const {
    engine::Camera* camera = engine::Camera::main();
    if (auto* moves = engine::FindObjectOfType<Moves>(); moves && camera)
        if (auto* rect = moves->GetComponent<engine::RectTransform>()) return CanvasToWorldPosition(*rect, *camera);
    if (camera) {
        const engine::Vector3 p = camera->transform()->position();
        return {p.x, p.y};
    }
    return {};
}

void LevelManager::PlayFromList(const std::vector<std::shared_ptr<engine::AudioClip>>& list, size_t index,
                                std::string_view listName) {
    // The caller must have checked SoundBase::Instance, which is used here without a test.
    if (index < list.size()) {
        SoundBase::Instance->PlaySound(list[index]);
        return;
    }
    // The prefix keeps these entries apart from the "root/path" keys that ReportMissing stores in
    // the same set.
    const std::string key = "sound list " + std::string(listName);
    if (!reportedMissing_.insert(key).second) return;
    engine::Log::Warning("LevelManager: the sound list '{}' has {} clips, so clip {} is not played", listName,
                         list.size(), index + 1);
}

// --- keys ----------------------------------------------------------------------------------------

void LevelManager::Update() {
    if (THIS.get() != this || !IsLevelSceneName(ActiveSceneName())) return;
    HandleKeys();
}

void LevelManager::HandleKeys() {
    using engine::Input;
    using engine::KeyCode;
    if (engine::Application::state().debugKeys) {
        if (status_ == GameState::Playing) {
            if (Input::GetKeyDown(KeyCode::Space)) NoMatches();
            if (Input::GetKeyDown(KeyCode::W)) {
                // Adding star1 to the score guarantees the first star before the ending starts, so
                // the skipped level is saved as a real win.
                Score += star1;
                UpdateBar();
                CheckStars();
                SetGameStatus(GameState::PreWinAnimations);
            }
            // Leaves one move: the next chain takes Limit to 0, and CheckWinLose then decides the
            // level.
            if (Input::GetKeyDown(KeyCode::L)) Limit = 1;
        }
        if (Input::GetKeyDown(KeyCode::R)) engine::SceneManager::LoadScene(ActiveSceneName());
    }
    if (Input::GetKeyUp(KeyCode::Escape)) {
        // Showing the menu does not change the state or the time scale here; that happens when
        // something enters Pause.
        if (status_ == GameState::Playing)
            ActivateUnder(kCanvasGlobal, "MenuPause");
        else if (status_ == GameState::Map)
            engine::Application::Quit();
    }
}

// --- scene objects -------------------------------------------------------------------------------

engine::GameObject* LevelManager::LevelRoot() const {
    // Tries the authored reference, then an active object, then the scene's roots. The result is
    // not stored, so without an authored Level each call searches again, including the one
    // PopupScore makes through Canvas.
    if (Level) return Level.get();
    if (engine::GameObject* active = engine::Runtime::Get().Find(kLevelUI)) return active;
    // A scene may keep the level interface switched off until the level starts (Start
    // activates it), and the engine's Find sees only active objects: look among the scene's
    // roots, switched off or not.
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
        if (root->name() == kLevelUI && !root->markedForDestroy()) return root;
    return nullptr;
}

engine::Transform* LevelManager::Canvas() const {
    engine::GameObject* level = LevelRoot();
    return level ? level->transform()->Find("Canvas") : nullptr;
}

void LevelManager::ActivateUnder(std::string_view root, std::string_view path) {
    engine::GameObject* parent = engine::Runtime::Get().Find(root);
    engine::Transform* found = parent ? parent->transform()->Find(path) : nullptr;
    if (!found) {
        ReportMissing(root, path);
        return;
    }
    found->gameObject()->SetActive(true);
}

// Unlike ActivateUnder, this goes through LevelRoot and so reaches a panel while the interface is
// still switched off. The panel then becomes visible once its parents are active as well.
void LevelManager::ActivateInLevel(std::string_view path) {
    engine::GameObject* level = LevelRoot();
    engine::Transform* found = level ? level->transform()->Find(path) : nullptr;
    if (!found) {
        ReportMissing(level ? std::string_view(level->name()) : kLevelUI, path);
        return;
    }
    found->gameObject()->SetActive(true);
}

void LevelManager::ReportMissing(std::string_view root, std::string_view path) {
    std::string key = std::string(root) + "/" + std::string(path);
    // insert reports false for a key already present, which limits each missing object to one
    // warning. The set belongs to the controller, so the next scene's controller starts with an
    // empty one.
    if (!reportedMissing_.insert(key).second) return;
    engine::Log::Warning("LevelManager: scene '{}' has no '{}' under '{}'", ActiveSceneName(), path, root);
}

}  // namespace game
