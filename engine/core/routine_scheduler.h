#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/routine.h"
#include "engine/core/time.h"

namespace engine {

// Owns every running routine and resumes them at the frame's fixed points: after each physics
// step, in the routine step after Update, and at the end of the frame. A routine is identified
// by a slot with a generation, so stale handles and stale wait entries are ignored.
class RoutineScheduler {
public:
    static RoutineScheduler& Get() { return instance_; }

    Coroutine Start(Behaviour* owner, Routine routine);
    bool IsRunning(Coroutine c) const;
    void Stop(const Behaviour* owner, Coroutine c);
    void StopAll(const Behaviour* owner);
    void DestroyAll();

    // Frame steps.
    void ResumeAfterFixedStep();
    void ResumeRoutineStep();
    void ResumeEndOfFrame();

    int liveCount() const { return live_; }

    // --- used by the promise ---
    Routine::promise_type::SuspendAwaiter Suspend(uint32_t slot, Routine::WaitKind kind, double until,
                                                  bool (*ready)(void*), void* context);
    Routine::promise_type::SuspendAwaiter SuspendNextFrame(uint32_t index) {
        Slot& s = slots_[index];
        if (!s.killed) {
            s.kind = Routine::WaitKind::NextFrame;
            s.frame = Time::state().frameCount;
            frameWaits_.push_back({index, s.generation});
        }
        return {false};
    }
    Routine::promise_type::SuspendAwaiter AwaitChild(uint32_t slot, Routine child);
    Routine::promise_type::SuspendAwaiter AwaitRunning(uint32_t slot, Coroutine running);
    std::coroutine_handle<> OnFinished(uint32_t slot);
    void OnException(uint32_t slot);

private:
    // Hot state, read for every waiting routine every frame: kept small so the routine step
    // stays in cache after the Update phase has walked every behaviour.
    struct Slot {
        Routine::Handle handle;
        uint32_t generation = 1;
        int frame = 0;
        Routine::WaitKind kind = Routine::WaitKind::None;
        bool killed = false;
        bool finished = false;
    };
    // Cold state: ownership, nesting and the data of the rarer waits.
    struct SlotInfo {
        Behaviour* owner = nullptr;
        uint32_t parent = 0;
        uint32_t parentGeneration = 0;
        double until = 0;
        bool (*ready)(void*) = nullptr;
        void* context = nullptr;
        Coroutine awaited;  // for a second routine waiting on the same running one
    };
    struct Entry {
        uint32_t slot;
        uint32_t generation;
    };

    uint32_t Allocate(Behaviour* owner, Routine::Handle handle);
    void Kill(uint32_t slot);
    void Free(uint32_t slot);
    void Resume(uint32_t slot);
    bool IsLive(const Entry& e) const;
    bool IsReady(uint32_t index) const;
    void ResumeList(std::vector<Entry>& list, bool checkReady);
    void FlushDeferred();

    static RoutineScheduler instance_;

    std::vector<Slot> slots_{1};
    std::vector<SlotInfo> info_{1};
    std::vector<uint32_t> free_;
    std::vector<Entry> frameWaits_;
    std::vector<Entry> fixedWaits_;
    std::vector<Entry> endOfFrameWaits_;
    std::vector<uint32_t> deferred_;  // finished or killed while routines were running
    std::vector<uint32_t> freeing_;   // the batch FlushDeferred last freed, kept for its storage
    int depth_ = 0;
    int live_ = 0;
};

inline Routine::promise_type::SuspendAwaiter Routine::promise_type::await_transform(NextFrame) {
    return RoutineScheduler::Get().SuspendNextFrame(slot);
}

}  // namespace engine
