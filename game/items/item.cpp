#include "game/items/item.h"

#include <set>
#include <string>

#include "engine/anim/animation.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/serial/resources.h"
#include "game/core/game_state.h"
#include "game/core/level_goal.h"
#include "game/core/level_manager.h"
#include "game/items/component_by_name.h"
#include "game/items/i_colorable_component.h"
#include "game/items/i_destroyable_component.h"
#include "game/items/i_highlightable_component.h"
#include "game/items/i_poolable_component.h"
#include "game/items/object_pooler.h"
#include "game/specials/flower_fly.h"
#include "game/specials/striped.h"

namespace game {
namespace {

constexpr float kDestroyDelay = 0.1f;
constexpr float kHighlightCheckSeconds = 0.1f;

// Sprite lists are content; one line per list and index is enough to find the template.
void ReportMissingSprite(const char* list, int index, size_t size) {
    static std::set<std::pair<std::string, int>> reported;
    if (!reported.insert({list, index}).second) return;
    engine::Log::Warning("Item: {} has no sprite for colour {} (it has {}); the sprite stays as it is", list, index,
                         size);
}

}  // namespace

void Item::Awake() {
    sprRenderer = FindRenderer(*gameObject());
    if (transform()->childCount() > 0) saveSpritePosition = transform()->GetChild(0)->localPosition();
    if (!anim) anim = GetComponentInChildren<engine::Animator>(true);
}

void Item::OnEnable() {
    falling = true;
    item = this;
    id = gameObject()->GetInstanceID();
    gameObject()->SetName("Item " + std::to_string(id));
    if (NextType != ItemsTypes::NONE) {
        CurrentType = debugType = NextType;
        NextType = ItemsTypes::NONE;
        falling = false;
    }
    // A new life: nothing of a destruction the last one began (or finished) carries over.
    destroying = false;
    animationFinished = false;
    const engine::Vector3 scale = transform()->localScale();
    xScale = scale.x;
    yScale = scale.y;
    if (CurrentType == ItemsTypes::INGREDIENT) {
        auto arrow = engine::Resources::Load<engine::ObjectTemplate>(kIngredientArrow);
        if (arrow) AddChildFrom(arrow, {0.66f, -0.53f, 0.0f}, 0.6f);
    }
}

void Item::OnDisable() {
    // Going back to the pool ends this life: a destruction or a glow cut short by the
    // deactivation must not carry over, or the reused item could never be destroyed (it would
    // look mid-destruction) nor glow again.
    destroying = false;
    highlight = false;
    stayLight = false;
}

void Item::Hit(engine::Vector2 /*position*/, std::function<void()> callback) {
    DestroyItem(false, {}, false, false, std::move(callback));
}

void Item::OnGetFromPool(engine::Vector2 /*position*/) {
    if (transform()->childCount() > 0) transform()->GetChild(0)->SetLocalPosition(saveSpritePosition);
    if (auto* circle = GetComponent<engine::CircleCollider2D>()) circle->SetEnabled(true);
    destroying = false;
    animationFinished = false;
}

void Item::DestroyItem(bool showScore, std::string /*anim_name*/, bool /*explEffect*/, bool /*directly*/,
                       std::function<void()> callback) {
    // Only a routine that really starts may mark the destruction: an inactive item can run
    // none, and a mark left behind would make it immune once the pool hands it out again.
    if (destroying || !gameObject()->activeInHierarchy()) return;
    destroying = true;
    StartCoroutine(DestroyRoutine(showScore, std::move(callback)));
}

engine::Routine Item::DestroyRoutine(bool showScore, std::function<void()> callback) {
    co_await engine::WaitForSeconds{kDestroyDelay};
    if (CurrentType == ItemsTypes::FLOWER) LaunchFlower();
    ReleaseTimeBonus();
    if (LevelManager* level = LevelManager::THIS.get(); showScore && level) {
        const engine::Vector3 at = transform()->position();
        level->PopupScore(level->scoreForItem, {at.x, at.y});
    }
    if (!destroying) co_return;
    destroying = false;
    if (callback) callback();
}

void Item::LaunchFlower() {
    if (!ObjectPooler::Instance) return;
    const PooledObject flower = ObjectPooler::Instance->GetPooledObject(kFlowerTag);
    if (!flower) return;
    const engine::Vector3 at = transform()->position();
    flower->transform()->SetPosition(at);
    LaunchFlowerFrom(*flower.get(), {at.x, at.y});
}

void Item::LaunchFlowerFrom(engine::GameObject& flower, engine::Vector2 start) {
    if (auto* fly = flower.GetComponent<FlowerFly>())
        fly->Launch(start);
    else
        flower.SetActive(false);
}

void Item::ReleaseTimeBonus() {
    LevelManager* level = LevelManager::THIS.get();
    if (!level || level->limitType != LIMIT::TIME) return;
    engine::Transform* bonus = transform()->Find(kTimeBonusChild);
    if (!bonus) return;
    // It flies off on its own while the item goes back to the pool.
    bonus->SetParent(nullptr, true);
    engine::GameObject* flying = bonus->gameObject();
    if (auto* animation = flying->GetComponent<engine::Animation>())
        animation->Play(kTimeBonusAnimation);
    else if (auto* animator = flying->GetComponent<engine::Animator>())
        animator->Play(kTimeBonusAnimation);
    engine::Destroy(flying, kTimeBonusFlightSeconds);
    if (level->gameStatus() == GameState::Playing) level->Limit += kTimeBonusSeconds;
}

int Item::color() const {
    const auto* colorable = GetComponent<IColorableComponent>();
    return colorable ? colorable->color : kNoColor;
}

void Item::SetColor(int value) {
    for (IColorableComponent* part : gameObject()->GetComponentsInChildren<IColorableComponent>(true))
        part->SetColor(value);
}

PooledObject Item::SetType(std::string_view tagType) { return ChangeType(tagType, -1); }

int Item::ResolveStripedSubtype(int requested) { return requested == -1 ? engine::Random::Range(0, 2) : requested; }

PooledObject Item::ChangeType(std::string_view tagType, int stripedSubtype) {
    stripedSubtype = ResolveStripedSubtype(stripedSubtype);
    // Held still for the swap so no physics step sees the old item and the newcomer at once.
    // Afterwards the simulation is as it was: on during play, and still off when boosts change
    // items before the opening sequence has switched it on.
    const bool simulating = engine::Physics2D::autoSimulation();
    engine::Physics2D::SetAutoSimulation(false);
    auto* circle = GetComponent<engine::CircleCollider2D>();
    if (circle) circle->SetEnabled(false);

    PooledObject newcomer;
    if (ObjectPooler::Instance) newcomer = ObjectPooler::Instance->GetPooledObject(tagType);
    if (!newcomer) {
        // The pool has said why (no such tag, or every copy in use); this item stays in play.
        if (circle) circle->SetEnabled(true);
        engine::Physics2D::SetAutoSimulation(simulating);
        engine::Log::Warning("Item: nothing in the pool for \"{}\"; '{}' stays as it is", tagType,
                             gameObject()->name());
        return {};
    }

    const int oldColor = color();
    const engine::Vector3 at = transform()->position();
    if (auto* poolable = newcomer->GetComponent<IPoolableComponent>()) poolable->SetupFromPool({at.x, at.y});
    // The multicolour item keeps the no-colour it drew; everything else takes the old colour.
    if (tagType != kMulticolorTag) {
        for (IColorableComponent* part : newcomer->GetComponentsInChildren<IColorableComponent>(true))
            part->SetColor(oldColor);
    }
    if (auto* striped = newcomer->GetComponent<Striped>()) striped->SetType(stripedSubtype);
    engine::Physics2D::SetAutoSimulation(simulating);
    FinishedChangeType();
    return newcomer;
}

void Item::FinishedChangeType() {
    const int c = color();
    switch (NextType) {
        case ItemsTypes::PACKAGE:
            SetSpriteFrom(packageItems, c, "packageItems");
            break;
        case ItemsTypes::CHOCOBOMB:
            SetSpriteFrom(ChocoBombItems, 0, "ChocoBombItems");
            break;
        case ItemsTypes::BOMB:
            SetSpriteFrom(bombItems, c, "bombItems");
            SetUpBomb();
            break;
        case ItemsTypes::FLOWER:
            SetSpriteFrom(itemsAnimation, c, "itemsAnimation");
            break;
        default:
            break;
    }
    CurrentType = debugType = NextType;
    NextType = ItemsTypes::NONE;
    // Leaving the field as another item takes its place damages the obstacles beside it, as a
    // destroyed item does.
    if (auto* destroyable = GetComponent<IDestroyableComponent>()) destroyable->DestroyAround();
    gameObject()->SetActive(false);
}

void Item::SetSpriteFrom(const std::vector<std::shared_ptr<engine::Sprite>>& sprites, int index, const char* list) {
    if (index < 0 || static_cast<size_t>(index) >= sprites.size()) {
        ReportMissingSprite(list, index, sprites.size());
        return;
    }
    if (sprRenderer) sprRenderer->sprite = sprites[static_cast<size_t>(index)];
}

void Item::SetUpBomb() {
    if (engine::GameObject* label = AddChildFrom(timerTextTemplate, {1.5f, -0.8f, 0.0f}, 1.0f)) {
        // The countdown is drawn by the label's first child.
        timerText = label->transform()->childCount() > 0 ? label->transform()->GetChild(0)->gameObject() : label;
    }
    if (bombTimer <= 0 && LevelManager::THIS) bombTimer = LevelManager::THIS->bombTimer;
    AddChildFrom(wickBurningTemplate, {0.69f, 0.85f, 0.0f}, 0.2f);
}

engine::GameObject* Item::AddChildFrom(const std::shared_ptr<engine::ObjectTemplate>& from,
                                       engine::Vector3 localPosition, float scale) {
    if (!from) return nullptr;
    auto made = engine::InstantiateTemplate(*from, transform());
    if (!made) {
        engine::Log::Error("Item: cannot build '{}': {}", from->file, made.error().ToString());
        return nullptr;
    }
    engine::Transform* t = made.value()->transform();
    t->SetLocalPosition(localPosition);
    t->SetLocalScale({scale, scale, scale});
    return made.value();
}

void Item::AwakeItem() {
    awaken = true;
    if (auto* highlightable = GetComponent<IHighlightableComponent>()) highlightable->SetSelected(true);
}

void Item::SleepItem() {
    awaken = false;
    if (!anim) return;
    if (auto* highlightable = GetComponent<IHighlightableComponent>()) highlightable->SetSelected(false);
}

void Item::SetHightlighted() {
    stayLight = true;
    if (!highlight && gameObject()->activeInHierarchy()) StartCoroutine(HighlightRoutine());
}

engine::Routine Item::HighlightRoutine() {
    highlight = true;
    if (auto* highlightable = GetComponent<IHighlightableComponent>()) highlightable->SetSelected(true);
    while (stayLight) {
        co_await engine::WaitForFixedUpdate{};
        stayLight = false;
        co_await engine::WaitForSeconds{kHighlightCheckSeconds};
    }
    highlight = false;
    if (light) light->SetActive(false);
}

engine::SpriteRenderer* Item::FindRenderer(const engine::GameObject& object) {
    if (auto* own = object.GetComponent<engine::SpriteRenderer>()) return own;
    return object.GetComponentInChildren<engine::SpriteRenderer>(true);
}

}  // namespace game
