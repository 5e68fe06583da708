#include "engine/core/routine_scheduler.h"

#include <exception>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

using Awaiter = Routine::promise_type::SuspendAwaiter;
using Kind = Routine::WaitKind;

RoutineScheduler RoutineScheduler::instance_;

uint32_t RoutineScheduler::Allocate(Behaviour* owner, Routine::Handle handle) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
        info_.emplace_back();
    }
    Slot& s = slots_[index];
    uint32_t generation = s.generation;
    s = Slot{};
    s.generation = generation;
    s.handle = handle;
    info_[index] = SlotInfo{};
    info_[index].owner = owner;
    handle.promise().slot = index;
    ++owner->routineCount_;
    ++live_;
    return index;
}

void RoutineScheduler::Free(uint32_t index) {
    Slot& s = slots_[index];
    SlotInfo& info = info_[index];
    if (!s.handle) return;
    // A routine waiting on this one, stopped before it finished, goes on at the next routine
    // step instead of hanging.
    if (!s.finished && info.parent != 0) {
        Slot& p = slots_[info.parent];
        if (p.handle && p.generation == info.parentGeneration && !p.killed && p.kind == Kind::Child) {
            p.kind = Kind::NextFrame;
            p.frame = Time::frameCount();
            frameWaits_.push_back({info.parent, p.generation});
        }
    }
    Routine::Handle h = s.handle;
    s.handle = {};
    ++s.generation;
    if (info.owner) --info.owner->routineCount_;
    info.owner = nullptr;
    --live_;
    free_.push_back(index);
    h.destroy();
}

Coroutine RoutineScheduler::Start(Behaviour* owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    uint32_t index = Allocate(owner, h);
    Coroutine handle{index, slots_[index].generation};
    Resume(index);
    return handle;
}

bool RoutineScheduler::IsRunning(Coroutine c) const {
    return c.slot != 0 && c.slot < slots_.size() && slots_[c.slot].generation == c.generation &&
           slots_[c.slot].handle && !slots_[c.slot].killed && !slots_[c.slot].finished;
}

void RoutineScheduler::Resume(uint32_t index) {
    ++depth_;
    slots_[index].kind = Kind::None;
    slots_[index].handle.resume();
    --depth_;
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
        ++depth_;
        for (uint32_t index : batch) Free(index);
        --depth_;
        freeing_ = std::move(batch);
    }
}

void RoutineScheduler::Kill(uint32_t index) {
    Slot& s = slots_[index];
    if (!s.handle || s.killed) return;
    s.killed = true;
    if (depth_ > 0) {
        deferred_.push_back(index);
    } else {
        Free(index);
    }
}

void RoutineScheduler::Stop(const Behaviour* owner, Coroutine c) {
    if (!IsRunning(c) || info_[c.slot].owner != owner) return;
    Kill(c.slot);
}

void RoutineScheduler::StopAll(const Behaviour* owner) {
    if (!owner || owner->routineCount_ == 0) return;
    for (uint32_t i = 1; i < slots_.size(); ++i)
        if (slots_[i].handle && info_[i].owner == owner) Kill(i);
}

void RoutineScheduler::DestroyAll() {
    for (uint32_t i = 1; i < slots_.size(); ++i)
        if (slots_[i].handle) Kill(i);
    FlushDeferred();
    frameWaits_.clear();
    fixedWaits_.clear();
    endOfFrameWaits_.clear();
}

Awaiter RoutineScheduler::Suspend(uint32_t index, Kind kind, double until, bool (*ready)(void*), void* context) {
    Slot& s = slots_[index];
    if (s.killed) return {false};
    s.kind = kind;
    s.frame = Time::frameCount();
    if (kind == Kind::ScaledTime || kind == Kind::RealTime || kind == Kind::Condition) {
        SlotInfo& info = info_[index];
        info.until = until;
        info.ready = ready;
        info.context = context;
    }
    Entry e{index, s.generation};
    switch (kind) {
        case Kind::Fixed: fixedWaits_.push_back(e); break;
        case Kind::EndOfFrame: endOfFrameWaits_.push_back(e); break;
        default: frameWaits_.push_back(e); break;
    }
    return {false};
}

Awaiter RoutineScheduler::AwaitChild(uint32_t parent, Routine child) {
    Routine::Handle h = child.release();
    if (!h || slots_[parent].killed) return {slots_[parent].killed ? false : true};
    uint32_t index = Allocate(info_[parent].owner, h);
    uint32_t generation = slots_[index].generation;
    Resume(index);
    if (slots_[parent].killed) return {false};
    Slot& c = slots_[index];
    if (c.generation != generation || c.finished || c.killed) return {true};
    info_[index].parent = parent;
    info_[index].parentGeneration = slots_[parent].generation;
    slots_[parent].kind = Kind::Child;
    return {false};
}

Awaiter RoutineScheduler::AwaitRunning(uint32_t parent, Coroutine running) {
    if (slots_[parent].killed) return {false};
    if (!IsRunning(running)) return {true};
    SlotInfo& c = info_[running.slot];
    if (c.parent == 0) {
        c.parent = parent;
        c.parentGeneration = slots_[parent].generation;
        slots_[parent].kind = Kind::Child;
        return {false};
    }
    // Someone already waits on it: poll for its end instead.
    Suspend(parent, Kind::Running, 0, nullptr, nullptr);
    info_[parent].awaited = running;
    return {false};
}

std::coroutine_handle<> RoutineScheduler::OnFinished(uint32_t index) {
    Slot& s = slots_[index];
    s.finished = true;
    deferred_.push_back(index);
    const SlotInfo& info = info_[index];
    if (info.parent != 0) {
        Slot& p = slots_[info.parent];
        if (p.handle && p.generation == info.parentGeneration && !p.killed && p.kind == Kind::Child) {
            p.kind = Kind::None;
            return p.handle;
        }
    }
    return std::noop_coroutine();
}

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

bool RoutineScheduler::IsLive(const Entry& e) const {
    const Slot& s = slots_[e.slot];
    return s.generation == e.generation && s.handle && !s.killed && !s.finished;
}

bool RoutineScheduler::IsReady(uint32_t index) const {
    const Slot& s = slots_[index];
    const auto& t = Time::state();
    if (s.kind == Kind::NextFrame) return t.frameCount > s.frame;
    const SlotInfo& i = info_[index];
    switch (s.kind) {
        case Kind::NextFrame: return t.frameCount > s.frame;
        case Kind::ScaledTime: return t.frameCount > s.frame && t.scaledTime >= i.until;
        case Kind::RealTime: return t.frameCount > s.frame && t.unscaledTime >= i.until;
        case Kind::Condition: return t.frameCount > s.frame && i.ready(i.context);
        case Kind::Running: return !IsRunning(i.awaited);
        default: return true;
    }
}

void RoutineScheduler::ResumeList(std::vector<Entry>& list, bool checkReady) {
    // Only entries that were waiting when the step began are looked at; routines that suspend
    // again during the step are appended and wait for the next one. Order is suspension order.
    const size_t count = list.size();
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
        Entry e = list[i];
        if (!IsLive(e)) continue;
        Slot& s = slots_[e.slot];
        Kind expected = s.kind;
        bool stillWaitingHere = (expected != Kind::None && expected != Kind::Child);
        if (!stillWaitingHere) continue;
        // The common wait is checked here; the rest ask IsReady.
        const bool ready = !checkReady || (expected == Kind::NextFrame ? Time::state().frameCount > s.frame
                                                                        : IsReady(e.slot));
        if (!ready) {
            list[kept++] = e;
            continue;
        }
        Resume(e.slot);
    }
    // Move the entries added during the step behind the kept ones.
    if (kept != count) {
        std::move(list.begin() + static_cast<std::ptrdiff_t>(count), list.end(),
                  list.begin() + static_cast<std::ptrdiff_t>(kept));
        list.resize(list.size() - (count - kept));
    }
}

void RoutineScheduler::ResumeAfterFixedStep() { ResumeList(fixedWaits_, false); }
void RoutineScheduler::ResumeRoutineStep() { ResumeList(frameWaits_, true); }
void RoutineScheduler::ResumeEndOfFrame() { ResumeList(endOfFrameWaits_, false); }

// --- promise ------------------------------------------------------------------------------

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    return RoutineScheduler::Get().OnFinished(h.promise().slot);
}

void Routine::promise_type::unhandled_exception() { RoutineScheduler::Get().OnException(slot); }

using PA = Routine::promise_type::SuspendAwaiter;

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

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

}  // namespace engine
