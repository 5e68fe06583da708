#pragma once
#include <memory>
#include <vector>

#include "engine/render/sprite.h"

namespace game {

// What an editor shows for a colourable piece: one sprite per colour and the one it shows
// while the colour is still to be drawn at random.
class IColorEditor {
public:
    virtual ~IColorEditor() = default;
    virtual const std::vector<std::shared_ptr<engine::Sprite>>& GetSprites() const = 0;
    virtual const std::shared_ptr<engine::Sprite>& GetRandomEditorSprite() const = 0;
};

}  // namespace game
