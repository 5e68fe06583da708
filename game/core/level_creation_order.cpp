/*
 * Compares the execution order of the live components with that of LevelManager and returns the
 * faults as errors. One pass over the world collects the components and the controller; a second
 * goes through kWakeBeforeLevelManager and looks each type up by name. Outside a level scene, or
 * without a controller, the result is empty.
 */
#include "game/core/level_creation_order.h"

#include <fmt/format.h>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "game/core/execution_order.h"
#include "game/core/level_manager.h"

namespace game {
namespace {

// Walks up the parents, putting each name in front: a child B of A gives "A/B".
std::string PathOf(const engine::GameObject* object) {
    std::string path = object->name();
    for (const engine::Transform* t = object->transform()->parent(); t; t = t->parent())
        path = t->gameObject()->name() + "/" + path;
    return path;
}

}  // namespace

std::vector<engine::Error> CheckLevelCreationOrder(std::string_view file) {
    std::vector<engine::Error> errors;
    if (!IsLevelSceneName(engine::SceneManager::GetActiveScene().name())) return errors;
    const engine::Component* controller = nullptr;
    std::vector<const engine::Component*> components;
    for (const auto& object : engine::Runtime::Get().objects()) {
        // A retired object can neither supply a needed component nor act as the controller.
        if (object->retired()) continue;
        for (const engine::Component* c : object->GetComponents<engine::Component>()) {
            if (c->typeName() == "LevelManager" && !controller) controller = c;
            components.push_back(c);
        }
    }
    if (!controller) return errors;
    for (const auto& needed : execution_order::kWakeBeforeLevelManager) {
        bool present = false;
        for (const engine::Component* c : components) {
            if (c->typeName() != needed.type) continue;
            present = true;
            // Strictly lower is required: an equal order is reported too, and each offending
            // component gets its own error.
            if (c->executionOrder() < controller->executionOrder()) continue;
            errors.push_back({std::string(file), PathOf(c->gameObject()),
                              fmt::format("{} (execution order {}) must wake before LevelManager ({}), which "
                                          "prepares the level inside its own creation",
                                          needed.type, c->executionOrder(), controller->executionOrder())});
        }
        // Optional types may be absent; a missing required one has no object to name, so the error
        // points at the controller's.
        if (!present && needed.required)
            errors.push_back({std::string(file), PathOf(controller->gameObject()),
                              fmt::format("a level scene needs {} for LevelManager to prepare the level", needed.type)});
    }
    return errors;
}

}  // namespace game
