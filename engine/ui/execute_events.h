#pragma once
#include <utility>
#include <vector>

#include "engine/core/component_cast.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"

namespace engine {

// Sends UI events to components: ExecuteEvents::Execute<IPointerClickHandler>(go, data,
// &IPointerClickHandler::OnPointerClick). A component takes events while it is active and
// enabled; exceptions from a handler are logged and the others still run.
class ExecuteEvents {
public:
    // Every willing handler on `target`; true if there was one.
    template <typename Handler, typename Data, typename Param>
    static bool Execute(GameObject* target, Data& data, void (Handler::*method)(Param&)) {
        if (!target || target->retired()) return false;
        std::vector<std::pair<Component*, Handler*>> handlers;
        for (const auto& c : target->components())
            if (auto* h = ComponentCast<Handler>(c.get()); h && Willing(c.get())) handlers.emplace_back(c.get(), h);
        for (auto& [component, handler] : handlers) {
            if (component->retired()) continue;
            Handler* h = handler;
            Runtime::SafeCall(component, "a UI event", [&] { (h->*method)(data); });
        }
        return !handlers.empty();
    }

    // `root` or the nearest object above it with a willing handler; null if none.
    template <typename Handler>
    static GameObject* GetEventHandler(GameObject* root) {
        for (Transform* t = root ? root->transform() : nullptr; t; t = t->parent()) {
            GameObject* go = t->gameObject();
            for (const auto& c : go->components())
                if (ComponentCast<Handler>(c.get()) && Willing(c.get())) return go;
        }
        return nullptr;
    }

    // Sends to the object GetEventHandler finds and returns it.
    template <typename Handler, typename Data, typename Param>
    static GameObject* ExecuteHierarchy(GameObject* root, Data& data, void (Handler::*method)(Param&)) {
        GameObject* target = GetEventHandler<Handler>(root);
        if (target) Execute<Handler>(target, data, method);
        return target;
    }

    static bool Willing(const Component* c) { return !c->retired() && c->isActiveAndEnabled(); }
};

}  // namespace engine
