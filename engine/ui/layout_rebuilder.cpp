#include "engine/ui/layout_rebuilder.h"

#include "engine/core/game_object.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

void ApplyAxis(Transform* t, int axis) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    // Size handlers may change the tree: work on copies.
    std::vector<ContentSizeFitter*> fitters;
    std::vector<HorizontalOrVerticalLayoutGroup*> groups;
    for (const auto& c : go->components()) {
        if (auto* f = dynamic_cast<ContentSizeFitter*>(c.get()); f && f->isActiveAndEnabled()) fitters.push_back(f);
        if (auto* g = dynamic_cast<HorizontalOrVerticalLayoutGroup*>(c.get()); g && g->isActiveAndEnabled())
            groups.push_back(g);
    }
    // Size fitters first: a group lays its children out in the size it was given.
    for (ContentSizeFitter* f : fitters) f->SetLayoutAlongAxis(axis);
    for (HorizontalOrVerticalLayoutGroup* g : groups) g->SetLayoutAlongAxis(axis);
    const std::vector<Transform*> children = t->children();
    for (Transform* child : children) ApplyAxis(child, axis);
}

}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
    if (!root) return;
    ApplyAxis(root, 0);
    ApplyAxis(root, 1);
}

}  // namespace engine
