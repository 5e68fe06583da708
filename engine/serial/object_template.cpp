/*
 * Turns JSON descriptions into live objects, both for single templates and for whole scenes.
 * Either route drives an ObjectBuilder through the same sequence: build the tree, abandon it on
 * the first error, resolve references once everything exists, then hand the roots to
 * Runtime::ActivateBuilt. The scene route runs from name to file to JSON to objects.
 * InstallContentLoaders plugs the name step into SceneManager and the template reader into
 * Resources.
 */
#include "engine/serial/object_template.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/serial/object_builder.h"
#include "engine/serial/resources.h"

namespace engine {

Result<GameObject*> InstantiateTemplate(const ObjectTemplate& t, Vector3 position, Quaternion rotation,
                                        Transform* parent) {
    ObjectBuilder builder(t.file);
    auto built = builder.Build(t.description, nullptr);
    if (!built) {
        builder.Abandon();
        return built.error();
    }
    GameObject* root = built.value();
    builder.ResolveReferences(root);
    root->transform()->SetPositionAndRotation(position, rotation);
    // The pose was set while the root had no parent, so it is a world pose. Passing true keeps it
    // through the attach, where the other overload passes false.
    if (parent) root->transform()->SetParent(parent, true);
    Runtime::Get().ActivateBuilt({root});
    return root;
}

Result<GameObject*> InstantiateTemplate(const ObjectTemplate& t, Transform* parent) {
    ObjectBuilder builder(t.file);
    auto built = builder.Build(t.description, nullptr);
    if (!built) {
        builder.Abandon();
        return built.error();
    }
    GameObject* root = built.value();
    builder.ResolveReferences(root);
    // Keeps the template's own local pose under the parent.
    if (parent) root->transform()->SetParent(parent, false);
    Runtime::Get().ActivateBuilt({root});
    return root;
}

GameObject* Instantiate(const ObjectTemplate& t, Vector3 position, Quaternion rotation, Transform* parent) {
    auto r = InstantiateTemplate(t, position, rotation, parent);
    if (!r) {
        Log::Error("Instantiate: {}", r.error().ToString());
        return nullptr;
    }
    return r.value();
}

Status LoadSceneFile(const std::string& file) {
    auto json = Resources::ReadJsonFile(file);
    if (!json) return json.error();
    return LoadSceneJson(json.value(), file);
}

Status LoadSceneJson(const nlohmann::json& scene, const std::string& file) {
    // The order of these tests matters: indexing a const json with a missing key is undefined, so
    // contains() must succeed before scene["objects"] is read.
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array())
        return Error{file, "", "a scene file is {\"objects\": [...]}"};
    for (auto it = scene.begin(); it != scene.end(); ++it)
        if (it.key() != "objects") return Error{file, "/" + it.key(), "unknown key in a scene file"};
    ObjectBuilder builder(file);
    const auto& objects = scene["objects"];
    ReadContext::Scope listScope(builder.context(), "objects");
    for (size_t i = 0; i < objects.size(); ++i) {
        // Popped at the end of each pass, so an error in the third object is reported below
        // /objects/2.
        ReadContext::Scope itemScope(builder.context(), i);
        auto built = builder.Build(objects[i], nullptr);
        if (!built) {
            // Also removes the objects built in earlier passes, so a failed load leaves no partial
            // scene.
            builder.Abandon();
            return built.error();
        }
    }
    // Runs after the loop so that an early object can refer to a later one.
    builder.ResolveReferences(nullptr);
    Runtime::Get().ActivateBuilt(builder.roots());
    return Ok{};
}

Status LoadNamedScene(const std::string& name) {
    std::string file = Resources::Locate("scenes/" + name, ".json");
    if (file.empty()) return Error{name, "", "no scene of that name in the content"};
    return LoadSceneFile(file);
}

void InstallContentLoaders() {
    Resources::RegisterLoader<ObjectTemplate>([](const std::string& path, Error& err) -> std::shared_ptr<ObjectTemplate> {
        std::string file = Resources::Locate(path, ".json");
        if (file.empty()) {
            err = Error{path, "", "no such template"};
            return nullptr;
        }
        auto json = Resources::ReadJsonFile(file);
        if (!json) {
            err = json.error();
            return nullptr;
        }
        // Only the JSON is kept here; its contents are first checked when a copy is built, and the
        // file name is stored for those messages.
        return std::make_shared<ObjectTemplate>(ObjectTemplate{file, std::move(json).value()});
    });
    SceneManager::SetLoader(&LoadNamedScene);
}

}  // namespace engine
