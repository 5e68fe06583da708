#pragma once
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/serial/reflect.h"
#include "engine/ui/text.h"

namespace game {

// The panels at the end of a level ("MenuComplete", "MenuFailed"): their buttons call Next,
// Retry and Map by name. When shown, the win panel writes the level's score into `score` and
// lights one of `stars` for each star earned.
class LevelEndMenu : public engine::Behaviour {
public:
    // authored
    engine::Ref<engine::Text> score;
    // The lit star images, first to third.
    std::vector<engine::Ref<engine::GameObject>> stars;

    // lifecycle
    void OnEnable() override;

    // The next level when the content has one, otherwise the map.
    void Next();
    // This level again.
    void Retry();
    void Map();

    // The scene Next goes to after `level`: "level" + (level + 1) when that level has its asset,
    // "map" otherwise.
    static std::string NextSceneAfter(int level);

private:
    void ShowResult();
    int CurrentLevel() const;
};

}  // namespace game

REFLECT(game::LevelEndMenu, score, stars)
