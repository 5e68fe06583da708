#pragma once
#include "engine/core/behaviour.h"
#include "engine/serial/reflect.h"

namespace engine {

class Transform;

// Fades, disables and lets pointers through a whole subtree at once: `alpha` multiplies the
// alpha of every graphic below (and of groups below, unless they ignore their parents),
// `interactable` false makes every selectable below non-interactable, `blocksRaycasts` false
// lets the pointer pass through every graphic below.
class CanvasGroup : public Behaviour {
public:
    // authored
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // What the groups on `t` and above make of these, nearest group first; a group that
    // ignores its parents ends the walk.
    static float AlphaAt(const Transform* t);
    static bool InteractableAt(const Transform* t);
};

}  // namespace engine

REFLECT(engine::CanvasGroup, alpha, interactable, blocksRaycasts, ignoreParentGroups)
