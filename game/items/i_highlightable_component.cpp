#include "game/items/i_highlightable_component.h"

namespace game {
namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool visible) {
    if (object) object->SetActive(visible);
}

}  // namespace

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

}  // namespace game
