/*
 * Looks for content settings that would make striped items or their effects misbehave, and returns
 * one error per problem, or an empty list when all is well. CheckStripedArrows reads objects that
 * are already in the scene, so the template must be built first. CheckPooledStripedEffects works
 * from the asset file: it builds each listed template for a moment, judges the copy by its tag and
 * components, and destroys it again.
 */
#include "game/specials/striped_content_check.h"

#include <fmt/format.h>

#include <array>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/serial/object_template.h"
#include "engine/serial/resources.h"
#include "game/items/auto_destructor.h"
#include "game/items/pooler_scriptable.h"
#include "game/specials/explosion_wave_effect.h"
#include "game/specials/striped.h"
#include "game/specials/striped_arrow.h"
#include "game/specials/striped_effect.h"

namespace game {
namespace {

// Striped and StripedEffect take these from the pool and keep no handle to send them back. The
// tags come from those classes, so a changed tag is followed here; other tags are not checked.
constexpr std::array<std::string_view, 2> kSelfReturningTags{Striped::kBeamTag, StripedEffect::kWaveTag};
// ShowArrows uses index 0 for the row and 1 for the column; with fewer, one direction would show
// nothing.
constexpr size_t kMinArrows = 2;

bool ReturnsItself(std::string_view tag) {
    for (std::string_view t : kSelfReturningTags)
        if (t == tag) return true;
    return false;
}

// The problem with the pooled copy `object` of `entry`, or an empty text.
std::string EffectProblem(const engine::GameObject& object, const ObjectPoolItem& entry) {
    const auto* countdown = object.GetComponent<AutoDestructor>();
    // This comes first so that the wave test below can read the countdown without a null test. A
    // copy gets one problem at most.
    if (!countdown || countdown->SecondsToDestroy <= 0.0f)
        return fmt::format("'{}' (tag \"{}\") is left on the field by every striped hit: it needs an AutoDestructor "
                           "with SecondsToDestroy above 0 to go back to the pool",
                           entry.objectToPool, object.tag());
    // With a swing of 0.5 s the wave needs 1 s: a countdown of 0.9 is reported and 1.0 passes. A
    // copy without a wave component skips this test.
    if (const auto* wave = object.GetComponent<ExplosionWaveEffect>();
        wave && countdown->SecondsToDestroy < 2.0f * wave->duration)
        return fmt::format("'{}' goes back to the pool after {} s, before its wave's two swings of {} s end",
                           entry.objectToPool, countdown->SecondsToDestroy, wave->duration);
    return {};
}

}  // namespace

std::vector<engine::Error> CheckStripedArrows(std::string_view file) {
    std::vector<engine::Error> errors;
    for (const Striped* striped : engine::FindObjectsOfType<Striped>()) {
        const std::string where = striped->gameObject()->name();
        if (striped->Arrows.size() < kMinArrows) {
            errors.push_back({std::string(file), where,
                              fmt::format("a Striped component has {} arrows; it needs at least {}, the row's first "
                                          "and the column's second",
                                          striped->Arrows.size(), kMinArrows)});
            // A list that is too short is reported once, and the arrows it does have are not
            // looked at.
            continue;
        }
        for (size_t i = 0; i < striped->Arrows.size(); ++i) {
            const engine::GameObject* arrow = striped->Arrows[i].get();
            // The empty slot is ruled out first, as the next test calls into the arrow. Numbers in
            // the messages count from 0.
            if (!arrow)
                errors.push_back({std::string(file), where, fmt::format("arrow {} of the Striped component is empty", i)});
            else if (!arrow->GetComponent<StripedArrow>())
                errors.push_back({std::string(file), where,
                                  fmt::format("arrow {} ('{}') has no StripedArrow: it would turn with the item", i,
                                              arrow->name())});
        }
    }
    return errors;
}

std::vector<engine::Error> CheckPooledStripedEffects(std::string_view file) {
    auto pool = engine::Resources::ReadAssetFile<PoolerScriptable>(std::string(file));
    if (!pool) return {};  // another kind of asset, or one the asset check reports
    std::vector<engine::Error> errors;
    const std::vector<ObjectPoolItem>& entries = pool.value().itemsToPool;
    // The index goes into the error's path: the fourth entry is reported at
    // /fields/itemsToPool/3/objectToPool.
    for (size_t i = 0; i < entries.size(); ++i) {
        auto made = engine::Resources::TryLoad<engine::ObjectTemplate>(entries[i].objectToPool);
        if (!made) continue;  // a missing template is a problem of its own
        auto copy = engine::InstantiateTemplate(*made.value(), nullptr);
        if (!copy) continue;
        engine::GameObject* object = copy.value();
        if (ReturnsItself(object->tag()))
            if (std::string problem = EffectProblem(*object, entries[i]); !problem.empty())
                errors.push_back({std::string(file), fmt::format("/fields/itemsToPool/{}/objectToPool", i), problem});
        // Reached with or without a problem; both skips above happen before there is a copy to
        // remove.
        engine::Destroy(object);
    }
    return errors;
}

}  // namespace game
