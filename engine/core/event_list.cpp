/*
 * Runs one call from content: finds the component by type name and its method through
 * MethodRegistry, then invokes it inside Runtime::SafeCall.
 */
#include "engine/core/event_list.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine::detail {

void InvokeAuthoredCall(const AuthoredCall& call) {
    GameObject* target = call.target.get();
    if (!target) return;
    for (const auto& component : target->components()) {
        if (component->typeName() != call.component) continue;
        if (const auto* invoker = MethodRegistry::Find(component.get(), call.method)) {
            Component* c = component.get();
            Runtime::SafeCall(c, call.method.c_str(), [&] { (*invoker)(c, call.argument); });
            // At most one component receives the call, and returning here keeps the loop from
            // resuming over a list the method may have changed.
            return;
        }
    }
    Log::Warning("event call {}.{} on '{}' found no such registered method", call.component, call.method,
                 target->name());
}

}  // namespace engine::detail
