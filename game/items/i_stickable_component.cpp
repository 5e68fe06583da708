#include "game/items/i_stickable_component.h"

namespace game {

void IStickableComponent::Awake() { UpdateDisplay(); }

void IStickableComponent::DecreaseStick() {
    if (stickCounts > 0) --stickCounts;
    UpdateDisplay();
}

bool IStickableComponent::IsSticked(const engine::GameObject& object) {
    const auto* sticks = object.GetComponent<IStickableComponent>();
    return sticks && sticks->IsSticked();
}

void IStickableComponent::UpdateDisplay() {
    if (stickCounts == currentStickes) return;
    currentStickes = stickCounts;
    // Without both stick objects the template has nothing to draw, and the body is left to the
    // pool, which applies the same rule when it hands the item out.
    if (!stickVertical || !stickHorizontal) return;
    itemBody = GetComponent<engine::Rigidbody2D>();
    const bool horizontal = stickCounts == 1 || stickCounts == 2;
    const bool vertical = stickCounts == 2;
    stickHorizontal->SetActive(horizontal);
    stickVertical->SetActive(vertical);
    if (!itemBody) return;
    // A sticked item does not move; the last stick gone, it falls again.
    itemBody->SetBodyType(stickCounts > 0 ? engine::RigidbodyType2D::Static : engine::RigidbodyType2D::Dynamic);
    itemBody->SetSimulated(true);
}

}  // namespace game
