#include "bench/special_sweep/sweep_run.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <set>
#include <utility>

#include "bench/support/alloc_counter.h"
#include "bench/support/cpu_clock.h"
#include "bench/support/headless_game.h"
#include "bench/support/world_recorder.h"
#include "bench/support/world_schedule.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "game/core/game_state.h"
#include "game/core/level_manager.h"
#include "game/items/i_colorable_component.h"
#include "game/items/i_destroyable_component.h"
#include "game/items/i_poolable_component.h"
#include "game/items/item.h"
#include "game/items/item_markers.h"
#include "game/items/item_physics_manger.h"
#include "game/items/item_type.h"
#include "game/items/object_pooler.h"
#include "game/playfield/camera_2d_follow.h"
#include "game/selection/selection_manager.h"

namespace special_sweep {
namespace {

using bench_support::HeadlessGame;

// A level whose opening takes longer than this never comes into play here.
constexpr int kMostOpeningFrames = 60 * 60;
// Ten seconds in play: the opening's falls are over and the field rests.
constexpr int kSettleFrames = 10 * 60;
constexpr int kSteadyFrames = 2 * 60;
// The specials made start in the frame after and bounce in; a second lets them land.
constexpr int kLandingFrames = 60;
constexpr int kColours = 8;
// A second with nothing leaving the field: the sweep is over.
constexpr int kQuietFrames = 60;

bool Playing() {
    const game::LevelManager* level = game::LevelManager::THIS.get();
    return level && level->gameStatus() == game::GameState::Playing;
}

game::Camera2DFollow* FindCamera() {
    if (engine::Camera* main = engine::Camera::main())
        if (auto* follower = main->GetComponent<game::Camera2DFollow>()) return follower;
    return engine::FindObjectOfType<game::Camera2DFollow>();
}

// The ordinary coloured items in view, top row first and left to right in a row, so the picks
// spread over the view the same way in every run.
std::vector<game::Item*> PlainItemsInView(game::Camera2DFollow& camera) {
    std::vector<game::Item*> items;
    for (game::IColorableComponent* colour : camera.GetVisibleItems()) {
        auto* item = colour->GetComponent<game::Item>();
        if (!item || colour->color < 0 || colour->GetComponent<game::ISpecial>()) continue;
        items.push_back(item);
    }
    std::stable_sort(items.begin(), items.end(), [](const game::Item* a, const game::Item* b) {
        const engine::Vector3 p = a->transform()->position(), q = b->transform()->position();
        return p.y != q.y ? p.y > q.y : p.x < q.x;
    });
    return items;
}

// The colour most of the plain items in view have: the one a player takes a multicolour into.
int CommonestColour(const std::vector<game::Item*>& items) {
    std::array<int, kColours> counts{};
    for (const game::Item* item : items) {
        const int c = item->color();
        if (c >= 0 && c < kColours) ++counts[static_cast<size_t>(c)];
    }
    return static_cast<int>(std::max_element(counts.begin(), counts.end()) - counts.begin());
}

// The multicolour item sweeps the colour the selection chained last.
void ChainColour(int colour) {
    game::SelectionManager* selection = nullptr;
    if (game::LevelManager* level = game::LevelManager::THIS.get()) selection = level->GetComponent<game::SelectionManager>();
    if (!selection) selection = engine::FindObjectOfType<game::SelectionManager>();
    if (selection) selection->selectedColor = colour;
}

// Turns kStripedItems + kMulticolourItems items spread over the view into specials, the
// multicolour one in the middle of them, as the bonus flowers turn items striped. Returns
// their destroyable parts.
std::vector<engine::Ref<game::IDestroyableComponent>> MakeSpecials(const std::vector<game::Item*>& inView,
                                                                  SweepResult& result) {
    const int wanted = kStripedItems + kMulticolourItems;
    std::vector<engine::Ref<game::IDestroyableComponent>> made;
    int nextCode = 0;
    for (int k = 0; k < wanted; ++k) {
        game::Item* item = inView[static_cast<size_t>(k) * inView.size() / static_cast<size_t>(wanted)];
        const bool multicolour = k == wanted / 2;
        const game::PooledObject special = multicolour ? item->ChangeType(game::kMulticolorTag)
                                                       : item->ChangeType(game::kStripedTag, nextCode);
        if (!special) continue;
        if (multicolour) {
            ++result.multicolour;
        } else {
            ++result.striped;
            nextCode = (nextCode + 1) % 4;
        }
        if (auto* destroyable = special->GetComponent<game::IDestroyableComponent>()) made.emplace_back(destroyable);
    }
    return made;
}

// Sets every special off in one go, each as LevelManager::SetOffStripedItems sets off one.
void SetOff(const std::vector<engine::Ref<game::IDestroyableComponent>>& specials) {
    for (const engine::Ref<game::IDestroyableComponent>& entry : specials) {
        game::IDestroyableComponent* destroyable = entry.get();
        if (!destroyable || destroyable->destroyed || !destroyable->gameObject()->activeInHierarchy()) continue;
        const engine::Vector3 p = destroyable->transform()->position();
        destroyable->Hit({p.x, p.y}, true, true);
        game::LevelManager::Score += destroyable->score;
        if (game::LevelManager* level = game::LevelManager::THIS.get()) level->PopupScore(destroyable->score, {p.x, p.y});
    }
}

// The object pool's copies by tag.
std::map<std::string, int> PoolCopies() {
    std::map<std::string, int> copies;
    if (game::ObjectPooler* pool = game::ObjectPooler::Instance.get())
        for (const engine::Ref<engine::GameObject>& copy : pool->pooledObjects)
            if (const engine::GameObject* object = copy.get()) ++copies[object->tag()];
    return copies;
}

// Every item on the field with the pool life it is in.
std::set<std::pair<const void*, uint32_t>> FieldNow() {
    std::set<std::pair<const void*, uint32_t>> field;
    for (const game::ItemPhysicsManger* item : engine::FindObjectsOfType<game::ItemPhysicsManger>()) {
        const auto* poolable = item->GetComponent<game::IPoolableComponent>();
        field.emplace(item, poolable ? poolable->generation() : 0u);
    }
    return field;
}

int StillThere(const std::set<std::pair<const void*, uint32_t>>& before) {
    const auto now = FieldNow();
    return static_cast<int>(std::count_if(before.begin(), before.end(), [&](const auto& one) { return now.count(one); }));
}

// One frame timed, with its heap allocations; `lead` runs first inside the timing.
template <typename Lead>
void TimedFrame(HeadlessGame& game, std::vector<double>& seconds, std::vector<size_t>& allocations, Lead lead) {
    const size_t allocationsBefore = bench_support::AllocationCount();
    const double start = bench_support::ThreadCpuSeconds();
    lead();
    game.Frame();
    seconds.push_back(bench_support::ThreadCpuSeconds() - start);
    allocations.push_back(bench_support::AllocationCount() - allocationsBefore);
}

bool ComeIntoPlayAndSettle(HeadlessGame& game, int level) {
    int inPlay = 0;
    for (int f = 0; f < kMostOpeningFrames + kSettleFrames && inPlay < kSettleFrames; ++f) {
        game.Frame();
        if (Playing()) ++inPlay;
    }
    if (inPlay < kSettleFrames) std::fprintf(stderr, "level %d did not come into play\n", level);
    return inPlay == kSettleFrames;
}

// Wins the level and makes the specials in view, as the bonus does, and lets them land. False
// (and a line on stderr) when the view holds too few items or the pool cannot give them all.
bool PrepareBonus(HeadlessGame& game, const SweepOptions& options, SweepResult& result,
                  std::vector<engine::Ref<game::IDestroyableComponent>>& specials) {
    // Won: the level goes where the bonus runs. Its own bonus starts with it, and holds its
    // banner for seconds before it touches the field, after this sweep is over.
    if (game::LevelManager* level = game::LevelManager::THIS.get()) level->SetGameStatus(game::GameState::PreWinAnimations);
    game::Camera2DFollow* camera = FindCamera();
    const std::vector<game::Item*> inView = camera ? PlainItemsInView(*camera) : std::vector<game::Item*>{};
    result.visibleItems = static_cast<int>(inView.size());
    if (result.visibleItems < 2 * (kStripedItems + kMulticolourItems)) {
        std::fprintf(stderr, "level %d shows %d plain items: too few for the specials\n", options.level,
                     result.visibleItems);
        return false;
    }
    specials = MakeSpecials(inView, result);
    if (result.striped != kStripedItems || result.multicolour != kMulticolourItems) {
        std::fprintf(stderr, "level %d: the pool gave %d striped and %d multicolour items\n", options.level,
                     result.striped, result.multicolour);
        return false;
    }
    for (int f = 0; f < kLandingFrames; ++f) game.Frame();
    result.sweptColour = CommonestColour(PlainItemsInView(*camera));
    ChainColour(result.sweptColour);
    return true;
}

// What a sweep run until the field is gone looks at after each frame.
struct AfterFrame {
    int steps = 0;  // world steps taken (when recorded)
    int still = 0;  // items of the field at the hits still on it
    unsigned long long digest = 0;
    std::map<std::string, int> pool;
};

void NotePoolGrowth(const std::map<std::string, int>& before, const std::map<std::string, int>& after,
                    SweepResult& result) {
    for (const auto& [tag, count] : after) {
        const auto known = before.find(tag);
        const int grown = count - (known == before.end() ? 0 : known->second);
        if (grown > 0) result.poolGrowth[tag] = grown;
    }
}

// The hits and the sweep's frames.
bool Sweep(HeadlessGame& game, const SweepOptions& options, SweepResult& result,
           const std::vector<engine::Ref<game::IDestroyableComponent>>& specials) {
    const auto fieldAtHits = FieldNow();
    const std::map<std::string, int> poolAtHits = PoolCopies();
    const bool untilGone = options.sweepFrames <= 0;
    const int frames = untilGone ? kMostSweepFrames : options.sweepFrames;
    std::vector<AfterFrame> seen;
    int lastDeparture = 0;
    if (options.record) result.sweepFirstStep = options.record->steps;
    if (options.onSweep) options.onSweep(true);
    for (int f = 0; f < frames; ++f) {
        TimedFrame(game, result.sweepSeconds, result.sweepAllocations, [&] {
            if (f == 0) SetOff(specials);
        });
        if (options.onSweep && f + 1 == options.profiledFrames) options.onSweep(false);
        if (!untilGone) continue;
        seen.push_back({options.record ? options.record->steps : 0, StillThere(fieldAtHits), HeadlessGame::PlayDigest(),
                        PoolCopies()});
        if (f == 0 || seen[static_cast<size_t>(f)].still < seen[static_cast<size_t>(f) - 1].still) lastDeparture = f;
        if (f - lastDeparture >= kQuietFrames) break;
    }
    if (options.onSweep && (options.profiledFrames <= 0 || options.profiledFrames > frames)) options.onSweep(false);
    if (!untilGone) {
        result.itemsSwept = static_cast<int>(fieldAtHits.size()) - StillThere(fieldAtHits);
        if (options.record) result.sweepEndStep = options.record->steps;
        result.digest = HeadlessGame::PlayDigest();
        NotePoolGrowth(poolAtHits, PoolCopies(), result);
        return true;
    }
    if (static_cast<int>(seen.size()) - 1 - lastDeparture < kQuietFrames) {
        std::fprintf(stderr, "level %d: the sweep still cleared items %d frames after the hits\n", options.level,
                     lastDeparture);
        return false;
    }
    const AfterFrame& last = seen[static_cast<size_t>(lastDeparture)];
    result.sweepSeconds.resize(static_cast<size_t>(lastDeparture) + 1);
    result.sweepAllocations.resize(static_cast<size_t>(lastDeparture) + 1);
    result.itemsSwept = static_cast<int>(fieldAtHits.size()) - last.still;
    result.sweepEndStep = last.steps;
    result.digest = last.digest;
    NotePoolGrowth(poolAtHits, last.pool, result);
    return true;
}

}  // namespace

bool PlaySweep(HeadlessGame& game, const SweepOptions& options, SweepResult& result) {
    result = {};
    if (!game.LoadLevel(options.level, options.seed)) return false;
    game.SetDrawing(false);
    std::optional<bench_support::WorldRecorder> recorder;
    if (options.record) recorder.emplace(*options.record);
    if (!ComeIntoPlayAndSettle(game, options.level)) return false;
    result.itemsInPlay = HeadlessGame::ItemCount();

    if (options.record) result.steadyFirstStep = options.record->steps;
    for (int f = 0; f < kSteadyFrames; ++f) TimedFrame(game, result.steadySeconds, result.steadyAllocations, [] {});
    if (options.record) result.steadyEndStep = options.record->steps;

    std::vector<engine::Ref<game::IDestroyableComponent>> specials;
    return PrepareBonus(game, options, result, specials) && Sweep(game, options, result, specials);
}

}  // namespace special_sweep
