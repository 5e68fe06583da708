/*
 * Turns a chain's length into a direction code and shows it by tinting arrows. Enabling comes
 * before counting: it replaces the code left by the last selection, which NextType then only
 * raises.
 */
#include "game/specials/touch_counter.h"

#include <string>

#include "engine/core/game_object.h"
#include "game/items/i_colorable_component.h"

namespace game {

void TouchCounter::OnEnable() {
    DimAll();
    type = switchedType ? 1 : 0;
    switchedType = !switchedType;
}

void TouchCounter::SetColor(int selectedColor) {
    for (IColorableComponent* part : gameObject()->GetComponentsInChildren<IColorableComponent>(true))
        part->SetColor(selectedColor);
}

void TouchCounter::UpdateCount(int count) {
    if (text) text->text = std::to_string(count);
}

void TouchCounter::NextType(int count, bool /*reachedNextBonus*/) {
    // Leaves the arrows as they are, so a chain shrinking from 6 to 5 keeps its line lit.
    if (count < kOneLine) return;
    // Only ever raised: a selection that reached four or eight directions keeps them.
    if (count >= kFourDirections && type < 2) type = 2;
    // Needs no guard like the one above, as 3 is the highest code.
    if (count >= kEightDirections) type = 3;
    SetType(type);
}

void TouchCounter::SetType(int t) {
    DimAll();
    switch (t) {
        case 0:
            Light(1);
            break;
        case 1:
            Light(0);
            break;
        case 2:
            Light(0);
            Light(1);
            break;
        default:
            for (size_t i = 0; i < Arrows.size(); ++i) Light(i);
            break;
    }
}

void TouchCounter::DimAll() {
    for (const auto& arrow : Arrows)
        if (arrow) arrow->color = kDimmed;
}

void TouchCounter::Light(size_t index) {
    // A list with fewer arrows or an unset one just lights less.
    if (index < Arrows.size() && Arrows[index]) Arrows[index]->color = kLit;
}

}  // namespace game
