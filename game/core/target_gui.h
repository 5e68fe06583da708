#pragma once
#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"
#include "engine/serial/reflect.h"
#include "engine/ui/image.h"

namespace game {

// The level's goal counter on the top bar: the number of diamonds still missing, swapped for
// a check mark once none is. Collected diamonds fly to where it stands on screen.
class TargetGUI : public engine::Behaviour {
public:
    // authored
    engine::Ref<engine::GameObject> bigBack;
    engine::Ref<engine::GameObject> small;
    engine::Ref<engine::GameObject> check;
    engine::Ref<engine::GameObject> text;
    engine::Ref<engine::GameObject> textForMenu;
    engine::Ref<engine::Image> image;
    std::shared_ptr<engine::Sprite> star;
    std::shared_ptr<engine::Sprite> bomb;

    // lifecycle
    void OnEnable() override;

    // The count shows, the check mark does not.
    void Reset();
    // The goal is met: the check mark replaces the count.
    void Done();
    // The large look of the menus (true) or the small one of the top bar (false).
    void SetBack(bool show);
    // Puts a sprite into the icon; an empty one leaves the icon as it is.
    void SetSprite(std::shared_ptr<engine::Sprite> sprite);
};

}  // namespace game

REFLECT(game::TargetGUI, bigBack, small, check, text, textForMenu, image, star, bomb)
