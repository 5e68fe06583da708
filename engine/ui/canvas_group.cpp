/*
 * Walks from a transform up to the root and folds the enabled CanvasGroups it meets into one alpha
 * or one interactable flag.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/component_cast.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace engine {

float CanvasGroup::AlphaAt(const Transform* t) {
    float alpha = 1.0f;
    for (; t; t = t->parent())
        for (const auto& c : t->gameObject()->components())
            if (auto* g = ComponentCast<const CanvasGroup>(c.get()); g && g->isActiveAndEnabled()) {
                alpha *= g->alpha;
                // Groups further up no longer count: 0.5 under a parent's 0.5 gives 0.25, but
                // stays 0.5 with this flag set.
                if (g->ignoreParentGroups) return alpha;
            }
    return alpha;
}

bool CanvasGroup::InteractableAt(const Transform* t) {
    for (; t; t = t->parent())
        for (const auto& c : t->gameObject()->components())
            if (auto* g = ComponentCast<const CanvasGroup>(c.get()); g && g->isActiveAndEnabled()) {
                if (!g->interactable) return false;
                if (g->ignoreParentGroups) return true;
            }
    return true;
}

}  // namespace engine
