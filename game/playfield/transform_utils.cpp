/*
 * Flattens a transform subtree into a list by recursion; the sprite lookup runs over that same
 * list, so both share one traversal order and one treatment of a null root.
 */
#include "game/playfield/transform_utils.h"

#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"

namespace game {
namespace {

void Collect(engine::Transform* t, std::vector<engine::Transform*>& out) {
    out.push_back(t);
    for (engine::Transform* child : t->children()) Collect(child, out);
}

}  // namespace

std::vector<engine::Transform*> TransformUtils::FindAllChildrenIncludingInactive(engine::Transform* t) {
    std::vector<engine::Transform*> out;
    // A null root leaves the list empty, so GetAllSpriteRenderers then returns an empty list too.
    if (t) Collect(t, out);
    return out;
}

std::vector<engine::SpriteRenderer*> TransformUtils::GetAllSpriteRenderers(engine::Transform* t) {
    std::vector<engine::SpriteRenderer*> out;
    for (engine::Transform* each : FindAllChildrenIncludingInactive(t))
        if (auto* renderer = each->gameObject()->GetComponent<engine::SpriteRenderer>()) out.push_back(renderer);
    return out;
}

}  // namespace game
