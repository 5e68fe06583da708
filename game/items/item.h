#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/vector3.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/serial/object_template.h"
#include "engine/serial/reflect.h"
#include "game/items/i_hittable.h"
#include "game/items/i_poolable.h"
#include "game/items/item_type.h"
#include "game/items/pooled_object.h"
#include "game/specials/striped_item.h"

namespace game {

// One playable piece on the field. An item is a pooled object made from a template: this
// component, its colour (IColorableComponent), selection look (IHighlightableComponent),
// destruction (IDestroyableComponent), physics controller (ItemPhysicsManger), pool stamp
// (IPoolableComponent), sounds (ItemSound), a circle collider, a 2D body and a sprite renderer.
// The first child holds the visuals that selection scales and outlines. Special kinds add
// their own behaviour component and optionally health and sticks.
//
// Besides its sub-type, the item knows how to turn itself into a special item (ChangeType):
// a pooled special item takes its place and colour, and the item goes back to the pool.
class Item : public engine::Behaviour, public IHittable, public IPoolable {
public:
    // authored
    std::vector<std::shared_ptr<engine::Sprite>> itemsAnimation;  // per colour, for FLOWER
    std::vector<StripedItem> stripedItems;
    std::vector<std::shared_ptr<engine::Sprite>> packageItems;    // per colour, for PACKAGE
    std::vector<std::shared_ptr<engine::Sprite>> ChocoBombItems;  // [0] for CHOCOBOMB
    std::vector<std::shared_ptr<engine::Sprite>> bombItems;       // per colour, for BOMB
    ItemsTypes NextType = ItemsTypes::NONE;  // pending sub-type, applied on enable or by FinishedChangeType
    ItemsTypes CurrentType = ItemsTypes::NONE;
    engine::Ref<engine::Animator> anim;                           // may be absent
    std::shared_ptr<engine::ObjectTemplate> timerTextTemplate;    // bomb countdown label
    std::shared_ptr<engine::ObjectTemplate> wickBurningTemplate;  // bomb's burning wick
    int bombTimer = 0;                      // 0 or less: the level controller's countdown is taken
    engine::Ref<engine::GameObject> light;  // glow shown while highlighted

    // state
    engine::Ref<engine::SpriteRenderer> sprRenderer;  // found when created
    bool falling = false;
    ItemsTypes debugType = ItemsTypes::NONE;  // copy of CurrentType for inspection
    bool destroying = false;                  // a destruction is under way
    bool animationFinished = false;
    float xScale = 1.0f;
    float yScale = 1.0f;
    engine::Ref<engine::GameObject> timerText;  // the bomb's countdown label
    bool awaken = false;
    engine::Ref<Item> item;  // itself, set on enable
    bool highlight = false;
    bool stayLight = false;
    int id = 0;                          // the scene object's instance id
    engine::Vector3 saveSpritePosition;  // child 0's local position when created

    // Where items look for the template that marks their ingredient kind.
    static constexpr const char* kIngredientArrow = "Prefabs/arrow_ingredients";
    // The flying flower a FLOWER item sets off when it is destroyed.
    static constexpr const char* kFlowerTag = "flower";
    // On a time-limited level an item may carry this child: destroying the item sends it off
    // with its animation and gives kTimeBonusSeconds more.
    static constexpr const char* kTimeBonusChild = "5sec";
    static constexpr const char* kTimeBonusAnimation = "5secfly";
    static constexpr int kTimeBonusSeconds = 5;
    static constexpr float kTimeBonusFlightSeconds = 1.0f;

    // lifecycle
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // IHittable: an ordinary item's reaction to a hit, DestroyItem with the callback.
    void Hit(engine::Vector2 position, std::function<void()> callback) override;
    // IPoolable: child 0 back where it was made, the circle collider on again, and no
    // destruction of an earlier life pending.
    void OnGetFromPool(engine::Vector2 position) override;
    // The item's own end. Does nothing while a destruction is under way or the object is
    // inactive; otherwise, 0.1 s later, a FLOWER item sets off a flying flower, a "5sec" child
    // on a time-limited level flies off and adds its seconds, with showScore the level's
    // single-item score pops up there, and the callback (the destroy step of the hit) runs.
    virtual void DestroyItem(bool showScore = false, std::string anim_name = {}, bool explEffect = false,
                             bool directly = false, std::function<void()> callback = {});

    // The colour of the item's IColorableComponent (kNoColor without one); setting it sets
    // every colourable part of the object and its children.
    int color() const;
    void SetColor(int value);

    // ChangeType with a random striped direction.
    PooledObject SetType(std::string_view tagType);
    // Puts a pooled object of `tagType` in this item's place and returns it; this item takes
    // its pending sub-type and goes back to the pool. Physics is held still meanwhile, so no
    // step sees both. With nothing in the pool for the tag the item stays as it was, usable,
    // and nothing is returned. A striped newcomer takes the striped direction (-1: 0 or 1 at
    // random).
    PooledObject ChangeType(std::string_view tagType, int stripedSubtype = -1);
    // Applies NextType (its sprite for the item's colour), hits the obstacles beside the item
    // and returns it to the pool.
    void FinishedChangeType();

    // Woken for display: selected look on.
    void AwakeItem();
    void SleepItem();
    // A glow that stays on while this is called at least every 0.1 s.
    void SetHightlighted();
    void SetAnimationDestroyingFinished() { animationFinished = true; }

    // The striped direction ChangeType uses for a requested one: -1 draws 0 or 1.
    static int ResolveStripedSubtype(int requested);
    // An item's own renderer: on the object itself, or else the first one below it (templates
    // keep it on child 0, which selection scales).
    static engine::SpriteRenderer* FindRenderer(const engine::GameObject& object);

private:
    engine::Routine DestroyRoutine(bool showScore, std::function<void()> callback);
    void LaunchFlower();
    // Sets the pooled flower off from `start`; a flower that has no FlowerFly to fly it goes
    // back to the pool.
    void LaunchFlowerFrom(engine::GameObject& flower, engine::Vector2 start);
    void ReleaseTimeBonus();
    engine::Routine HighlightRoutine();
    void SetSpriteFrom(const std::vector<std::shared_ptr<engine::Sprite>>& sprites, int index, const char* list);
    void SetUpBomb();
    engine::GameObject* AddChildFrom(const std::shared_ptr<engine::ObjectTemplate>& from, engine::Vector3 localPosition,
                                     float scale);
};

}  // namespace game

REFLECT(game::Item, itemsAnimation, stripedItems, packageItems, ChocoBombItems, bombItems, NextType, CurrentType, anim,
        timerTextTemplate, wickBurningTemplate, bombTimer, light)
