#include "engine/ui/layout_rebuilder.h"

#include <vector>

#include "engine/core/component_cast.h"
#include "engine/core/game_object.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// What the passes work on, kept from frame to frame so a steady frame allocates nothing.
// Size handlers may change the tree or run a pass of their own: each call takes its own
// stretch at the end of these lists, reads it by index and gives it back when done.
struct Scratch {
    std::vector<ContentSizeFitter*> fitters;
    std::vector<HorizontalOrVerticalLayoutGroup*> groups;
    std::vector<Transform*> children;
};

Scratch& scratch() {
    static Scratch lists;
    return lists;
}

// Gives a call's stretch back however the call ends (a size handler may throw).
template <typename T>
class Stretch {
public:
    explicit Stretch(std::vector<T>& list) : list_(list), first_(list.size()) {}
    ~Stretch() { list_.resize(first_); }
    Stretch(const Stretch&) = delete;
    Stretch& operator=(const Stretch&) = delete;
    size_t first() const { return first_; }

private:
    std::vector<T>& list_;
    size_t first_;
};

void ApplyAxis(Transform* t, int axis) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    Scratch& s = scratch();
    // Size handlers may change the tree: work on copies.
    {
        const Stretch<ContentSizeFitter*> fitters(s.fitters);
        const Stretch<HorizontalOrVerticalLayoutGroup*> groups(s.groups);
        for (const auto& c : go->components()) {
            if (auto* f = ComponentCast<ContentSizeFitter>(c.get()); f && f->isActiveAndEnabled())
                s.fitters.push_back(f);
            if (auto* g = ComponentCast<HorizontalOrVerticalLayoutGroup>(c.get()); g && g->isActiveAndEnabled())
                s.groups.push_back(g);
        }
        const size_t endFitter = s.fitters.size(), endGroup = s.groups.size();
        // Size fitters first: a group lays its children out in the size it was given.
        for (size_t i = fitters.first(); i < endFitter; ++i) s.fitters[i]->SetLayoutAlongAxis(axis);
        for (size_t i = groups.first(); i < endGroup; ++i) s.groups[i]->SetLayoutAlongAxis(axis);
    }
    const Stretch<Transform*> children(s.children);
    s.children.insert(s.children.end(), t->children().begin(), t->children().end());
    const size_t endChild = s.children.size();
    for (size_t i = children.first(); i < endChild; ++i) ApplyAxis(s.children[i], axis);
}

}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
    if (!root) return;
    ApplyAxis(root, 0);
    ApplyAxis(root, 1);
}

}  // namespace engine
