#pragma once
#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"
#include "engine/serial/reflect.h"
#include "game/items/i_color_editor.h"
#include "game/items/i_poolable.h"
#include "game/items/item_type.h"

namespace game {

class IDestroyableComponent;
class IHighlightableComponent;
class ItemSound;

// An item's colour: the index that decides which items chain together, and the sprite drawn
// for it. Each time the pool hands the item out it draws a new colour for the level being
// played (unless the template keeps its own).
class IColorableComponent : public engine::Behaviour, public IPoolable, public IColorEditor {
public:
    static constexpr float kTouchRadius = 1.2f;
    static constexpr float kNestedTouchRadius = 1.5f;

    // authored
    int color = 0;
    // One sprite per colour; empty leaves the sprite as the template drew it.
    std::vector<std::shared_ptr<engine::Sprite>> Sprites;
    std::shared_ptr<engine::Sprite> randomEditorSprite;
    // Draw a random colour each time the object is taken from the pool.
    bool RandomColorOnAwake = true;

    // lifecycle
    void Awake() override;
    void Start() override;

    // A negative colour changes nothing. Otherwise the colour is stored, the item's sprite
    // becomes that colour's sprite (a colour the sprite list does not reach keeps the colour
    // and the sprite, with one log line), and every IColorChangable on the object and below it
    // hears of it.
    void SetColor(int newColor);
    // Draws a colour for the current level and gives it to this and every other colourable
    // part of the object and its children.
    void RandomizeColor();
    // Animation event of the no-matches shuffle: a new colour, on items only.
    void OnAnimChangeColor();
    // The touching same-coloured neighbours, the rule that decides which items may follow
    // each other in a chain: every other object with a colour part whose collider (any layer)
    // reaches into a circle around this item's position (kNestedTouchRadius for nested boxes
    // and potions, which are larger, else kTouchRadius), whose colour is this one's or -1.
    // A multicolour neighbour (-1) therefore matches every colour, while a multicolour item
    // itself matches only other multicolour ones. Each once, in the order the query found them.
    std::vector<IColorableComponent*> GetNearMatches() const;

    // IPoolable
    void OnGetFromPool(engine::Vector2 position) override;

    // IColorEditor
    const std::vector<std::shared_ptr<engine::Sprite>>& GetSprites() const override { return Sprites; }
    const std::shared_ptr<engine::Sprite>& GetRandomEditorSprite() const override { return randomEditorSprite; }

    // Siblings found when created.
    IHighlightableComponent* highlightable() const { return highlightable_.get(); }
    IDestroyableComponent* destroyable() const { return destroyable_.get(); }
    ItemSound* itemSound() const { return itemSound_.get(); }

private:
    engine::Ref<IHighlightableComponent> highlightable_;
    engine::Ref<IDestroyableComponent> destroyable_;
    engine::Ref<ItemSound> itemSound_;
    // A colour has been given (by the pool's hand-out, the level data or a change since).
    bool colorChosen_ = false;
};

}  // namespace game

REFLECT(game::IColorableComponent, color, Sprites, randomEditorSprite, RandomColorOnAwake)
