/*
 * Owns the tween nodes and moves them in one step per frame. Update gives each unpaused top-level
 * node its new time; Render turns that into a loop and a position, then writes a value through
 * Apply or goes through RenderSequence, which renders the parts by calling Render again. User
 * callbacks can kill or make tweens in between, so nodes are checked by slot and generation after
 * them, and released slots are reset only when the outermost Busy ends.
 */
#include "engine/anim/tween_runner.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/mathf.h"
#include "engine/core/runtime.h"

namespace engine {
namespace {

constexpr float kForever = std::numeric_limits<float>::infinity();
// A long frame over a tiny looping tween, or a sequence of zero-length loops, must not spin.
constexpr int kMaxStepCallbacks = 64;

}  // namespace

// Marks tween code as running, so slots released meanwhile are freed only after it returns.
struct TweenRunner::Busy {
    explicit Busy(TweenRunner& r) : runner(r) { ++runner.depth_; }
    ~Busy() {
        // The count must fall first: FlushFrees returns while it is above 0, so with nested scopes
        // only the outermost one frees slots.
        --runner.depth_;
        runner.FlushFrees();
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;
    TweenRunner& runner;
};

TweenRunner& TweenRunner::Get() {
    // Never destroyed, like the runtime it plays in.
    static TweenRunner* runner = new TweenRunner();
    return *runner;
}

// The delay is not counted: 3 loops of 0.5 s give 1.5. Endless tweens give infinity, which no
// finite position reaches.
float TweenRunner::LoopsDuration(const Node& n) {
    if (n.loops < 0) return kForever;
    return n.duration * static_cast<float>(n.loops);
}

uint32_t TweenRunner::Create(bool sequence) {
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(nodes_.size());
        nodes_.emplace_back();
    }
    Node& n = nodes_[slot];
    const uint32_t generation = n.generation + 1;
    n = Node{};
    n.generation = generation;
    n.alive = true;
    n.sequence = sequence;
    active_.push_back({slot, generation});
    return slot;
}

TweenRunner::Node* TweenRunner::Find(uint32_t slot, uint32_t generation) {
    if (slot == 0 || slot >= nodes_.size()) return nullptr;
    Node& n = nodes_[slot];
    return n.alive && n.generation == generation ? &n : nullptr;
}

const TweenRunner::Node* TweenRunner::Find(uint32_t slot, uint32_t generation) const {
    return const_cast<TweenRunner*>(this)->Find(slot, generation);
}

void TweenRunner::Call(std::function<void()>& callback) {
    if (!callback) return;
    // The callback lives inside a node. Busy keeps that node from being reset, and the running
    // function destroyed, if the callback kills its own tween.
    Busy busy(*this);
    Runtime::SafeCall(nullptr, "a tween callback", [&] { callback(); });
}

void TweenRunner::FlushFrees() {
    if (depth_ > 0) return;
    while (!pendingFree_.empty()) {
        const uint32_t slot = pendingFree_.back();
        pendingFree_.pop_back();
        FreeNow(slot);
    }
}

void TweenRunner::FreeNow(uint32_t slot) {
    Node& n = nodes_[slot];
    const uint32_t generation = n.generation;
    const bool endedComplete = n.endedComplete;
    n = Node{};  // lets go of captured callbacks and getters
    // These two survive the reset so that Tween::IsComplete can still answer for the last handle
    // until the slot is reused.
    n.generation = generation;
    n.endedComplete = endedComplete;
    free_.push_back(slot);
}

void TweenRunner::Release(uint32_t slot, bool silent) {
    Node& n = nodes_[slot];
    if (!n.alive) return;
    Busy busy(*this);
    // The node is dead and one generation on before OnKill runs, so the callback sees a dead
    // handle and a Kill from inside it does nothing.
    n.alive = false;
    n.endedComplete = n.completed;
    ++n.generation;
    // Children are released silently, so their own OnKill does not run when the sequence goes.
    for (const Item& item : n.items)
        if (item.slot && Find(item.slot, item.generation)) Release(item.slot, true);
    if (!silent && n.onKill) Runtime::SafeCall(nullptr, "a tween's OnKill", [&] { n.onKill(); });
    pendingFree_.push_back(slot);
}

// --- values -----------------------------------------------------------------------------------

void TweenRunner::Capture(Node& n) {
    if (!n.from && n.get) {
        float current[4] = {};
        n.get(current);
        for (int c = 0; c < n.channels; ++c) {
            n.start[c] = current[c];
            if (n.relative) n.end[c] += current[c];
        }
    }
    for (int c = 0; c < n.channels; ++c) n.change[c] = n.end[c] - n.start[c];
    if (n.shortestAngle && n.channels > 0) n.change[0] = Mathf::DeltaAngle(n.start[0], n.end[0]);
}

void TweenRunner::Apply(Node& n, int loop, float u) {
    if (!n.set) return;
    const float eased = n.curve ? EvaluateEase(*n.curve, u) : EvaluateEase(n.ease, u, n.overshoot, n.period);
    const float offset = n.loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.0f;
    float value[4] = {};
    // An incremental tween adds one whole change per finished loop: start 0, change 3, loop 2 and
    // an eased value of 0.5 give 3 * 2.5 = 7.5.
    for (int c = 0; c < n.channels; ++c) value[c] = n.start[c] + n.change[c] * (eased + offset);
    n.set(value);
}

// --- rendering --------------------------------------------------------------------------------

void TweenRunner::Render(uint32_t slot, float elapsed) {
    Node& n = nodes_[slot];
    const uint32_t generation = n.generation;
    auto gone = [&] { return !n.alive || n.generation != generation; };
    if (TargetLost(n)) {
        Release(slot, true);
        return;
    }
    Busy busy(*this);
    n.elapsed = elapsed;
    if (!n.started) {
        // Only the first start waits here; a started tween rewound into its delay goes on and gets
        // its start value back.
        if (elapsed < n.delay) return;
        n.started = true;
        if (!n.sequence) Capture(n);
        Call(n.onStart);
        if (gone()) return;
    }

    const float full = LoopsDuration(n);
    // With a delay of 1 and 3 loops of 2 s, elapsed 6 gives position 5, loop 2 and u 0.5. Position
    // 6 is handled apart as loop 2 with u 1; the division would give loop 3 and u 0.
    const float position = std::min(std::max(0.0f, elapsed - n.delay), full);
    int loop = 0;
    float u = 1.0f;
    if (n.duration <= 0.0f) {
        loop = n.loops > 0 ? n.loops - 1 : 0;
    } else if (position >= full) {
        loop = n.loops - 1;
    } else {
        loop = static_cast<int>(std::floor(position / n.duration));
        u = std::clamp((position - static_cast<float>(loop) * n.duration) / n.duration, 0.0f, 1.0f);
    }
    // Odd loops are mirrored, so two yoyo loops end with u 0 at the start value and three with u 1
    // at the end value.
    if (n.loopType == LoopType::Yoyo && loop % 2 == 1) u = 1.0f - u;

    if (n.sequence)
        RenderSequence(slot, loop, u * n.duration);
    else
        Apply(n, loop, u);
    if (gone()) return;
    Call(n.onUpdate);
    if (gone()) return;

    const bool complete = n.loops >= 0 && position >= full;
    const int loopsDone = complete ? n.loops : loop;
    if (n.completedLoops > loopsDone) n.completedLoops = loopsDone;  // rewound by a sequence
    // All finished loops are counted but at most 64 calls are made: 100 loops passed in one step
    // give 64 callbacks and a count of 100.
    for (int calls = 0; n.completedLoops < loopsDone; ++calls) {
        ++n.completedLoops;
        if (calls < kMaxStepCallbacks) Call(n.onStepComplete);
        if (gone()) return;
    }
    if (complete && !n.completed) {
        // Set before the call, so OnComplete already sees IsComplete as true. A rewind clears it,
        // and the next pass can complete again.
        n.completed = true;
        Call(n.onComplete);
    } else if (!complete) {
        n.completed = false;
    }
}

void TweenRunner::RenderSequence(uint32_t slot, int loop, float local) {
    Node& n = nodes_[slot];
    const uint32_t generation = n.generation;
    auto gone = [&] { return !n.alive || n.generation != generation; };
    if (loop < n.lastLoop) {
        // Rewound (an outer sequence restarting): back to the start without callbacks.
        SequenceSpan(slot, 0.0f, false);
        if (gone()) return;
        n.lastLoop = loop;
        // -1 lies before each item time, so callbacks placed at 0 pass the test for being later
        // than the last position.
        n.lastLocal = -1.0f;
    }
    // From loop 0 to loop 2 this finishes loop 0, rewinds, does the same for loop 1, and leaves
    // loop 2 to the last span. Yoyo skips the rewind, as its next loop starts where the last one
    // stopped.
    for (int passes = 0; n.lastLoop < loop && passes < kMaxStepCallbacks; ++passes) {
        // Finish the loop that was playing, then set up the next one.
        const bool wasBackwards = n.loopType == LoopType::Yoyo && n.lastLoop % 2 == 1;
        SequenceSpan(slot, wasBackwards ? 0.0f : n.duration, true);
        if (gone()) return;
        ++n.lastLoop;
        if (n.loopType != LoopType::Yoyo) {
            // Parts rewound latest first, so the earliest part's start value is what stays.
            SequenceSpan(slot, 0.0f, false);
            if (gone()) return;
            n.lastLocal = -1.0f;
        }
    }
    n.lastLoop = loop;
    SequenceSpan(slot, local, true);
}

void TweenRunner::SequenceSpan(uint32_t slot, float to, bool callbacks) {
    Node& n = nodes_[slot];
    const uint32_t generation = n.generation;
    const float from = n.lastLocal;
    // A long step is cut where parts start and end, so their callbacks come in time order
    // even when one frame covers several of them.
    std::vector<float> stops;
    // Going from 0.5 to 2.5 over a part that lasts from 1 to 2 gives the stops 1, 2 and 2.5. The
    // target is added last, so even a span of no length makes one step.
    for (const Item& item : n.items) {
        float points[2] = {item.at, item.at};
        if (const Node* child = item.slot ? Find(item.slot, item.generation) : nullptr)
            points[1] = item.at + child->delay + LoopsDuration(*child);
        for (float p : points)
            if (std::min(from, to) < p && p < std::max(from, to)) stops.push_back(p);
    }
    if (to >= from)
        std::sort(stops.begin(), stops.end());
    else
        std::sort(stops.begin(), stops.end(), std::greater<float>());
    stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
    stops.push_back(to);
    for (float stop : stops) {
        SequenceStep(slot, stop, callbacks);
        if (!n.alive || n.generation != generation) return;
    }
}

// Forward, callback items run if they lie after the old position and up to the new one; backward,
// from the new one up to but not including the old. A callback at a Yoyo turning point therefore
// runs once. The flag covers these items only; a part's own callbacks run from Render.
void TweenRunner::SequenceStep(uint32_t slot, float to, bool callbacks) {
    Node& n = nodes_[slot];
    const uint32_t generation = n.generation;
    const float from = n.lastLocal;
    auto gone = [&] { return !n.alive || n.generation != generation; };
    if (to >= from) {
        for (size_t i = 0; i < n.items.size(); ++i) {
            const Item item = n.items[i];
            if (item.at > to) break;
            if (!item.slot) {
                if (callbacks && item.at > from) {
                    std::function<void()> callback = item.callback;  // the list may change while it runs
                    Call(callback);
                }
            } else if (Node* child = Find(item.slot, item.generation)) {
                const float childEnd = child->delay + LoopsDuration(*child);
                const float at = std::min(to - item.at, childEnd);
                // A finished part is not rendered again; otherwise its setter and OnUpdate would
                // run in each later step.
                if (!(child->completed && at >= childEnd)) Render(item.slot, at);
            }
            if (gone()) return;
        }
    } else {
        for (size_t i = n.items.size(); i-- > 0;) {
            if (i >= n.items.size()) continue;
            const Item item = n.items[i];
            if (item.at > from) continue;
            if (!item.slot) {
                if (callbacks && item.at >= to && item.at < from) {
                    std::function<void()> callback = item.callback;
                    Call(callback);
                }
            } else if (Node* child = Find(item.slot, item.generation)) {
                const float at = std::max(to - item.at, 0.0f);
                // A part that never started has no captured value to go back to, and one already
                // at 0 needs no second write.
                if (child->started && !(child->elapsed <= 0.0f && at <= 0.0f)) Render(item.slot, at);
            }
            if (gone()) return;
        }
    }
    n.lastLocal = to;
}

// --- the step ---------------------------------------------------------------------------------

void TweenRunner::Update(float scaledDelta, float unscaledDelta) {
    Busy busy(*this);
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        const Active entry = active_[i];
        Node* n = Find(entry.slot, entry.generation);
        if (!n || n->parent) continue;
        if (TargetLost(*n)) {
            Release(entry.slot, true);
            continue;
        }
        if (n->paused) continue;
        Render(entry.slot, n->elapsed + (n->unscaled ? unscaledDelta : scaledDelta));
        n = Find(entry.slot, entry.generation);
        // Released only after Render, so OnComplete comes before OnKill.
        if (n && n->completed) Release(entry.slot, false);
    }
    std::erase_if(active_, [this](const Active& a) {
        const Node* n = Find(a.slot, a.generation);
        return !n || n->parent;
    });
}

void TweenRunner::Clear() {
    Busy busy(*this);
    // Drops all tweens, parts included, without running OnKill. Slots go through pendingFree_
    // because this may be called from inside a tween callback.
    for (uint32_t slot = 1; slot < nodes_.size(); ++slot)
        if (nodes_[slot].alive) {
            Node& n = nodes_[slot];
            n.alive = false;
            ++n.generation;
            pendingFree_.push_back(slot);
        }
    active_.clear();
}

void TweenRunner::Complete(uint32_t slot) {
    Node& n = nodes_[slot];
    if (!n.alive || n.loops < 0 || n.parent) return;
    const uint32_t generation = n.generation;
    // A delay of 1 and 3 loops of 2 s render at 7. Outstanding callbacks run on the way and may
    // kill the tween, hence the Find after it.
    Render(slot, n.delay + LoopsDuration(n));
    if (Find(slot, generation) && n.completed) Release(slot, false);
}

void TweenRunner::Kill(uint32_t slot, bool complete) {
    Node& n = nodes_[slot];
    if (!n.alive) return;
    const uint32_t generation = n.generation;
    if (complete && !n.parent) {
        Complete(slot);
        if (!Find(slot, generation)) return;
    }
    Release(slot, false);
}

int TweenRunner::KillTarget(const Object* target, bool complete) {
    if (!target) return 0;
    std::vector<Active> matches;
    // Scans the nodes, not active_, as parts of sequences are not kept there. Matches are
    // collected first and looked up again, since killing one can release others; those are not
    // counted.
    for (uint32_t slot = 1; slot < nodes_.size(); ++slot) {
        const Node& n = nodes_[slot];
        if (n.alive && n.hasTarget && n.target.get() == target) matches.push_back({slot, n.generation});
    }
    int killed = 0;
    for (const Active& m : matches)
        if (Find(m.slot, m.generation)) {
            Kill(m.slot, complete);
            ++killed;
        }
    return killed;
}

int TweenRunner::KillAll(bool complete) {
    std::vector<Active> all;
    for (const Active& a : active_)
        if (const Node* n = Find(a.slot, a.generation); n && !n->parent) all.push_back(a);
    int killed = 0;
    for (const Active& a : all)
        if (Find(a.slot, a.generation)) {
            Kill(a.slot, complete);
            ++killed;
        }
    return killed;
}

bool TweenRunner::IsTweening(const Object* target) const {
    if (!target) return false;
    for (uint32_t slot = 1; slot < nodes_.size(); ++slot) {
        const Node& n = nodes_[slot];
        if (n.alive && n.hasTarget && n.target.get() == target) return true;
    }
    return false;
}

int TweenRunner::PlayingCount() const {
    int count = 0;
    for (const Active& a : active_)
        if (const Node* n = Find(a.slot, a.generation); n && !n->parent && !n->paused) ++count;
    return count;
}

// --- sequences --------------------------------------------------------------------------------

bool TweenRunner::Adopt(uint32_t sequence, uint32_t child, float at) {
    if (sequence == child) return false;
    Node& s = nodes_[sequence];
    Node& c = nodes_[child];
    if (!s.alive || !c.alive || c.parent) {
        Log::Warning("a tween can join one sequence only, while it is alive");
        return false;
    }
    // Walks up the chain of parents; if the child were among them, rendering would go round
    // without end.
    for (uint32_t up = sequence; up; up = nodes_[up].parent)
        if (up == child) {
            Log::Warning("a sequence cannot contain itself");
            return false;
        }
    if (c.loops < 0) {
        Log::Warning("a tween that loops forever plays once inside a sequence");
        c.loops = 1;
    }
    // The sequence drives it from its own start: whatever it played on its own is forgotten.
    c.parent = sequence;
    c.elapsed = 0.0f;
    c.started = false;
    c.completed = false;
    c.completedLoops = 0;
    c.paused = false;
    Item item;
    item.at = std::max(0.0f, at);
    item.slot = child;
    item.generation = c.generation;
    auto pos =
        std::upper_bound(s.items.begin(), s.items.end(), item.at, [](float t, const Item& i) { return t < i.at; });
    s.items.insert(pos, std::move(item));
    // A part placed at 1 with a delay of 0.5 and one loop of 1 s moves an end of 2 to 2.5.
    // Changing the child's delay or loops afterwards does not move the end.
    s.duration = std::max(s.duration, std::max(0.0f, at) + c.delay + LoopsDuration(c));
    s.lastAt = std::max(0.0f, at);
    return true;
}

void TweenRunner::AddCallback(uint32_t sequence, float at, std::function<void()> callback) {
    Node& s = nodes_[sequence];
    if (!s.alive) return;
    Item item;
    item.at = std::max(0.0f, at);
    item.callback = std::move(callback);
    auto pos =
        std::upper_bound(s.items.begin(), s.items.end(), item.at, [](float t, const Item& i) { return t < i.at; });
    s.items.insert(pos, std::move(item));
    s.duration = std::max(s.duration, std::max(0.0f, at));
}

void TweenRunner::Shift(uint32_t sequence, float by) {
    Node& s = nodes_[sequence];
    if (!s.alive || by <= 0.0f) return;
    // Moving all times by the same amount keeps the list sorted, which SequenceStep and the
    // insertions rely on.
    for (Item& item : s.items) item.at += by;
    s.duration += by;
    s.lastAt += by;
}

}  // namespace engine
