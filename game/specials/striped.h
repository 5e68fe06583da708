#pragma once
#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"
#include "engine/serial/reflect.h"
#include "game/items/i_color_changable.h"
#include "game/items/i_poolable.h"

namespace game {

// The four looks of one colour's striped item, by direction code.
struct StripedLooks {
    std::shared_ptr<engine::Sprite> horizontal;  // 0: the row
    std::shared_ptr<engine::Sprite> vertical;    // 1: the column
    std::shared_ptr<engine::Sprite> cross;       // 2: row and column
    std::shared_ptr<engine::Sprite> eight;       // 3: row, column and both diagonals
};

// A striped item: a coloured item that carries a blast direction, shown by its stripes and its
// arrows. A chain of six or more leaves one behind (its direction grows with the chain), and
// the end-of-level bonus and opened gift boxes make more. Hit, it is destroyed like any item of
// its colour; the level controller's end bonus sets every striped item off in turn.
class Striped : public engine::Behaviour, public IPoolable, public IColorChangable {
public:
    // authored
    // Arrow children: the one shown for code 0 first, for code 1 second, the diagonals after.
    std::vector<engine::Ref<engine::GameObject>> Arrows;
    // One entry per item colour.
    std::vector<StripedLooks> looks;

    // state
    int itemType = 0;  // direction code: 0 row, 1 column, 2 both, anything else eight ways
    bool typeSet = false;
    bool destroyed = false;

    // lifecycle
    void Awake() override;

    // Takes direction code `t`: the arrows and the look of the item's colour follow it.
    void SetType(int t);

    // IPoolable: a fresh direction, 0 or 1 at random.
    void OnGetFromPool(engine::Vector2 position) override;
    // IColorChangable: the look follows the colour.
    void OnColorChanged(int color) override;

private:
    void ShowArrows();
    void ApplyLook(int color);
};

}  // namespace game

REFLECT(game::StripedLooks, horizontal, vertical, cross, eight)
REFLECT(game::Striped, Arrows, looks)
