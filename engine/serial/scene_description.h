#pragma once
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

#include "engine/core/result.h"

namespace engine {

// A scene file's JSON, edited in memory before it is built. A game fills one base scene with
// per-level data this way, so a new level is a data file rather than another copy of the
// scene, and every object is still created in the one scene-load pass (same Awake order,
// references resolved across the whole scene).
class SceneDescription {
public:
    SceneDescription(std::string file, nlohmann::json json);

    // Reads "scenes/<name>.json" from the content roots.
    static Result<SceneDescription> Load(std::string_view name);

    // The object at a name path from a root object ("Main Camera/Background"). Paths go
    // through authored children only: a template instance's insides live in its template.
    Result<nlohmann::json*> Object(std::string_view path);
    // The "fields" of the first component of `type` on the object at `path` (created empty
    // when the component has none).
    Result<nlohmann::json*> ComponentFields(std::string_view path, std::string_view type);
    // Appends `object` to the children of the object at `path`.
    Status AddChild(std::string_view path, nlohmann::json object);

    // What errors name as the file; edits may say what was merged in ("base.json + data.json").
    void SetSource(std::string source) { source_ = std::move(source); }
    const std::string& source() const { return source_; }
    const std::string& file() const { return file_; }
    const nlohmann::json& json() const { return json_; }

    // Builds the description into the active scene, as loading its file would.
    Status Build() const;

private:
    Error Problem(std::string_view path, std::string reason) const;

    std::string file_;
    std::string source_;
    nlohmann::json json_;
};

}  // namespace engine
