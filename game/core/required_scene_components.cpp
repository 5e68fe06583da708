#include "game/core/required_scene_components.h"

#include <fmt/format.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "game/core/events_listener.h"
#include "game/core/level_manager.h"
#include "game/core/sound_base.h"

namespace game {
namespace {

constexpr std::string_view kMainCameraTag = "MainCamera";

std::string PathOf(const engine::GameObject& object) {
    std::string path = object.name();
    for (const engine::Transform* t = object.transform()->parent(); t; t = t->parent())
        path = t->gameObject()->name() + "/" + path;
    return path;
}

bool OnOrBelow(const engine::Component& component, const engine::GameObject& object) {
    return component.gameObject() == &object || component.transform()->IsChildOf(object.transform());
}

}  // namespace

std::vector<engine::Error> CheckRequiredSceneComponents(std::string_view file) {
    std::vector<engine::Error> errors;
    const std::string scene = engine::SceneManager::GetActiveScene().name();
    if (scene != "map" && !IsLevelSceneName(scene)) return errors;

    engine::GameObject* camera = engine::Runtime::Get().FindWithTag(kMainCameraTag);
    if (!camera) {
        errors.push_back({std::string(file), "",
                          fmt::format("scene '{}' has no main camera (an object tagged \"{}\") to carry the sound "
                                      "player SoundBase",
                                      scene, kMainCameraTag)});
    } else {
        bool found = false;
        for (SoundBase* player : engine::FindObjectsOfType<SoundBase>())
            found = found || (player->enabled() && OnOrBelow(*player, *camera));
        if (!found)
            errors.push_back({std::string(file), PathOf(*camera),
                              fmt::format("scene '{}' has no SoundBase on its main camera: every sound effect "
                                          "would be skipped",
                                          scene)});
    }

    // The map's listener has nothing to report; a level scene's reports the level's outcome.
    if (!IsLevelSceneName(scene)) return errors;
    bool listens = false;
    for (EventsListener* listener : engine::FindObjectsOfType<EventsListener>()) listens = listens || listener->enabled();
    if (!listens)
        errors.push_back({std::string(file), "",
                          fmt::format("scene '{}' has no EventsListener: the level's start, win and loss would "
                                      "go unreported",
                                      scene)});
    return errors;
}

}  // namespace game
