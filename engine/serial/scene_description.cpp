/*
 * Loads a scene's JSON, lets callers edit it in place and hands the result to the scene loader.
 * Load finds and checks the file; ComponentFields and AddChild both reach their target through
 * Object, which walks a slash-separated path of names. The pointers handed out lead into json_, so
 * edits made through them are what Build passes on.
 */
#include "engine/serial/scene_description.h"

#include "engine/serial/object_template.h"
#include "engine/serial/resources.h"

namespace engine {
namespace {

// A list that is not an array yields null, which Object reports as a missing path. Among siblings
// with the same name the first wins.
nlohmann::json* ChildNamed(nlohmann::json& list, std::string_view name) {
    if (!list.is_array()) return nullptr;
    for (auto& object : list)
        if (object.is_object() && object.value("name", std::string()) == name) return &object;
    return nullptr;
}

}  // namespace

// source_ copies the member file_ because the parameter has already been moved from; this relies
// on file_ being declared before source_.
SceneDescription::SceneDescription(std::string file, nlohmann::json json)
    : file_(std::move(file)), source_(file_), json_(std::move(json)) {}

Result<SceneDescription> SceneDescription::Load(std::string_view name) {
    std::string file = Resources::Locate("scenes/" + std::string(name), ".json");
    if (file.empty()) return Error{std::string(name), "", "no scene of that name in the content"};
    auto json = Resources::ReadJsonFile(file);
    if (!json) return json.error();
    // The tests run left to right, so operator[] is reached only once "objects" is known to exist
    // and cannot insert a null.
    if (!json.value().is_object() || !json.value().contains("objects") || !json.value()["objects"].is_array())
        return Error{file, "", "a scene file is {\"objects\": [...]}"};
    return SceneDescription(std::move(file), std::move(json).value());
}

Error SceneDescription::Problem(std::string_view path, std::string reason) const {
    return Error{source_, std::string(path), std::move(reason)};
}

Result<nlohmann::json*> SceneDescription::Object(std::string_view path) {
    nlohmann::json* list = &json_["objects"];
    nlohmann::json* found = nullptr;
    std::string_view rest = path;
    while (!rest.empty()) {
        size_t slash = rest.find('/');
        std::string_view name = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        found = ChildNamed(*list, name);
        if (!found) return Problem(path, "the scene has no object at this path");
        if (rest.empty()) break;
        // Checked only when more names follow, so the instance itself can still be the target:
        // with a template on B, "A/B" succeeds and "A/B/C" fails.
        if (found->contains("template"))
            return Problem(path, "the path goes into a template instance; edit the template instead");
        auto children = found->find("children");
        if (children == found->end()) return Problem(path, "the scene has no object at this path");
        list = &*children;
    }
    if (!found) return Problem(path, "an empty object path");
    return found;
}

Result<nlohmann::json*> SceneDescription::ComponentFields(std::string_view path, std::string_view type) {
    auto object = Object(path);
    if (!object) return object.error();
    auto components = object.value()->find("components");
    if (components != object.value()->end() && components->is_array())
        for (auto& component : *components)
            if (component.is_object() && component.value("type", std::string()) == type) {
                nlohmann::json& fields = component["fields"];
                // operator[] adds a null when the key is absent, so a missing and an explicitly
                // null "fields" both become an empty object.
                if (fields.is_null()) fields = nlohmann::json::object();
                if (!fields.is_object()) return Problem(path, "the component's fields are not an object");
                return &fields;
            }
    return Problem(path, "the object has no " + std::string(type) + " component");
}

Status SceneDescription::AddChild(std::string_view path, nlohmann::json object) {
    auto parent = Object(path);
    if (!parent) return parent.error();
    nlohmann::json& children = (*parent.value())["children"];
    if (children.is_null()) children = nlohmann::json::array();
    // Appending may reallocate the array, so pointers to these children obtained earlier from
    // Object must be fetched again.
    children.push_back(std::move(object));
    return Ok{};
}

Status SceneDescription::Build() const { return LoadSceneJson(json_, source_); }

}  // namespace engine
