#pragma once
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/color.h"
#include "engine/core/ref.h"
#include "engine/serial/reflect.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

// The counter that floats above the finger while a chain is dragged: the chain's length in
// the chain's colour, and the arrows of the striped item the chain would leave behind (one
// line from 6 items, four directions from 9, eight from 12). One pooled copy serves every
// selection. Its class-wide `type` is the stripe direction the level controller gives the
// striped item once the chain is released, so it outlives the counter's deactivation.
class TouchCounter : public engine::Behaviour {
public:
    static constexpr engine::Color kDimmed{1.0f, 1.0f, 1.0f, 0.5f};
    static constexpr engine::Color kLit{1.0f, 1.0f, 1.0f, 1.0f};
    // Chain lengths from which the striped item is single-line, four-direction, eight-direction.
    static constexpr int kOneLine = 6;
    static constexpr int kFourDirections = 9;
    static constexpr int kEightDirections = 12;

    // authored
    engine::Ref<engine::Text> text;
    // The four direction arrows: the one lit for code 1 (vertical) first, the one for code 0
    // (horizontal) second, then the two diagonals.
    std::vector<engine::Ref<engine::Image>> Arrows;

    // Flips on every enable, so successive selections alternate their single-line direction.
    bool switchedType = false;

    // The direction code the current chain would produce: 0 or 1 one line, 2 four
    // directions, 3 eight.
    inline static int type = 0;

    // lifecycle
    // All arrows dim; `type` becomes this selection's single-line code (0 on the first enable).
    void OnEnable() override;

    // Every colour part of the counter and its children takes the chain's colour.
    void SetColor(int selectedColor);
    void UpdateCount(int count);
    // Follows the chain's length: from kOneLine the current single-line code is shown, from
    // kFourDirections code 2, beyond kEightDirections - 1 code 3. A code once raised stays
    // for the rest of the selection. `reachedNextBonus` is not read.
    void NextType(int count, bool reachedNextBonus);
    // Lights the arrows of direction code `t` (0 the second arrow, 1 the first, 2 the first two,
    // any other all) and dims the rest.
    void SetType(int t);

private:
    void DimAll();
    void Light(size_t index);
};

}  // namespace game

REFLECT(game::TouchCounter, text, Arrows)
