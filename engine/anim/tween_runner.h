#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/tween.h"
#include "engine/core/ref.h"

namespace engine {

// Owns every tween and sequence and plays them in the animation step. Engine-internal: game
// code uses Tween, Sequence and the DO... shortcuts.
//
// A tween is rendered from its time alone (`Render(slot, elapsed)`), so a sequence can put its
// parts at any time, forwards or backwards, and a long frame lands where it should. Slots are
// reused with a new generation, which is what makes stale handles harmless; a slot released
// while callbacks run is only freed once they have returned, so no callback is destroyed
// while it runs.
class TweenRunner {
public:
    struct Item {
        float at = 0.0f;
        uint32_t slot = 0;  // a nested tween, or 0 for a callback
        uint32_t generation = 0;
        std::function<void()> callback;
    };

    struct Node {
        uint32_t generation = 0;
        bool alive = false;
        bool sequence = false;
        bool endedComplete = false;  // released after completing (for IsComplete on the old handle)
        uint32_t parent = 0;

        bool hasTarget = false;
        Ref<Object> target;

        float delay = 0.0f;
        float duration = 0.0f;  // one loop
        int loops = 1;          // -1: forever
        LoopType loopType = LoopType::Restart;
        Ease ease = Ease::Unset;
        float overshoot = kDefaultOvershoot;
        float period = 0.0f;
        std::shared_ptr<AnimationCurve> curve;
        bool unscaled = false;
        bool relative = false;
        bool from = false;
        bool paused = false;

        int channels = 0;
        float start[4] = {};
        float end[4] = {};
        float change[4] = {};
        bool shortestAngle = false;  // channel 0 is an angle in degrees, turned the short way
        std::function<void(float*)> get;
        std::function<void(const float*)> set;

        float elapsed = 0.0f;  // including the delay
        bool started = false;
        bool completed = false;
        int completedLoops = 0;

        std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

        // sequences
        std::vector<Item> items;  // by time, stable
        float lastAt = 0.0f;      // where Join puts the next part
        float lastLocal = -1.0f;  // sequence time rendered last (-1: before the start of a loop)
        int lastLoop = 0;
    };

    static TweenRunner& Get();

    // A new tween (or sequence) slot; its handle is {slot, node.generation}.
    uint32_t Create(bool sequence);
    Node* Find(uint32_t slot, uint32_t generation);
    const Node* Find(uint32_t slot, uint32_t generation) const;
    Node* Find(const Tween& tween) { return Find(tween.slot_, tween.generation_); }
    const Node* Slot(uint32_t slot) const { return slot < nodes_.size() ? &nodes_[slot] : nullptr; }

    void Update(float scaledDelta, float unscaledDelta);
    // Drops every tween without a callback (Runtime::Reset).
    void Clear();

    void Kill(uint32_t slot, bool complete);
    void Complete(uint32_t slot);
    int KillTarget(const Object* target, bool complete);
    int KillAll(bool complete);
    bool IsTweening(const Object* target) const;
    int PlayingCount() const;

    // Moves a tween into a sequence at a time; false when it cannot go there.
    bool Adopt(uint32_t sequence, uint32_t child, float at);
    void AddCallback(uint32_t sequence, float at, std::function<void()> callback);
    // Moves every part of a sequence later by `by` seconds.
    void Shift(uint32_t sequence, float by);

    static float LoopsDuration(const Node& n);  // all loops, no delay; infinity when endless

private:
    TweenRunner() = default;

    void Render(uint32_t slot, float elapsed);
    void RenderSequence(uint32_t slot, int loop, float local);
    // Renders a sequence's parts from its last rendered time to `to`, in time order.
    void SequenceSpan(uint32_t slot, float to, bool callbacks);
    void SequenceStep(uint32_t slot, float to, bool callbacks);
    void Capture(Node& n);
    void Apply(Node& n, int loop, float u);
    void Release(uint32_t slot, bool silent);
    void FreeNow(uint32_t slot);
    void Call(std::function<void()>& callback);
    void FlushFrees();
    bool TargetLost(const Node& n) const { return n.hasTarget && !n.target; }

    struct Busy;

    struct Active {
        uint32_t slot;
        uint32_t generation;
    };

    std::deque<Node> nodes_{1};  // deque: a reference to a node survives new tweens made in callbacks
    std::vector<uint32_t> free_;
    std::vector<uint32_t> pendingFree_;
    std::vector<Active> active_;  // top-level tweens in creation order
    int depth_ = 0;               // > 0 while tween code or callbacks run
};

}  // namespace engine
