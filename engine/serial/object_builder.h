#pragma once
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/result.h"
#include "engine/serial/read_context.h"

namespace engine {

class GameObject;
class Transform;
class Object;

// Turns object descriptions into unactivated game objects:
//   {"name": "Item", "tag": "Item", "layer": "Item" | 8, "active": true,
//    "position": [x, y, z], "rotation": degreesAboutZ | [x, y, z], "scale": [x, y, z],
//    "components": [{"type": "CircleCollider2D", "enabled": true, "fields": {...}}, ...],
//    "children": [ ...descriptions... ],
//    "template": "templates/Gem", "overrides": {"ComponentType": {...fields}}}
// References between objects are collected while building and resolved by Finish(), after
// the whole tree exists. Any error makes the build fail as a whole.
class ObjectBuilder {
public:
    // Where references that name no object are reported (besides the log); content checking
    // collects them as errors. Null to stop.
    static void SetUnresolvedReferenceSink(std::function<void(const Error&)> sink);

    explicit ObjectBuilder(std::string file);
    ~ObjectBuilder();

    // Builds one description (and its children) under `parent`.
    Result<GameObject*> Build(const nlohmann::json& description, Transform* parent);
    // Resolves collected references: paths are looked up below `localRoot` when given (templates),
    // else from the scene's roots; a leading "/" always means from the scene's roots.
    void ResolveReferences(GameObject* localRoot);
    // Destroys everything built so far (after an error).
    void Abandon();
    const std::vector<GameObject*>& roots() const { return roots_; }
    // For scoping messages ("/objects/3") around a Build call.
    ReadContext& context() { return ctx_; }

private:
    struct PendingRef {
        std::string path;
        std::function<void(void*)> assign;
        std::type_index type;
        std::string where;  // JSON path of the component that holds the reference
    };

    Result<GameObject*> BuildInto(const nlohmann::json& description, Transform* parent, int depth);
    Status ApplyObjectKeys(GameObject* object, const nlohmann::json& description);
    Status AddComponents(GameObject* object, const nlohmann::json& list);
    Status ApplyOverrides(GameObject* object, const nlohmann::json& overrides);
    Object* PickTarget(GameObject* object, std::type_index type) const;

    ReadContext ctx_;
    std::vector<PendingRef> refs_;
    std::vector<GameObject*> roots_;
};

}  // namespace engine
