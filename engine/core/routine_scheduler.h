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
    Routine::promise_type::SuspendAwaiter SuspendNextFrame(Routine::promise_type& routine) {
        if (!routine.killed) [[likely]] {
            routine.wait = Routine::WaitKind::NextFrame;
            routine.waitFrame = Time::state().frameCount;
            frameWaits_.Add({routine.slot, routine.generation});
        }
        return {false};
    }
    Routine::promise_type::SuspendAwaiter AwaitChild(uint32_t slot, Routine child);
    Routine::promise_type::SuspendAwaiter AwaitRunning(uint32_t slot, Coroutine running);
    std::coroutine_handle<> OnFinished(uint32_t slot);
    void OnException(uint32_t slot);

private:
    // Hot state, read for every waiting routine every frame; the wait itself is in the
    // routine's promise. A slot's generation changes when it is freed, so a wait entry or a
    // Coroutine handle naming an older generation is stale, and a matching one has a live handle.
    struct Slot {
        Routine::Handle handle;
        uint32_t generation = 1;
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
    // Wait entries in suspension order. Adding one is a store and a count, inline in every
    // routine that waits a frame; growing the storage is out of line.
    class WaitList {
    public:
        void Add(Entry e) {
            if (count_ == capacity_) [[unlikely]]
                Grow();
            entries_[count_++] = e;
        }
        size_t size() const { return count_; }
        Entry& operator[](size_t i) { return entries_[i]; }
        // Keeps the first `kept` entries and, behind them, those from `from` on.
        void Close(size_t kept, size_t from);
        void clear() { count_ = 0; }

    private:
        void Grow();
        std::vector<Entry> storage_;
        Entry* entries_ = nullptr;  // storage_.data(), and its size, kept for Add
        size_t capacity_ = 0;
        size_t count_ = 0;
    };

    uint32_t Allocate(Behaviour* owner, Routine::Handle handle);
    void Kill(uint32_t slot);
    void Free(uint32_t slot);
    void Resume(uint32_t slot);
    bool IsReady(uint32_t index) const;
    Routine::promise_type& RoutineIn(uint32_t slot) const { return slots_[slot].handle.promise(); }
    template <bool kCheckReady>
    void ResumeList(WaitList& list);
    void FlushDeferred();

    static RoutineScheduler instance_;

    std::vector<Slot> slots_{1};
    std::vector<SlotInfo> info_{1};
    std::vector<uint32_t> free_;
    WaitList frameWaits_;
    WaitList fixedWaits_;
    WaitList endOfFrameWaits_;
    std::vector<uint32_t> deferred_;  // finished or killed while routines were running
    std::vector<uint32_t> freeing_;   // the batch FlushDeferred last freed, kept for its storage
    int depth_ = 0;
    int live_ = 0;
};

inline Routine::promise_type::SuspendAwaiter Routine::promise_type::await_transform(NextFrame) {
    return RoutineScheduler::Get().SuspendNextFrame(*this);
}

}  // namespace engine
