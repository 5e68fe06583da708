#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/small_object_pool.h"

namespace engine {

class Behaviour;
class RoutineScheduler;

// --- things a routine can wait on -------------------------------------------------------

// Resume in the next frame's routine step. `co_await NextFrame{};`
struct NextFrame {};
// Scaled seconds; any wait lasts at least one frame.
struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
// Resume after the next physics step.
struct WaitForFixedUpdate {};
// Resume at the end of this frame (or the next one when already there).
struct WaitForEndOfFrame {};
// Checked once per frame from the frame after the wait began.
struct WaitUntil {
    std::function<bool()> predicate;
};
struct WaitWhile {
    std::function<bool()> predicate;
};

// Anything with `bool keepWaiting()` can be awaited; it is asked once per frame.
template <typename T>
concept KeepWaiting = requires(T& t) {
    { t.keepWaiting() } -> std::convertible_to<bool>;
};

// Names a running routine so it can be stopped or awaited. Stale handles are harmless.
struct Coroutine {
    uint32_t slot = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return slot != 0; }
    bool operator==(const Coroutine&) const = default;
};

// The return type of a routine (a C++20 coroutine). A Routine does nothing until it is given to
// Behaviour::StartCoroutine or awaited by another routine; an unstarted one is destroyed with it.
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind : uint8_t { None, NextFrame, ScaledTime, RealTime, Fixed, EndOfFrame, Condition, Child, Running };

    struct promise_type {
        // Routine frames come from the pool, which aligns to SmallObjectPool::kAlignment; the
        // promise's own alignment is checked below the class. C++20 asks for a frame by size
        // alone, and gcc and clang as we build with then place a local declared alignas above 16
        // that lives across a co_await at a misaligned address whatever allocates the frame:
        // keep such data in a member instead.
        static void* operator new(std::size_t size) { return SmallObjectPool::Allocate(size); }
        static void operator delete(void* p, std::size_t size) noexcept { SmallObjectPool::Free(p, size); }

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        struct SuspendAwaiter {
            bool ready;
            bool await_ready() const noexcept { return ready; }
            void await_suspend(std::coroutine_handle<>) noexcept {}
            void await_resume() const noexcept {}
        };
        // Defined in routine_scheduler.h: the most common wait, kept inline.
        inline SuspendAwaiter await_transform(NextFrame);
        SuspendAwaiter await_transform(WaitForSeconds w);
        SuspendAwaiter await_transform(WaitForSecondsRealtime w);
        SuspendAwaiter await_transform(WaitForFixedUpdate);
        SuspendAwaiter await_transform(WaitForEndOfFrame);
        SuspendAwaiter await_transform(const WaitUntil& w);
        SuspendAwaiter await_transform(const WaitWhile& w);
        SuspendAwaiter await_transform(Routine child);
        SuspendAwaiter await_transform(Coroutine running);
        template <KeepWaiting T>
        SuspendAwaiter await_transform(T& object) {
            return WaitCondition([](void* p) { return !static_cast<T*>(p)->keepWaiting(); },
                                 const_cast<void*>(static_cast<const void*>(&object)));
        }
        template <KeepWaiting T>
        SuspendAwaiter await_transform(T&& object) {
            return await_transform(object);
        }

        SuspendAwaiter WaitCondition(bool (*ready)(void*), void* context);

        // The scheduler's slot for the routine, set when it is started.
        uint32_t slot = 0;
        uint32_t generation = 0;
        // The routine's wait lives in its own frame, next to the state the routine resumes
        // from, so suspending touches only memory the routine is running in.
        int waitFrame = 0;               // the frame count when the wait began
        WaitKind wait = WaitKind::None;  // None while it runs, after it ended or was stopped
        bool killed = false;             // stopped: never resumed, its frame freed once nothing runs
        bool finished = false;           // ran to its end
    };

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    Handle release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

static_assert(alignof(Routine::promise_type) <= SmallObjectPool::kAlignment,
              "Routine::promise_type needs more alignment than the pooled routine frames give "
              "(SmallObjectPool::kAlignment): drop the over-aligned member from the promise");

}  // namespace engine
