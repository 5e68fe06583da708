/*
 * Runs coroutines for behaviours out of a table of reusable slots. Starting or awaiting a routine
 * puts it in a slot and runs it to its first suspension. Each co_await then records its wait
 * through the promise, as an entry in one of three wait lists or as a link to the routine awaited.
 * The frame's steps walk those lists and resume what is due, and a routine that ends passes
 * control straight to its linked parent. A started routine's frame is freed only once the
 * outermost resume has returned, which depth_ and deferred_ see to.
 */
#include "engine/core/routine_scheduler.h"

#include <algorithm>
#include <exception>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

using Awaiter = Routine::promise_type::SuspendAwaiter;
using Kind = Routine::WaitKind;

RoutineScheduler RoutineScheduler::instance_;

// Reuses the slot freed last, or appends one to slots_ and info_, which must stay the same length.
// Appending can move both tables, so a caller must not keep a reference into them across this
// call.
uint32_t RoutineScheduler::Allocate(Behaviour* owner, Routine::Handle handle) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        // Index 0 exists from construction and is never handed out, so 0 can mean "no routine" in
        // a parent field or a handle. The first routine gets slot 1.
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
        info_.emplace_back();
    }
    Slot& s = slots_[index];
    s.handle = handle;
    info_[index] = SlotInfo{};
    info_[index].owner = owner;
    Routine::promise_type& routine = handle.promise();
    // The promise carries its own slot and generation, so a suspending routine can write its wait
    // entry without a lookup.
    routine.slot = index;
    routine.generation = s.generation;
    ++owner->routineCount_;
    ++live_;
    return index;
}

// Ends the life of a slot's routine, finished or killed. The slot is made reusable before the
// frame is destroyed, because destructors in the frame may call back into the scheduler.
void RoutineScheduler::Free(uint32_t index) {
    Slot& s = slots_[index];
    SlotInfo& info = info_[index];
    // An index can be queued twice, by OnFinished and then by Kill, so a slot already emptied is
    // passed over.
    if (!s.handle) return;
    // A routine waiting on this one, stopped before it finished, goes on at the next routine
    // step instead of hanging.
    if (!s.handle.promise().finished && info.parent != 0) {
        const Slot& p = slots_[info.parent];
        if (p.handle && p.generation == info.parentGeneration) {
            Routine::promise_type& parent = p.handle.promise();
            if (!parent.killed && parent.wait == Kind::Child) {
                parent.wait = Kind::NextFrame;
                // Stamped with the current frame, the parent is held until the routine step of a
                // later frame.
                parent.waitFrame = Time::frameCount();
                frameWaits_.Add({info.parent, p.generation});
            }
        }
    }
    Routine::Handle h = s.handle;
    s.handle = {};
    // From here on, old Coroutine handles and wait entries no longer match the slot. A handle {3,
    // 1} stays dead when slot 3 is reused with generation 2.
    ++s.generation;
    if (info.owner) --info.owner->routineCount_;
    info.owner = nullptr;
    --live_;
    free_.push_back(index);
    // Destroying comes last: it can run arbitrary destructors that start routines and move slots_,
    // which would leave s and info dangling.
    h.destroy();
}

Coroutine RoutineScheduler::Start(Behaviour* owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    uint32_t index = Allocate(owner, h);
    // The handle is made before the first resume, since the routine may end within it and its slot
    // be freed. The caller then gets a handle that IsRunning answers with false.
    Coroutine handle{index, slots_[index].generation};
    Resume(index);
    return handle;
}

// A routine that has finished or been killed but still waits to be freed counts as not running,
// even though its generation matches.
bool RoutineScheduler::IsRunning(Coroutine c) const {
    if (c.slot == 0 || c.slot >= slots_.size()) return false;
    const Slot& s = slots_[c.slot];
    if (s.generation != c.generation || !s.handle) return false;
    const Routine::promise_type& routine = RoutineIn(c.slot);
    return !routine.killed && !routine.finished;
}

void RoutineScheduler::Resume(uint32_t index) {
    // The handle is copied because the routine may start others, which can move slots_ while it
    // runs.
    const Routine::Handle h = slots_[index].handle;
    ++depth_;
    h.promise().wait = Kind::None;
    h.resume();
    --depth_;
    // Only the outermost resume frees. At a deeper level, a queued frame may belong to a routine
    // still on the call stack.
    if (depth_ == 0 && !deferred_.empty()) FlushDeferred();
}

void RoutineScheduler::FlushDeferred() {
    // Freeing destroys frames, whose destructors may stop further routines: loop until quiet.
    // The two lists trade places and keep their storage, so a routine that ends every second
    // costs no allocation.
    while (!deferred_.empty()) {
        std::vector<uint32_t> batch = std::move(freeing_);
        batch.clear();
        batch.swap(deferred_);
        // Raising depth_ makes a Kill from a frame's destructor queue its slot for the next pass
        // instead of freeing it inside this one.
        ++depth_;
        for (uint32_t index : batch) Free(index);
        --depth_;
        freeing_ = std::move(batch);
    }
}

// Marks the routine first, so that it reads as stopped at once even when freeing has to wait. A
// routine that stops itself runs on to its next co_await, where it suspends for good.
void RoutineScheduler::Kill(uint32_t index) {
    const Slot& s = slots_[index];
    if (!s.handle) return;
    Routine::promise_type& routine = s.handle.promise();
    if (routine.killed) return;
    routine.killed = true;
    routine.wait = Kind::None;  // its wait entries read as done
    if (depth_ > 0) {
        deferred_.push_back(index);
    } else {
        Free(index);
    }
}

// A handle of another behaviour's routine is ignored, as is a stale one.
void RoutineScheduler::Stop(const Behaviour* owner, Coroutine c) {
    if (!IsRunning(c) || info_[c.slot].owner != owner) return;
    Kill(c.slot);
}

void RoutineScheduler::StopAll(const Behaviour* owner) {
    // routineCount_ spares the walk over all slots for behaviours without routines. Null is
    // accepted, so callers can pass the result of a failed dynamic_cast.
    if (!owner || owner->routineCount_ == 0) return;
    for (uint32_t i = 1; i < slots_.size(); ++i)
        if (slots_[i].handle && info_[i].owner == owner) Kill(i);
}

void RoutineScheduler::DestroyAll() {
    for (uint32_t i = 1; i < slots_.size(); ++i)
        if (slots_[i].handle) Kill(i);
    FlushDeferred();
    // The lists are cleared after the kills, because freeing a child may just have added an entry
    // for its waiting parent.
    frameWaits_.clear();
    fixedWaits_.clear();
    endOfFrameWaits_.clear();
}

// Records what the routine waits for and queues it on the list that the matching frame step walks.
// The returned false makes the routine suspend; AwaitChild and AwaitRunning return true when it
// can go straight on.
Awaiter RoutineScheduler::Suspend(uint32_t index, Kind kind, double until, bool (*ready)(void*), void* context) {
    Routine::promise_type& routine = RoutineIn(index);
    // A killed routine suspends without an entry, so nothing resumes it before its frame is freed.
    if (routine.killed) return {false};
    routine.wait = kind;
    routine.waitFrame = Time::frameCount();
    if (kind == Kind::ScaledTime || kind == Kind::RealTime || kind == Kind::Condition) {
        SlotInfo& info = info_[index];
        info.until = until;
        info.ready = ready;
        info.context = context;
    }
    Entry e{index, slots_[index].generation};
    switch (kind) {
        case Kind::Fixed: fixedWaits_.Add(e); break;
        case Kind::EndOfFrame: endOfFrameWaits_.Add(e); break;
        default: frameWaits_.Add(e); break;
    }
    return {false};
}

// Starts the child at once, inside the parent's co_await. The parent suspends only if the child is
// still going after its first stretch. The child takes the parent's owner, so StopAll on that
// behaviour reaches both.
Awaiter RoutineScheduler::AwaitChild(uint32_t parent, Routine child) {
    // The parent's promise lives in its frame, which stays put while slots_ may grow below.
    Routine::promise_type& waiting = RoutineIn(parent);
    Routine::Handle h = child.release();
    if (!h) return {!waiting.killed};
    if (waiting.killed) {
        // Stopped already: the nested routine never starts, and its frame goes now.
        h.destroy();
        return {false};
    }
    uint32_t index = Allocate(info_[parent].owner, h);
    uint32_t generation = slots_[index].generation;
    Resume(index);
    // The child may have stopped its parent while it ran, for example through StopAll on their
    // common owner.
    if (waiting.killed) return {false};
    if (slots_[index].generation != generation) return {true};  // ended and freed already
    const Routine::promise_type& nested = RoutineIn(index);
    if (nested.finished || nested.killed) return {true};
    // The link is made only now: a child that ends in its first stretch finds no parent to resume,
    // and the parent simply goes on.
    info_[index].parent = parent;
    info_[index].parentGeneration = slots_[parent].generation;
    waiting.wait = Kind::Child;
    return {false};
}

Awaiter RoutineScheduler::AwaitRunning(uint32_t parent, Coroutine running) {
    Routine::promise_type& waiting = RoutineIn(parent);
    if (waiting.killed) return {false};
    if (!IsRunning(running)) return {true};
    SlotInfo& c = info_[running.slot];
    // A routine has room for one linked parent. If A and then B wait on R, A is linked and resumed
    // the moment R ends, while B polls in the routine step.
    if (c.parent == 0) {
        c.parent = parent;
        c.parentGeneration = slots_[parent].generation;
        waiting.wait = Kind::Child;
        return {false};
    }
    // Someone already waits on it: poll for its end instead.
    Suspend(parent, Kind::Running, 0, nullptr, nullptr);
    info_[parent].awaited = running;
    return {false};
}

// Called at the routine's final suspension; the handle returned is what runs next. The frame is
// still in use here, so it is only queued for freeing.
std::coroutine_handle<> RoutineScheduler::OnFinished(uint32_t index) {
    Routine::promise_type& routine = RoutineIn(index);
    routine.finished = true;
    routine.wait = Kind::None;
    deferred_.push_back(index);
    const SlotInfo& info = info_[index];
    if (info.parent != 0) {
        const Slot& p = slots_[info.parent];
        if (p.handle && p.generation == info.parentGeneration) {
            Routine::promise_type& parent = p.handle.promise();
            if (!parent.killed && parent.wait == Kind::Child) {
                // The parent is resumed without passing through Resume, so its wait is cleared
                // here.
                parent.wait = Kind::None;
                return p.handle;
            }
        }
    }
    return std::noop_coroutine();
}

// Must run while the exception is being handled, as the bare throw rethrows it to get at its type.
// The routine then goes on to its final suspension.
void RoutineScheduler::OnException(uint32_t index) {
    const SlotInfo& s = info_[index];
    std::string where = "a routine";
    if (s.owner && s.owner->gameObject())
        where = fmt::format("a routine of {} on '{}'", s.owner->typeName(), s.owner->gameObject()->name());
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("exception in {}: {}", where, e.what());
    } catch (...) {
        Log::Error("unknown exception in {}", where);
    }
}

// Timed and conditional waits last until a later frame even when already due: a wait of 0 seconds
// does not resume in the frame it began. Waiting on a running routine has no such minimum.
bool RoutineScheduler::IsReady(uint32_t index) const {
    const Routine::promise_type& routine = RoutineIn(index);
    const auto& t = Time::state();
    const bool laterFrame = t.frameCount > routine.waitFrame;
    const SlotInfo& i = info_[index];
    switch (routine.wait) {
        case Kind::NextFrame: return laterFrame;
        case Kind::ScaledTime: return laterFrame && t.scaledTime >= i.until;
        case Kind::RealTime: return laterFrame && t.unscaledTime >= i.until;
        case Kind::Condition: return laterFrame && i.ready(i.context);
        case Kind::Running: return !IsRunning(i.awaited);
        default: return true;
    }
}

void RoutineScheduler::WaitList::Grow() {
    // Capacity goes 0, 64, 128 and so on. The resize may move the storage, so entries_ has to be
    // read again.
    storage_.resize(std::max<size_t>(64, storage_.size() * 2));
    entries_ = storage_.data();
    capacity_ = storage_.size();
}

void RoutineScheduler::WaitList::Close(size_t kept, size_t from) {
    if (kept == from) return;
    // With 5 entries at the start, 2 kept and 1 added since, Close(2, 5) moves entry 5 to index 2
    // and count_ goes from 6 to 3.
    std::move(entries_ + from, entries_ + count_, entries_ + kept);
    count_ -= from - kept;
}

// The fixed-step and end-of-frame lists resume every live entry; the routine step's list asks
// each whether its wait is over (kCheckReady).
template <bool kCheckReady>
void RoutineScheduler::ResumeList(WaitList& list) {
    // Only entries that were waiting when the step began are looked at; routines that suspend
    // again during the step are appended and wait for the next one. Order is suspension order.
    // An entry is live while its slot has the generation it was made with and the routine still
    // waits: a stopped, ended or otherwise resumed routine's wait is None or Child.
    const size_t count = list.size();
    const int frame = Time::state().frameCount;
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
        // Copied, because a resumed routine may suspend again and make the list grow.
        const Entry e = list[i];
        const Slot& s = slots_[e.slot];
        if (s.generation != e.generation) continue;
        const Routine::promise_type& routine = s.handle.promise();
        const Kind wait = routine.wait;
        if (wait == Kind::NextFrame) {
            // The common wait is checked here; the rest ask IsReady.
            if (kCheckReady && routine.waitFrame >= frame) {
                // kept never passes i, so this overwrites only entries already looked at.
                list[kept++] = e;
                continue;
            }
        } else if (wait == Kind::None || wait == Kind::Child) {
            continue;
        } else if (kCheckReady && !IsReady(e.slot)) {
            list[kept++] = e;
            continue;
        }
        Resume(e.slot);
    }
    // Move the entries added during the step behind the kept ones.
    list.Close(kept, count);
}

// Runs once per physics step, so a routine that waits again here can go on in the same frame if
// another step follows.
void RoutineScheduler::ResumeAfterFixedStep() { ResumeList<false>(fixedWaits_); }
void RoutineScheduler::ResumeRoutineStep() { ResumeList<true>(frameWaits_); }
void RoutineScheduler::ResumeEndOfFrame() { ResumeList<false>(endOfFrameWaits_); }

// --- promise ------------------------------------------------------------------------------

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    return RoutineScheduler::Get().OnFinished(h.promise().slot);
}

void Routine::promise_type::unhandled_exception() { RoutineScheduler::Get().OnException(slot); }

using PA = Routine::promise_type::SuspendAwaiter;

// The due time is fixed at the co_await: 0.5 seconds asked for at scaled time 10 ends at 10.5.
// Scaled time stands still while timeScale is 0, and so does this wait.
PA Routine::promise_type::await_transform(WaitForSeconds w) {
    return RoutineScheduler::Get().Suspend(slot, Kind::ScaledTime, Time::state().scaledTime + w.seconds, nullptr,
                                           nullptr);
}
PA Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    return RoutineScheduler::Get().Suspend(slot, Kind::RealTime, Time::state().unscaledTime + w.seconds, nullptr,
                                           nullptr);
}
PA Routine::promise_type::await_transform(WaitForFixedUpdate) {
    return RoutineScheduler::Get().Suspend(slot, Kind::Fixed, 0, nullptr, nullptr);
}
PA Routine::promise_type::await_transform(WaitForEndOfFrame) {
    return RoutineScheduler::Get().Suspend(slot, Kind::EndOfFrame, 0, nullptr, nullptr);
}
// Only the address of w is kept, so w must live until the wait ends. A temporary in the co_await
// expression does, as it is held in the coroutine's frame.
PA Routine::promise_type::await_transform(const WaitUntil& w) {
    return WaitCondition([](void* p) { return static_cast<const WaitUntil*>(p)->predicate(); },
                         const_cast<WaitUntil*>(&w));
}
PA Routine::promise_type::await_transform(const WaitWhile& w) {
    return WaitCondition([](void* p) { return !static_cast<const WaitWhile*>(p)->predicate(); },
                         const_cast<WaitWhile*>(&w));
}
PA Routine::promise_type::await_transform(Routine child) {
    return RoutineScheduler::Get().AwaitChild(slot, std::move(child));
}
PA Routine::promise_type::await_transform(Coroutine running) {
    return RoutineScheduler::Get().AwaitRunning(slot, running);
}
PA Routine::promise_type::WaitCondition(bool (*ready)(void*), void* context) {
    return RoutineScheduler::Get().Suspend(slot, Kind::Condition, 0, ready, context);
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

// Destroys a routine that was never handed over. Start and AwaitChild release the handle, after
// which the scheduler owns the frame.
Routine::~Routine() {
    if (handle_) handle_.destroy();
}

}  // namespace engine
