#pragma once
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/routine_scheduler.h"

namespace engine {

// A component that can be switched on and off and runs routines and timed calls: the base of
// every game component and of the engine components that have an `enabled` switch.
class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    // Runs OnEnable/OnDisable inside the call when the object is active; routines keep running.
    void SetEnabled(bool value);
    bool enabledSelf() const override { return enabled_; }

    // Starts a routine on this behaviour: it runs at once until its first wait. On an inactive
    // object it logs an error and does nothing (the routine is destroyed unstarted).
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(Coroutine handle);
    void StopAllCoroutines();

    // Timed calls on scaled time; dropped when the behaviour is destroyed. The key identifies
    // the call for CancelInvoke and IsInvoking (a member function pointer or any tag).
    template <typename T>
    void Invoke(void (T::*method)(), float delay) {
        InvokeImpl(MethodKey(method), [this, method] { (static_cast<T*>(this)->*method)(); }, delay, -1.0f);
    }
    template <typename T>
    void InvokeRepeating(void (T::*method)(), float delay, float repeatRate) {
        InvokeImpl(MethodKey(method), [this, method] { (static_cast<T*>(this)->*method)(); }, delay, repeatRate);
    }
    template <typename T>
    void CancelInvoke(void (T::*method)()) {
        CancelInvokeImpl(MethodKey(method));
    }
    template <typename T>
    bool IsInvoking(void (T::*method)()) const {
        return IsInvokingImpl(MethodKey(method));
    }
    void CancelInvoke();
    bool IsInvoking() const;

protected:
    Behaviour() = default;

private:
    template <typename M>
    static std::string MethodKey(M method) {
        return std::string(reinterpret_cast<const char*>(&method), sizeof(method));
    }
    void InvokeImpl(std::string key, std::function<void()> call, float delay, float repeat);
    void CancelInvokeImpl(const std::string& key);
    bool IsInvokingImpl(const std::string& key) const;

    friend class RoutineScheduler;
    bool enabled_ = true;
    int routineCount_ = 0;
};

}  // namespace engine
