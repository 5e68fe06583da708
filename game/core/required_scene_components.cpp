/*
 * Inspects the active scene after loading and gathers every problem into one list instead of
 * stopping at the first. The scene's name decides how much is asked: the map gets only the camera
 * and sound checks, level scenes also the listener check, and other scenes pass with an empty
 * list. Nothing in the scene is changed.
 */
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

// Walks up the parents and puts each name in front, so an object "Bar" under "Top" under "Canvas"
// gives "Canvas/Top/Bar".
std::string PathOf(const engine::GameObject& object) {
    std::string path = object.name();
    for (const engine::Transform* t = object.transform()->parent(); t; t = t->parent())
        path = t->gameObject()->name() + "/" + path;
    return path;
}

// The first test accepts a component on the object itself, the second one on an object beneath it.
bool OnOrBelow(const engine::Component& component, const engine::GameObject& object) {
    return component.gameObject() == &object || component.transform()->IsChildOf(object.transform());
}

// The level flow plays the second "complete" clip at the end bonus and the first "gameOver"
// clip on a loss; shorter lists would leave those moments silent.
void CheckIndexedSoundLists(const SoundBase& player, std::string_view scene, std::string_view file,
                            const std::string& path, std::vector<engine::Error>& errors) {
    // One row per list: its name for the message, the clips it has and the fewest it may have.
    struct Need {
        const char* name;
        size_t have;
        size_t least;
    };
    // The minimum doubles as the clip's position counted from 1: a "complete" list with one clip
    // fails 1 < 2 and is reported as lacking clip 2.
    const Need needs[] = {{"complete", player.complete.size(), kLeastCompleteClips},
                          {"gameOver", player.gameOver.size(), kLeastGameOverClips}};
    for (const Need& need : needs)
        if (need.have < need.least)
            errors.push_back({std::string(file), path,
                              fmt::format("scene '{}': the sound player's list '{}' has {} clips; the level flow "
                                          "plays clip {}",
                                          scene, need.name, need.have, need.least)});
}

}  // namespace

std::vector<engine::Error> CheckRequiredSceneComponents(std::string_view file) {
    std::vector<engine::Error> errors;
    const std::string scene = engine::SceneManager::GetActiveScene().name();
    // Must come before the camera check, or scenes that need no sound player would be reported.
    if (scene != "map" && !IsLevelSceneName(scene)) return errors;

    engine::GameObject* camera = engine::Runtime::Get().FindWithTag(kMainCameraTag);
    if (!camera) {
        errors.push_back({std::string(file), "",
                          fmt::format("scene '{}' has no main camera (an object tagged \"{}\") to carry the sound "
                                      "player SoundBase",
                                      scene, kMainCameraTag)});
    } else {
        SoundBase* found = nullptr;
        // The first enabled player on or below the camera is kept, and only its lists are checked.
        // A player elsewhere in the scene does not count.
        for (SoundBase* player : engine::FindObjectsOfType<SoundBase>())
            if (!found && player->enabled() && OnOrBelow(*player, *camera)) found = player;
        if (found) CheckIndexedSoundLists(*found, scene, file, PathOf(*camera), errors);
        if (!found)
            errors.push_back({std::string(file), PathOf(*camera),
                              fmt::format("scene '{}' has no SoundBase on its main camera: every sound effect "
                                          "would be skipped",
                                          scene)});
    }

    // The map's listener has nothing to report; a level scene's reports the level's outcome.
    if (!IsLevelSceneName(scene)) return errors;
    // One enabled listener is enough, wherever it sits in the scene. Camera and sound errors found
    // earlier are still returned with this one.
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
