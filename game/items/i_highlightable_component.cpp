#include "game/items/i_highlightable_component.h"

#include "engine/render/sprite_renderer.h"
#include "engine/ui/text.h"
#include "game/selection/selection_manager.h"

namespace game {
namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool visible) {
    if (object) object->SetActive(visible);
}

}  // namespace

void IHighlightableComponent::OnEnable() {
    SelectionManager::OnSelectionStarted.Add(this, &IHighlightableComponent::Blur);
    SelectionManager::OnSelectionEnded.Add(this, &IHighlightableComponent::Clear);
    // Left in a selection when it went back to the pool, it would join no chain and stay dim.
    preSelected = false;
    SetOutline(false);
    SetSelected(false);
    Tint(engine::Color::white());
}

void IHighlightableComponent::OnDisable() {
    SelectionManager::OnSelectionStarted.Remove(this, &IHighlightableComponent::Blur);
    SelectionManager::OnSelectionEnded.Remove(this, &IHighlightableComponent::Clear);
}

void IHighlightableComponent::SetSelected(bool set) {
    if (selectionOutlineObjects.size() > 1) Show(selectionOutlineObjects[1], set);
    Show(lightWheel, set);
    selected = set;
}

void IHighlightableComponent::SetOutline(bool set) {
    if (!selectionOutlineObjects.empty()) Show(selectionOutlineObjects[0], set);
    if (!set) highlighted = false;
}

void IHighlightableComponent::SetLight(bool set) {
    if (tag().find("nested") != std::string::npos) return;
    Show(circleLightObject, set);
}

void IHighlightableComponent::Tint(engine::Color color) {
    for (engine::SpriteRenderer* renderer : gameObject()->GetComponentsInChildren<engine::SpriteRenderer>(true))
        renderer->color = color;
    for (engine::Text* text : gameObject()->GetComponentsInChildren<engine::Text>(true)) text->color = color;
}

void IHighlightableComponent::Blur() { Tint(kBlurColor); }

void IHighlightableComponent::Clear() {
    Tint(engine::Color::white());
    SetLight(false);
    SetOutline(false);
    preSelected = false;
}

}  // namespace game
