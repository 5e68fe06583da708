/*
 * Builds UI objects and the placement values they start from; CreateUiObject copies a
 * RectPlacement onto a fresh RectTransform.
 */
#include "engine/ui/ui_object.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

RectPlacement RectPlacement::Filling(Vector2 offsetMin, Vector2 offsetMax) {
    RectPlacement p;
    p.anchorMin = {0.0f, 0.0f};
    p.anchorMax = {1.0f, 1.0f};
    p.sizeDelta = offsetMax - offsetMin;
    // The pivot's place within the size is added to the corner: offsets (10, 10) and (-10, -10)
    // give a sizeDelta of (-20, -20) and, with the centred pivot, a position of (0, 0).
    p.anchoredPosition = offsetMin + Vector2::Scale(p.sizeDelta, p.pivot);
    return p;
}

RectTransform* CreateUiObject(const std::string& name, Transform* parent, const RectPlacement& placement, int layer) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(layer);
    if (parent) go->transform()->SetParent(parent, false);
    auto* rt = go->UseTransform<RectTransform>();
    rt->SetAnchors(placement.anchorMin, placement.anchorMax);
    rt->SetPivot(placement.pivot);
    rt->SetSizeDelta(placement.sizeDelta);
    rt->SetAnchoredPosition(placement.anchoredPosition);
    return rt;
}

}  // namespace engine
