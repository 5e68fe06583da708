/*
 * Works out the size an object asks for by polling the active ILayoutElement components on it at
 * every call. The size getters differ only in the property they hand to Resolve, which picks the
 * winner. Asking about an object that holds a layout group runs that group's own measurement, and
 * so descends the tree.
 */
#include "engine/ui/layout_utility.h"

#include <climits>

#include "engine/core/behaviour.h"
#include "engine/core/component_cast.h"
#include "engine/core/game_object.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

template <typename Property>
float Resolve(const RectTransform* rect, Property property, float fallback) {
    if (!rect) return fallback;
    float value = fallback;
    int best = INT_MIN;
    for (const auto& c : rect->gameObject()->components()) {
        auto* element = ComponentCast<const ILayoutElement>(c.get());
        if (!element || !c->isActiveAndEnabled()) continue;
        const int priority = element->layoutPriority();
        if (priority < best) continue;
        const float v = property(*element);
        // Skipped before `best` is raised, so a high-priority element without an opinion doesn't
        // silence lower ones: priority 1 with -1 beside priority 0 with 50 and 80 gives 80.
        if (v < 0.0f) continue;
        if (priority > best) {
            value = v;
            best = priority;
        } else if (v > value) {
            value = v;
        }
    }
    return value;
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
    return axis == 0 ? Resolve(rect, [](const ILayoutElement& e) { return e.minWidth(); }, 0.0f)
                     : Resolve(rect, [](const ILayoutElement& e) { return e.minHeight(); }, 0.0f);
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
    const float preferred = axis == 0 ? Resolve(rect, [](const ILayoutElement& e) { return e.preferredWidth(); }, 0.0f)
                                      : Resolve(rect, [](const ILayoutElement& e) { return e.preferredHeight(); }, 0.0f);
    // The two may come from different components: a minimum of 120 beside a preferred size of 100
    // yields 120.
    const float min = GetMinSize(rect, axis);
    return preferred > min ? preferred : min;
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
    return axis == 0 ? Resolve(rect, [](const ILayoutElement& e) { return e.flexibleWidth(); }, 0.0f)
                     : Resolve(rect, [](const ILayoutElement& e) { return e.flexibleHeight(); }, 0.0f);
}

bool LayoutUtility::IgnoresLayout(const RectTransform* rect) {
    if (!rect) return true;
    auto* e = rect->GetComponent<LayoutElement>();
    return e && e->isActiveAndEnabled() && e->ignoreLayout;
}

}  // namespace engine
