#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/result.h"

namespace engine {

class GameObject;

// A loaded scene: a name and its root objects.
class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    bool isLoaded() const { return loaded_; }
    std::vector<GameObject*> GetRootGameObjects() const;

private:
    friend class Runtime;
    std::string name_;
    bool loaded_ = true;
};

// Scene switching. A load requested in a frame happens at that frame's destroy point, so the
// code that asked finishes its frame in the old scene.
class SceneManager {
public:
    // Builds the named scene's objects into the (new, empty) active scene.
    using Loader = std::function<Status(const std::string& name)>;

    static void LoadScene(std::string name);
    static Scene& GetActiveScene();
    static void SetLoader(Loader loader);
    // The scene loaded instead when a requested scene cannot be built (after one log line),
    // so a bad or missing scene never leaves the player in an empty world. Empty: none.
    static void SetFallbackScene(std::string name);
    static bool loadPending();

    // Raised after a scene has been built and activated, with its name.
    static Event<const std::string&>& sceneLoaded();
};

}  // namespace engine
