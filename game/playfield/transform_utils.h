#pragma once
#include <vector>

namespace engine {
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace game {

// Walks an object's subtree, inactive parts included: the highlight and the lock recolour
// every sprite of an item, also those hidden at the moment.
class TransformUtils {
public:
    // `t` first, then each child's own list in child order (depth first, pre-order).
    static std::vector<engine::Transform*> FindAllChildrenIncludingInactive(engine::Transform* t);
    // The sprite renderer of each transform of that list, in that order; transforms without
    // one are skipped.
    static std::vector<engine::SpriteRenderer*> GetAllSpriteRenderers(engine::Transform* t);
};

}  // namespace game
