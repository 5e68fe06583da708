#include "game/items/i_colorable_component.h"

#include <algorithm>
#include <set>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/items/color_generator.h"
#include "game/items/i_color_changable.h"
#include "game/items/i_destroyable_component.h"
#include "game/items/i_highlightable_component.h"
#include "game/items/item.h"
#include "game/items/item_sound.h"

namespace game {
namespace {

// A level with more colours than a template has sprites would say so for every item it
// draws; once per colour and sprite count is enough to find the template.
void ReportColorWithoutSprite(int color, size_t sprites, const std::string& object) {
    static std::set<std::pair<int, size_t>> reported;
    if (!reported.insert({color, sprites}).second) return;
    engine::Log::Warning(
        "IColorableComponent on '{}': colour {} has no sprite (the template has {}); the item keeps "
        "its colour and its sprite",
        object, color, sprites);
}

}  // namespace

void IColorableComponent::Awake() {
    highlightable_ = GetComponent<IHighlightableComponent>();
    destroyable_ = GetComponent<IDestroyableComponent>();
    itemSound_ = GetComponent<ItemSound>();
    // An item placed by hand in a level keeps the colour written for it; without this its
    // sprite would stay the template's first colour while the item counts as another.
    if (!RandomColorOnAwake) SetColor(color);
}

void IColorableComponent::Start() {
    // An item placed by hand without a colour of its own draws one for the level once it is in
    // the scene; pooled copies have drawn theirs when they were handed out.
    if (RandomColorOnAwake && !colorChosen_) RandomizeColor();
}

void IColorableComponent::SetColor(int newColor) {
    if (newColor < 0) return;
    color = newColor;
    colorChosen_ = true;
    if (!Sprites.empty()) {
        if (auto* renderer = Item::FindRenderer(*gameObject())) {
            if (static_cast<size_t>(newColor) < Sprites.size())
                renderer->sprite = Sprites[static_cast<size_t>(newColor)];
            else
                ReportColorWithoutSprite(newColor, Sprites.size(), gameObject()->name());
        }
    }
    for (IColorChangable* listener : gameObject()->GetComponentsInChildren<IColorChangable>(true))
        listener->OnColorChanged(newColor);
}

void IColorableComponent::RandomizeColor() {
    const int drawn = ColorGenerator::GenColor(kMaxColors);
    color = drawn;
    SetColor(drawn);
    for (IColorableComponent* part : gameObject()->GetComponentsInChildren<IColorableComponent>(true))
        part->SetColor(drawn);
}

void IColorableComponent::OnAnimChangeColor() {
    if (GetComponent<Item>()) RandomizeColor();
}

std::vector<IColorableComponent*> IColorableComponent::GetNearMatches() const {
    const std::string& ownTag = tag();
    const bool large = ownTag.find("nested") != std::string::npos || ownTag == "potion";
    const float radius = large ? kNestedTouchRadius : kTouchRadius;
    std::vector<IColorableComponent*> matches;
    for (engine::Collider2D* collider :
         engine::Physics2D::OverlapCircleAll(transform()->position(), radius, engine::Physics2D::kAllLayers)) {
        if (collider->gameObject() == gameObject()) continue;
        auto* other = collider->GetComponent<IColorableComponent>();
        if (!other || (other->color != color && other->color != kNoColor)) continue;
        if (std::find(matches.begin(), matches.end(), other) == matches.end()) matches.push_back(other);
    }
    return matches;
}

void IColorableComponent::OnGetFromPool(engine::Vector2 /*position*/) {
    if (RandomColorOnAwake) RandomizeColor();
}

}  // namespace game
