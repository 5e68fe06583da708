#pragma once
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "engine/core/quaternion.h"
#include "engine/core/result.h"
#include "engine/core/vector3.h"

namespace engine {

class GameObject;
class Transform;

// A template (prefab): the JSON description of an object tree, instantiated at run time.
// Loaded with Resources::Load<ObjectTemplate>("templates/Item").
struct ObjectTemplate {
    std::string file;
    nlohmann::json description;
};

// Builds a copy of the template: every object and component exists and every reference inside
// it is resolved before the copy's Awake/OnEnable run (inside this call, if it ends up active).
// On a content error nothing is left behind and the error is returned.
Result<GameObject*> InstantiateTemplate(const ObjectTemplate& t, Vector3 position, Quaternion rotation,
                                        Transform* parent = nullptr);
Result<GameObject*> InstantiateTemplate(const ObjectTemplate& t, Transform* parent = nullptr);

// For game code that has no use for the error: null (and one log line) on error.
GameObject* Instantiate(const ObjectTemplate& t, Vector3 position, Quaternion rotation, Transform* parent = nullptr);

// Builds every object of a scene file ({"objects": [...]}) into the active scene, then runs
// the load activation. Used as the scene loader.
Status LoadSceneFile(const std::string& file);
// The same for a scene description already in memory; `file` is what errors name.
Status LoadSceneJson(const nlohmann::json& scene, const std::string& file);
// The default scene loader: "scenes/<name>.json" from the content roots.
Status LoadNamedScene(const std::string& name);

// Registers the ObjectTemplate loader with Resources and the scene loader that reads
// "scenes/<name>.json" from the content roots.
void InstallContentLoaders();

}  // namespace engine
