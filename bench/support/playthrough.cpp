#include "bench/support/playthrough.h"

#include <chrono>
#include <cstdint>
#include <optional>

#include "bench/support/alloc_counter.h"
#include "bench/support/cpu_clock.h"
#include "bench/support/world_recorder.h"
#include "bench/support/world_schedule.h"
#include "engine/core/runtime.h"
#include "engine/input/input_system.h"
#include "game/bot/bot_player.h"
#include "game/bot/bot_policy.h"
#include "game/core/game_state.h"
#include "game/core/level_manager.h"
#include "game/items/i_poolable_component.h"
#include "game/items/item_physics_manger.h"

namespace bench_support {
namespace {

using Clock = std::chrono::steady_clock;
using EventType = engine::PlatformEvent::Type;

double SecondsBetween(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// The game's playtesting bot, choosing the best chain it sees (the greedy policy).
class BotMovePlayer final : public MovePlayer {
public:
    explicit BotMovePlayer(unsigned long long seed) : bot_(game::BotPolicy::Greedy, seed) {}
    void Poll(double frameStart, std::vector<engine::PlatformEvent>& out) override { bot_.Poll(frameStart, out); }
    int chainsPlayed() const override { return bot_.chainsPlayed(); }

private:
    game::BotPlayer bot_;
};

const game::LevelManager* Level() { return game::LevelManager::THIS.get(); }
int MovesCounted() { return Level() ? Level()->moveID : 0; }
bool Playing() { return Level() && Level()->gameStatus() == game::GameState::Playing; }

// Stands between the frame and the player: keeps what the player's Poll cost (so the game's
// own share of the frame can be told apart), whether it is touching the field, and holds it
// back for a while before each move when it is to think.
class Seat final : public engine::EventSource {
public:
    Seat(MovePlayer& player, int thinkFrames) : player_(player), thinkFrames_(thinkFrames) {}

    void Poll(double frameStart, std::vector<engine::PlatformEvent>& out) override {
        sentThisFrame_ = false;
        if (held_ && !touching()) return;
        if (thinking_ > 0) {
            --thinking_;
            return;
        }
        // The player's allocations are not the game's: not traced either.
        const AllocationHook hook = CurrentAllocationHook();
        SetAllocationHook(nullptr);
        const size_t allocationsBefore = AllocationCount();
        const size_t eventsBefore = out.size();
        const Clock::time_point start = Clock::now();
        player_.Poll(frameStart, out);
        seconds += SecondsBetween(start, Clock::now());
        allocations += AllocationCount() - allocationsBefore;
        SetAllocationHook(hook);
        for (size_t e = eventsBefore; e < out.size(); ++e) {
            sentThisFrame_ = true;
            if (out[e].type == EventType::MouseDown || out[e].type == EventType::TouchDown) pressed_ = true;
            if (out[e].type == EventType::MouseUp || out[e].type == EventType::TouchUp) pressed_ = false;
        }
    }
    // A thinking player waits for a move to play out before it looks for the next one (held),
    // and then looks at the field for its think frames.
    bool thinks() const { return thinkFrames_ > 0; }
    void Hold(bool held) { held_ = held; }
    void Think() { thinking_ = thinkFrames_; }
    bool touching() const { return sentThisFrame_ || pressed_; }

    double seconds = 0.0;
    size_t allocations = 0;

private:
    MovePlayer& player_;
    int thinkFrames_;
    int thinking_ = 0;
    bool sentThisFrame_ = false;
    bool pressed_ = false;  // the mouse is down
    bool held_ = false;
};

// Which frames belong to a chain's resolution: from the one its move is counted in to the one
// the level raises OnNextMove in. A chain may be released while the one before still
// resolves: each raise ends the oldest.
class ResolutionWatch {
public:
    ResolutionWatch() {
        listener_ = game::LevelManager::OnNextMove.AddListener([this] {
            resolvedThisFrame_ = true;
            if (pending_ > 0) --pending_;
        });
    }
    ~ResolutionWatch() { game::LevelManager::OnNextMove.RemoveListener(listener_); }
    ResolutionWatch(const ResolutionWatch&) = delete;
    ResolutionWatch& operator=(const ResolutionWatch&) = delete;

    void BeforeFrame() {
        resolvedThisFrame_ = false;
        movesBefore_ = MovesCounted();
        playingBefore_ = Playing();
    }
    bool resolvingBefore() const { return resolvingBefore_; }
    bool playingBefore() const { return playingBefore_; }
    // Notes the frame just run; whether it was part of a resolution.
    bool AfterFrame() {
        const int released = MovesCounted() - movesBefore_;
        // A raise in this frame has already been taken off; a release counts from its frame.
        if (released > 0) pending_ += released;
        const bool part = resolvingBefore_ || released > 0 || resolvedThisFrame_;
        resolvingBefore_ = pending_ > 0;
        return part;
    }
    bool resolvedThisFrame() const { return resolvedThisFrame_; }

private:
    int listener_ = 0;
    int movesBefore_ = 0;
    int pending_ = 0;  // chains released and not yet resolved
    bool playingBefore_ = false;
    bool resolvingBefore_ = false;
    bool resolvedThisFrame_ = false;
};

// Which items are on the field, folded into one number: the same items give the same one,
// and an item handed out again by the pool counts as another.
unsigned long long ItemsOnField() {
    // Looking is not the game's doing: not traced.
    const AllocationHook hook = CurrentAllocationHook();
    SetAllocationHook(nullptr);
    unsigned long long key = 0;
    for (const game::ItemPhysicsManger* item : engine::FindObjectsOfType<game::ItemPhysicsManger>()) {
        const game::IPoolableComponent* poolable = item->iPoolable.get();
        const unsigned long long one = reinterpret_cast<uintptr_t>(item) * 31u + (poolable ? poolable->generation() : 0u);
        key += one * 0x9E3779B97F4A7C15ull + 1;
    }
    SetAllocationHook(hook);
    return key;
}

}  // namespace

std::unique_ptr<MovePlayer> MakeMovePlayer(unsigned long long seed) { return std::make_unique<BotMovePlayer>(seed); }

bool Play(HeadlessGame& game, const PlayOptions& options, PlayResult& result) {
    result = {};
    if (!game.LoadLevel(options.level, options.seed)) return false;
    game.SetDrawing(options.drawing);
    std::optional<WorldRecorder> recorder;
    if (options.record) recorder.emplace(*options.record);
    std::unique_ptr<MovePlayer> player = MakeMovePlayer(options.seed);
    Seat seat(*player, options.thinkFrames);
    engine::InputSystem::AddSource(&seat);
    ResolutionWatch resolution;
    game::LevelOutcomeWatcher outcome;
    bool wasPlaying = false;
    unsigned long long items = options.watchItems ? ItemsOnField() : 0;
    bool joinedLastFrame = false;
    double windowStart = 0.0, windowPlayerStart = 0.0;
    const double cpuStart = ThreadCpuSeconds();
    while (result.frames < options.frameCap) {
        if (result.frames == options.windowFirst) {
            windowPlayerStart = seat.seconds;
            windowStart = ThreadCpuSeconds();
        }
        FrameNote note;
        note.firstStep = options.record ? options.record->steps : 0;
        const double playerSecondsBefore = seat.seconds;
        const size_t playerAllocationsBefore = seat.allocations;
        resolution.BeforeFrame();
        if (options.beforeFrame) {
            FrameNote expected;
            expected.inPlay = resolution.playingBefore();
            expected.resolving = resolution.resolvingBefore();
            expected.touching = seat.touching();
            options.beforeFrame(expected);
        }
        const size_t allocations = AllocationCount();
        const Clock::time_point start = Clock::now();
        game.Frame();
        note.seconds = SecondsBetween(start, Clock::now());
        note.allocations = AllocationCount() - allocations;
        note.resolving = resolution.AfterFrame();
        note.inPlay = resolution.playingBefore() && Playing();
        note.touching = seat.touching();
        if (options.watchItems) {
            // An item that joined starts (its components' Start) in the frame after.
            const unsigned long long now = ItemsOnField();
            note.refilling = now != items || joinedLastFrame;
            joinedLastFrame = now != items;
            items = now;
        }
        if (options.afterFrame) options.afterFrame(note);
        note.playerSeconds = seat.seconds - playerSecondsBefore;
        note.playerAllocations = seat.allocations - playerAllocationsBefore;
        note.steps = options.record ? options.record->steps - note.firstStep : 0;
        // A thinking player looks before its first move and once the moves played have
        // played out.
        if (seat.thinks()) {
            seat.Hold(resolution.resolvingBefore());
            if ((Playing() && !wasPlaying) || (resolution.resolvedThisFrame() && !resolution.resolvingBefore()))
                seat.Think();
        }
        wasPlaying = Playing();
        result.seconds += note.seconds;
        if (result.frames == options.windowLast) {
            result.windowCpuSeconds = ThreadCpuSeconds() - windowStart;
            result.windowPlayerSeconds = seat.seconds - windowPlayerStart;
        }
        ++result.frames;
        if (options.notes) result.notes.push_back(note);
        outcome.Observe();
        if (outcome.ended()) break;
    }
    result.cpuSeconds = ThreadCpuSeconds() - cpuStart;
    engine::InputSystem::RemoveSource(&seat);
    result.chains = player->chainsPlayed();
    result.outcome = outcome.outcome();
    result.digest = HeadlessGame::PlayDigest();
    result.playerSeconds = seat.seconds;
    result.steps = options.record ? options.record->steps : 0;
    return true;
}

}  // namespace bench_support
