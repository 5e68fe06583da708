#include "game/specials/striped.h"

#include "engine/core/random.h"
#include "engine/render/sprite_renderer.h"
#include "game/items/i_colorable_component.h"
#include "game/items/item.h"

namespace game {
namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool visible) {
    if (object) object->SetActive(visible);
}

const std::shared_ptr<engine::Sprite>& LookFor(const StripedLooks& looks, int code) {
    switch (code) {
        case 0: return looks.horizontal;
        case 1: return looks.vertical;
        case 2: return looks.cross;
        default: return looks.eight;
    }
}

}  // namespace

void Striped::Awake() {
    if (!typeSet) SetType(engine::Random::Range(0, 2));
}

void Striped::SetType(int t) {
    itemType = t;
    typeSet = true;
    ShowArrows();
    if (auto* colour = GetComponent<IColorableComponent>()) ApplyLook(colour->color);
}

void Striped::OnGetFromPool(engine::Vector2 /*position*/) {
    destroyed = false;
    SetType(engine::Random::Range(0, 2));
}

void Striped::OnColorChanged(int color) { ApplyLook(color); }

void Striped::ShowArrows() {
    for (const auto& arrow : Arrows) Show(arrow, false);
    const size_t count = Arrows.size();
    switch (itemType) {
        case 0:
            if (count > 0) Show(Arrows[0], true);
            break;
        case 1:
            if (count > 1) Show(Arrows[1], true);
            break;
        case 2:
            for (size_t i = 0; i < count && i < 2; ++i) Show(Arrows[i], true);
            break;
        default:
            for (const auto& arrow : Arrows) Show(arrow, true);
            break;
    }
}

void Striped::ApplyLook(int color) {
    if (color < 0 || static_cast<size_t>(color) >= looks.size()) return;
    const std::shared_ptr<engine::Sprite>& sprite = LookFor(looks[static_cast<size_t>(color)], itemType);
    if (!sprite) return;
    if (engine::SpriteRenderer* renderer = Item::FindRenderer(*gameObject())) renderer->sprite = sprite;
}

}  // namespace game
