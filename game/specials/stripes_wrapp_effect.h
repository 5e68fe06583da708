#pragma once
#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/render/sprite_renderer.h"
#include "engine/serial/object_template.h"
#include "engine/serial/reflect.h"

namespace game {

// A decoration around a striped item's picture: a selection ring at twice the item's size
// under it, and the top arrow drawn just beneath the item's sprite so the sprite covers its
// middle.
class StripesWrappEffect : public engine::Behaviour {
public:
    static constexpr const char* kRingName = "BombSelection";
    static constexpr float kRingScale = 2.0f;

    // authored
    engine::Ref<engine::SpriteRenderer> topArrow;
    engine::Ref<engine::SpriteRenderer> bottomArrow;
    std::shared_ptr<engine::ObjectTemplate> bombSelection1;  // the ring
    engine::Ref<engine::SpriteRenderer> itemSprite;
    float offset = 0.2f;

    // lifecycle
    void Awake() override;
};

}  // namespace game

REFLECT(game::StripesWrappEffect, topArrow, bottomArrow, bombSelection1, itemSprite, offset)
