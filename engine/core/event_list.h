#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/method_registry.h"
#include "engine/core/ref.h"

namespace engine {

class GameObject;

// One call written in content: on `target` (a game object), the component named
// `component`, its method `method`, with an optional argument.
struct AuthoredCall {
    Ref<GameObject> target;
    std::string component;
    std::string method;
    MethodArgument argument;
};

// An authored event list (a button's onClick): the calls from content first, in order, then
// the listeners added at run time, with delegate-list semantics. A call whose target has been
// destroyed is skipped.
template <typename... Args>
class EventList {
public:
    std::vector<AuthoredCall> authored;

    int AddListener(std::function<void(Args...)> f, const Object* owner = nullptr) {
        return runtime_.AddListener(std::move(f), owner);
    }
    void RemoveListener(int token) { runtime_.RemoveListener(token); }
    void RemoveAllListeners() { runtime_.Clear(); }
    int runtimeListenerCount() const { return runtime_.count(); }

    void Invoke(Args... args) {
        auto calls = authored;  // a call may edit the list
        for (const auto& call : calls) InvokeAuthored(call);
        runtime_.Invoke(args...);
    }

private:
    static void InvokeAuthored(const AuthoredCall& call);
    Event<Args...> runtime_;
};

namespace detail {
void InvokeAuthoredCall(const AuthoredCall& call);
}

template <typename... Args>
void EventList<Args...>::InvokeAuthored(const AuthoredCall& call) {
    detail::InvokeAuthoredCall(call);
}

}  // namespace engine
