/*
 * Moves a content rectangle inside a view in answer to drags, the wheel and its own momentum. The
 * pointer handlers place the content at once, while LateUpdate springs or glides it when no drag
 * is running, measures the speed of a running drag and reports changes. Both boxes are in the
 * view's local space and only as fresh as the last UpdateBounds, so they must be refreshed before
 * CalculateOffset reads them.
 */
#include "engine/ui/scroll_rect.h"

#include <cmath>

#include "engine/core/component_cast.h"
#include "engine/core/mathf.h"
#include "engine/core/time.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace engine {
namespace {

float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return ComponentCast<RectTransform>(transform());
}

void ScrollRect::UpdateBounds() {
    RectTransform* view = viewRect();
    RectTransform* c = content.get();
    if (!view) return;
    const Rect vr = view->rect();
    viewBounds_ = {vr.min(), vr.max()};
    if (!c) {
        contentBounds_ = {};
        return;
    }
    // The content's corners in the view's space.
    Vector3 corners[4];
    c->GetWorldCorners(corners);
    // Starts inside out, so the first corner sets both ends. Taking the extremes of all four
    // corners gives an upright box even for rotated content.
    Box b{{Mathf::Infinity, Mathf::Infinity}, {-Mathf::Infinity, -Mathf::Infinity}};
    for (const Vector3& w : corners) {
        const Vector3 p = view->InverseTransformPoint(w);
        b.min = Vector2::Min(b.min, {p.x, p.y});
        b.max = Vector2::Max(b.max, {p.x, p.y});
    }
    // Content smaller than the view counts as the view's size, grown about its pivot, so it
    // rests where its pivot puts it instead of springing to an edge.
    Vector2 size = b.size(), position = b.center();
    const Vector2 pivot = c->pivot();
    // For a view from -50 to 50 and content from -50 to -10 with pivot x 0, the excess is 60. The
    // centre moves from -30 to 0 and the width becomes 100, so the box matches the view and needs
    // no offset.
    const Vector2 excess = viewBounds_.size() - size;
    if (excess.x > 0.0f) {
        position.x -= excess.x * (pivot.x - 0.5f);
        size.x = viewBounds_.size().x;
    }
    if (excess.y > 0.0f) {
        position.y -= excess.y * (pivot.y - 0.5f);
        size.y = viewBounds_.size().y;
    }
    contentBounds_ = {position - size * 0.5f, position + size * 0.5f};
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Vector2 min = contentBounds_.min, max = contentBounds_.max;
    if (horizontal) {
        min.x += delta.x;
        max.x += delta.x;
        // A negative minOffset is a gap at the left, a positive maxOffset a gap at the right. With
        // the view at 0 to 100 and content at 20 to 220, minOffset is -20, which moves the content
        // back to the left edge. UpdateBounds never leaves the content box smaller than the view,
        // so gaps on both sides at once do not arise.
        const float maxOffset = viewBounds_.max.x - max.x, minOffset = viewBounds_.min.x - min.x;
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical) {
        min.y += delta.y;
        max.y += delta.y;
        const float maxOffset = viewBounds_.max.y - max.y, minOffset = viewBounds_.min.y - min.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    // Avoids dividing by zero, and the negated test also catches NaN. Returning the whole stretch
    // makes OnDrag undo its correction, so the content follows the pointer without resistance.
    if (!(viewSize > 0.0f)) return overStretching;
    // The result nears viewSize but does not reach it. In a view of 100, a pull of 10 shows as
    // about 5.2 and a pull of 100 as about 35.5.
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize * Mathf::Sign(overStretching);
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content.get();
    if (!c) return;
    const Vector2 current = c->anchoredPosition();
    // A disabled axis keeps its current value here, so callers can pass a position that changes
    // both.
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    if (position.x != current.x || position.y != current.y) {
        c->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

// --- pointer --------------------------------------------------------------------------------

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    // Momentum has to end here, because OnBeginDrag leaves the velocity alone.
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !content) return;
    UpdateBounds();
    // The result of the conversion is ignored, so this clears the point left by an earlier drag in
    // case it fails.
    pointerStartLocal_ = {};
    RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), eventData.position, eventData.pressEventCamera(),
                                                             pointerStartLocal_);
    contentStartPosition_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!dragging_ || eventData.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !content) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), eventData.position, eventData.pressEventCamera(),
                                                                  local))
        return;
    UpdateBounds();
    // Measured from the start of the drag instead of adding up single moves, so resistance and
    // clamping do not build up and the content meets the pointer again when it comes back.
    Vector2 position = contentStartPosition_ + (local - pointerStartLocal_);
    const Vector2 offset = CalculateOffset(position - content->anchoredPosition());
    position += offset;
    // The offset has just put the content on the edge; Elastic gives part of the pull back. With a
    // gap of 100 in a view of 100, the offset is -100, and subtracting -35.5 leaves a gap of 35.5.
    if (movementType == MovementType::Elastic) {
        if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, viewBounds_.size().x);
        if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, viewBounds_.size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    // The velocity stays as LateUpdate last measured it, and inertia carries on from there.
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& data) {
    if (!isActiveAndEnabled() || !content) return;
    UpdateBounds();
    Vector2 delta = data.scrollDelta;
    // Wheel up shows what is above: the content moves down.
    delta.y *= -1.0f;
    // One axis only: the wheel scrolls whichever axis the view has.
    if (vertical && !horizontal) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0.0f;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0.0f;
    }
    if (data.IsScrolling()) scrolling_ = true;
    Vector2 position = content->anchoredPosition() + delta * scrollSensitivity;
    // Only Clamped is cut off at the edge here. Elastic may overshoot, and LateUpdate then springs
    // it back, with three times the smooth time in a frame marked as scrolling.
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->anchoredPosition());
    SetContentAnchoredPosition(position);
}

// --- motion ---------------------------------------------------------------------------------

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    UpdateBounds();
    const float dt = Time::unscaledDeltaTime();
    Vector2 offset = CalculateOffset({});
    // During a drag the pointer alone decides the position, so spring and inertia wait.
    if (dt > 0.0f && !dragging_ && (offset != Vector2::zero() || velocity_ != Vector2::zero())) {
        Vector2 position = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType == MovementType::Elastic && At(offset, axis) != 0.0f) {
                float speed = At(velocity_, axis);
                const float smoothTime = scrolling_ ? elasticity * 3.0f : elasticity;
                const float from = At(c->anchoredPosition(), axis);
                At(position, axis) = Mathf::SmoothDamp(from, from + At(offset, axis), speed, smoothTime, Mathf::Infinity, dt);
                if (std::fabs(speed) < 1.0f) speed = 0.0f;
                At(velocity_, axis) = speed;
            } else if (inertia) {
                // The rate is the share of speed left after one second, and the power makes that
                // independent of the frame rate: at 0.135, a speed of 1000 is down to 135 after a
                // second of small or large steps.
                At(velocity_, axis) *= std::pow(decelerationRate, dt);
                if (std::fabs(At(velocity_, axis)) < 1.0f) At(velocity_, axis) = 0.0f;
                At(position, axis) += At(velocity_, axis) * dt;
            } else {
                At(velocity_, axis) = 0.0f;
            }
        }
        if (movementType == MovementType::Clamped) {
            offset = CalculateOffset(position - c->anchoredPosition());
            position += offset;
        }
        SetContentAnchoredPosition(position);
    }
    // Blending evens out jerky frames. With dt 0.02 the weight is 0.2, so a steady drag at 1000
    // units a second reads 200 after one frame and 360 after two. This must come before
    // prevPosition_ is updated below.
    if (dragging_ && inertia && dt > 0.0f) {
        const Vector2 now = c->anchoredPosition();
        const Vector2 newVelocity = (now - prevPosition_) / dt;
        velocity_ = Vector2::Lerp(velocity_, newVelocity, dt * 10.0f);
    }
    const Vector2 now = c->anchoredPosition();
    // Compares with the last reported state, so a change of size alone also raises the event. The
    // position was read before the listeners run, so one that moves the content causes another
    // event next frame.
    if (!(viewBounds_ == prevViewBounds_) || !(contentBounds_ == prevContentBounds_) || now.x != prevPosition_.x ||
        now.y != prevPosition_.y) {
        onValueChanged.Invoke(normalizedPosition());
        prevViewBounds_ = viewBounds_;
        prevContentBounds_ = contentBounds_;
        prevPosition_ = now;
    }
    scrolling_ = false;
}

void ScrollRect::OnEnable() {
    // Taking the current state as already reported keeps enabling from raising an event by itself.
    if (RectTransform* c = content.get()) prevPosition_ = c->anchoredPosition();
    UpdateBounds();
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
}

void ScrollRect::OnDisable() {
    // OnDrag checks dragging_, so a drag cut off by disabling does not resume when the view is
    // enabled again.
    dragging_ = scrolling_ = false;
    velocity_ = {};
}

// --- normalised position ----------------------------------------------------------------------

float ScrollRect::NormalizedOn(int axis) {
    UpdateBounds();
    const float contentSize = At(contentBounds_.size(), axis), viewSize = At(viewBounds_.size(), axis);
    if (contentSize <= viewSize) return At(viewBounds_.min, axis) > At(contentBounds_.min, axis) ? 1.0f : 0.0f;
    // With the view at 0 to 100 and content at -50 to 250, 50 of the 200 hidden units lie below,
    // which gives 0.25.
    return (At(viewBounds_.min, axis) - At(contentBounds_.min, axis)) / (contentSize - viewSize);
}

void ScrollRect::SetNormalizedOn(float value, int axis) {
    RectTransform* c = content.get();
    if (!c) return;
    // Brings the layout up to date first, so the position is worked out from the content's current
    // size.
    if (RectTransform* view = viewRect()) LayoutRebuilder::ForceRebuildLayoutImmediate(view);
    UpdateBounds();
    const float hidden = At(contentBounds_.size(), axis) - At(viewBounds_.size(), axis);
    // The inverse of NormalizedOn: 0.25 with 200 hidden units puts the content's lower edge 50
    // below the view's. The value is not limited to 0 to 1.
    const float contentMin = At(viewBounds_.min, axis) - value * hidden;
    Vector2 position = c->anchoredPosition();
    const float target = At(position, axis) + contentMin - At(contentBounds_.min, axis);
    if (std::fabs(At(position, axis) - target) > 0.01f) {
        At(position, axis) = target;
        // Set directly, not through SetContentAnchoredPosition, so code can also move an axis that
        // is disabled for the user.
        c->SetAnchoredPosition(position);
        At(velocity_, axis) = 0.0f;
        UpdateBounds();
    }
}

Vector2 ScrollRect::normalizedPosition() { return {NormalizedOn(0), NormalizedOn(1)}; }
void ScrollRect::SetNormalizedPosition(Vector2 value) {
    SetNormalizedOn(value.x, 0);
    SetNormalizedOn(value.y, 1);
}
float ScrollRect::horizontalNormalizedPosition() { return NormalizedOn(0); }
void ScrollRect::SetHorizontalNormalizedPosition(float value) { SetNormalizedOn(value, 0); }
float ScrollRect::verticalNormalizedPosition() { return NormalizedOn(1); }
void ScrollRect::SetVerticalNormalizedPosition(float value) { SetNormalizedOn(value, 1); }

}  // namespace engine
