#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/event_list.h"
#include "engine/render/rect.h"
#include "engine/serial/event_list_codec.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// Unrestricted: the content goes wherever it is dragged. Elastic: it can be pulled past the
// viewport's edges with growing resistance and springs back (elasticity is the spring time).
// Clamped: it stops at the edges.
enum class MovementType { Unrestricted, Elastic, Clamped };

// A scrolling view: dragging inside it (or the scroll wheel, scrollSensitivity units a step)
// moves `content` inside `viewport` (its own rectangle when unset) along the enabled axes.
// Released, the content keeps its speed with inertia, slowing by decelerationRate per second.
// Motion runs on unscaled time in LateUpdate. Pair it with a Mask or RectMask2D on the
// viewport to hide what is outside. onValueChanged gets the normalised position on any move.
class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    // authored
    Ref<RectTransform> content;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1.0f;
    Ref<RectTransform> viewport;
    EventList<Vector2> onValueChanged;

    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    // 0 at the left/bottom edge of the content, 1 at the right/top.
    Vector2 normalizedPosition();
    void SetNormalizedPosition(Vector2 value);
    float horizontalNormalizedPosition();
    void SetHorizontalNormalizedPosition(float value);
    float verticalNormalizedPosition();
    void SetVerticalNormalizedPosition(float value);

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Box {
        Vector2 min, max;
        Vector2 size() const { return max - min; }
        Vector2 center() const { return (min + max) * 0.5f; }
        bool operator==(const Box& o) const { return min.x == o.min.x && min.y == o.min.y && max.x == o.max.x && max.y == o.max.y; }
    };
    RectTransform* viewRect() const;
    void UpdateBounds();
    // How far the content must move (after moving by `delta`) to sit inside the view again.
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    float NormalizedOn(int axis);
    void SetNormalizedOn(float value, int axis);
    static float RubberDelta(float overStretching, float viewSize);

    Box viewBounds_, contentBounds_, prevViewBounds_, prevContentBounds_;
    Vector2 velocity_;
    Vector2 pointerStartLocal_;
    Vector2 contentStartPosition_;
    Vector2 prevPosition_;
    bool dragging_ = false;
    bool scrolling_ = false;
};

}  // namespace engine

REFLECT_ENUM(engine::MovementType, Unrestricted, Elastic, Clamped)
REFLECT(engine::ScrollRect, content, horizontal, vertical, movementType, elasticity, inertia, decelerationRate,
        scrollSensitivity, viewport, onValueChanged)
