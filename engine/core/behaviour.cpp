/*
 * Hands a behaviour's enable switch and timed calls to Runtime and its routines to
 * RoutineScheduler, passing the behaviour itself as the owner.
 */
#include "engine/core/behaviour.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/runtime.h"

namespace engine {

void Behaviour::SetEnabled(bool value) {
    // Setting the current value again stops here, so OnEnable or OnDisable is not requested twice.
    if (enabled_ == value) return;
    enabled_ = value;
    // The flag is already stored, so an inactive or not yet awoken object keeps the choice without
    // a callback from here.
    if (!gameObject() || !gameObject()->activeInHierarchy() || !awoken_) return;
    if (value)
        Runtime::Get().EnableComponent(this);
    else
        Runtime::Get().DisableComponent(this, false);
}

Coroutine Behaviour::StartCoroutine(Routine routine) {
    // A destroyed behaviour is refused too, even while its object is still active.
    if (!gameObject() || !gameObject()->activeInHierarchy() || destroyed_) {
        Log::Error("Coroutine couldn't be started because the game object '{}' is inactive ({})",
                   gameObject() ? gameObject()->name() : std::string("?"), typeName());
        return {};
    }
    return RoutineScheduler::Get().Start(this, std::move(routine));
}

void Behaviour::StopCoroutine(Coroutine handle) { RoutineScheduler::Get().Stop(this, handle); }

void Behaviour::StopAllCoroutines() { RoutineScheduler::Get().StopAll(this); }

// Invoke arrives with repeat -1, InvokeRepeating with its repeatRate.
void Behaviour::InvokeImpl(std::string key, std::function<void()> call, float delay, float repeat) {
    Runtime::Get().AddInvoke(this, std::move(key), std::move(call), delay, repeat);
}

// A key pointer names one method's calls; the overloads without arguments pass null instead.
void Behaviour::CancelInvokeImpl(const std::string& key) { Runtime::Get().CancelInvokes(this, &key); }
bool Behaviour::IsInvokingImpl(const std::string& key) const { return Runtime::Get().HasInvoke(this, &key); }
void Behaviour::CancelInvoke() { Runtime::Get().CancelInvokes(this, nullptr); }
bool Behaviour::IsInvoking() const { return Runtime::Get().HasInvoke(this, nullptr); }

}  // namespace engine
