/*
 * Derives a rectangle and a local position from anchors, pivot, sizeDelta and anchored position,
 * and keeps both sides in step. Most setters store a value, record it in applied_ and call Reflow,
 * which places this object, reflows its children and then reports a changed size. A local position
 * set from elsewhere comes back through OnPoseChanged, which rewrites the anchored position
 * instead. placedLocal_, lastSize_ and applied_ hold the last known state, against which later
 * changes are detected.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/component_cast.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace engine {
namespace {

bool Same(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }

}  // namespace

bool RectTransform::Layout::operator==(const Layout& o) const {
    return Same(anchorMin, o.anchorMin) && Same(anchorMax, o.anchorMax) && Same(anchoredPosition, o.anchoredPosition) &&
           Same(sizeDelta, o.sizeDelta) && Same(pivot, o.pivot);
}

// --- geometry ---------------------------------------------------------------------------

Rect RectTransform::ParentRect() const {
    if (auto* p = ComponentCast<const RectTransform>(parent())) return p->rect();
    return {};
}

// The point in the parent's space that the anchored position is measured from: between the two
// anchors, at the pivot's fraction. For a parent from -100 to 100 with anchors 0 and 1, a pivot of
// 0.5 gives 0 and a pivot of 0 gives -100.
Vector2 RectTransform::AnchorReference(const Rect& parent) const {
    const Vector2 lo{parent.x + parent.width * anchorMin_.x, parent.y + parent.height * anchorMin_.y};
    const Vector2 hi{parent.x + parent.width * anchorMax_.x, parent.y + parent.height * anchorMax_.y};
    return {lo.x + (hi.x - lo.x) * pivot_.x, lo.y + (hi.y - lo.y) * pivot_.y};
}

// In this object's own space, with the pivot at the origin. Under a parent 200 wide, anchors 0 and
// 1 with a sizeDelta of -20 give a width of 180, and a pivot of 0.5 puts x at -90. It is computed
// up the parent chain on every call.
Rect RectTransform::rect() const {
    const Rect parent = ParentRect();
    const float w = parent.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x;
    const float h = parent.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y;
    return {-pivot_.x * w, -pivot_.y * h, w, h};
}

// The order is bottom-left, top-left, top-right, bottom-right.
void RectTransform::GetLocalCorners(Vector3 (&corners)[4]) const {
    const Rect r = rect();
    corners[0] = {r.xMin(), r.yMin(), 0};
    corners[1] = {r.xMin(), r.yMax(), 0};
    corners[2] = {r.xMax(), r.yMax(), 0};
    corners[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vector3 (&corners)[4]) const {
    GetLocalCorners(corners);
    const Matrix4x4& m = localToWorldMatrix();
    for (Vector3& c : corners) c = m.MultiplyPoint(c);
}

// The distance from the lower anchor to the rectangle's lower-left corner; the parent's size
// cancels out.
Vector2 RectTransform::offsetMin() const {
    return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_);
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_);
}

// --- setters ------------------------------------------------------------------------------

void RectTransform::SetAnchorMin(Vector2 value) {
    if (Same(value, anchorMin_)) return;
    anchorMin_ = value;
    // Recorded before Reflow so that SyncAuthored doesn't take this change for an authored edit
    // and reflow again.
    applied_ = Current();
    Reflow();
}

void RectTransform::SetAnchorMax(Vector2 value) {
    if (Same(value, anchorMax_)) return;
    anchorMax_ = value;
    applied_ = Current();
    Reflow();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    if (Same(min, anchorMin_) && Same(max, anchorMax_)) return;
    anchorMin_ = min;
    anchorMax_ = max;
    applied_ = Current();
    Reflow();
}

void RectTransform::SetPivot(Vector2 value) {
    if (Same(value, pivot_)) return;
    pivot_ = value;
    applied_ = Current();
    Reflow();
}

void RectTransform::SetSizeDelta(Vector2 value) {
    if (Same(value, sizeDelta_)) return;
    sizeDelta_ = value;
    applied_ = Current();
    Reflow();
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
    if (Same(value, anchoredPosition_)) return;
    anchoredPosition_ = value;
    applied_ = Current();
    // A move changes neither this size nor the children's rectangles, so Reflow isn't needed.
    Place();
}

void RectTransform::SetAnchoredPosition3D(Vector3 value) {
    SetAnchoredPosition({value.x, value.y});
    const Vector3 lp = localPosition();
    if (lp.z != value.z) SetLocalPosition({lp.x, lp.y, value.z});
}

// Moves the lower-left corner and leaves the upper-right one alone. With size 100, pivot 0.5 and
// position 0, going from -50 to -30 gives size 80 and position 10, so the far edge stays at 50.
void RectTransform::SetOffsetMin(Vector2 value) {
    const Vector2 offset = value - offsetMin();
    const Vector2 size = sizeDelta_ - offset;
    const Vector2 position = anchoredPosition_ + Vector2::Scale(offset, Vector2::one() - pivot_);
    SetSizeDelta(size);
    SetAnchoredPosition(position);
}

void RectTransform::SetOffsetMax(Vector2 value) {
    const Vector2 offset = value - offsetMax();
    const Vector2 size = sizeDelta_ + offset;
    const Vector2 position = anchoredPosition_ + Vector2::Scale(offset, pivot_);
    SetSizeDelta(size);
    SetAnchoredPosition(position);
}

// Solves rect() for sizeDelta: a size of 150 with anchors 0 and 0.5 in a parent of 200 needs 50.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const Rect parent = ParentRect();
    Vector2 delta = sizeDelta_;
    if (axis == Axis::Horizontal)
        delta.x = size - parent.width * (anchorMax_.x - anchorMin_.x);
    else
        delta.y = size - parent.height * (anchorMax_.y - anchorMin_.y);
    SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const bool vertical = edge == Edge::Top || edge == Edge::Bottom;
    const bool end = edge == Edge::Top || edge == Edge::Right;
    const float anchor = end ? 1.0f : 0.0f;
    Vector2 lo = anchorMin_, hi = anchorMax_, delta = sizeDelta_, position = anchoredPosition_;
    // These references point into the local copies, so one formula serves both axes and the other
    // axis is written back unchanged.
    float& loA = vertical ? lo.y : lo.x;
    float& hiA = vertical ? hi.y : hi.x;
    float& deltaA = vertical ? delta.y : delta.x;
    float& posA = vertical ? position.y : position.x;
    const float pivotA = vertical ? pivot_.y : pivot_.x;
    loA = hiA = anchor;
    deltaA = size;
    // The anchored position locates the pivot, hence the pivot's share of the size. With inset 10,
    // size 40 and pivot 0.5, the left edge gives 30 and the top edge -30.
    posA = end ? -inset - size * (1.0f - pivotA) : inset + size * pivotA;
    // All four fields are written before the single Reflow, so size handlers never see a
    // half-applied change.
    anchorMin_ = lo;
    anchorMax_ = hi;
    sizeDelta_ = delta;
    anchoredPosition_ = position;
    applied_ = Current();
    Reflow();
}

// --- keeping the local position in step -----------------------------------------------------

void RectTransform::Place() {
    const Vector2 target = AnchorReference(ParentRect()) + anchoredPosition_;
    // Noted even when no move follows, since OnPoseChanged compares against it to spot outside
    // moves.
    placedLocal_ = target;
    const Vector3 lp = localPosition();
    if (lp.x == target.x && lp.y == target.y) return;
    // Keeps OnPoseChanged from treating this move as an outside one and recomputing the anchored
    // position.
    placing_ = true;
    SetLocalPosition({target.x, target.y, lp.z});
    placing_ = false;
}

void RectTransform::OnPoseChanged() {
    if (placing_) return;
    const Vector3 lp = localPosition();
    // A parent that moved changes nothing here; only a new local position moves the anchored
    // one (recomputing it from an unchanged position would let rounding creep in).
    if (lp.x == placedLocal_.x && lp.y == placedLocal_.y) return;
    placedLocal_ = {lp.x, lp.y};
    anchoredPosition_ = placedLocal_ - AnchorReference(ParentRect());
    // Only this field is copied, so an authored edit still pending in another field is noticed by
    // SyncAuthored.
    applied_.anchoredPosition = anchoredPosition_;
}

// This object goes first because the children's rectangles derive from its own. Size handlers run
// last, once the children are in place.
void RectTransform::Reflow() {
    Place();
    const Vector2 size = rect().size();
    const bool changed = !Same(size, lastSize_);
    lastSize_ = size;
    // A size handler below may reparent things: walk a copy.
    const std::vector<Transform*> kids = children();
    // A child that a handler has moved to another parent is skipped.
    for (Transform* child : kids)
        if (auto* rt = ComponentCast<RectTransform>(child); rt && rt->parent() == this) rt->Reflow();
    if (changed) NotifyDimensions();
}

void RectTransform::NotifyDimensions() {
    GameObject* go = gameObject();
    if (!go || go->retired()) return;
    // Collected first because a handler may add or remove components during the walk.
    std::vector<Component*> receivers;
    for (const auto& c : go->components())
        if (ComponentCast<IRectTransformDimensionsHandler>(c.get())) receivers.push_back(c.get());
    for (Component* c : receivers) {
        // Checked at its turn, since an earlier handler may have retired or disabled this one.
        if (c->retired() || !c->isActiveAndEnabled()) continue;
        auto* handler = ComponentCast<IRectTransformDimensionsHandler>(c);
        Runtime::SafeCall(c, "OnRectTransformDimensionsChange", [handler] { handler->OnRectTransformDimensionsChange(); });
    }
    dimensionsChanged.Invoke();
}

// Picks up values that reached the fields without going through a setter; when nothing differs it
// does no work.
void RectTransform::SyncAuthored() {
    if (Current() == applied_) return;
    applied_ = Current();
    Reflow();
}

void RectTransform::OnAdopted() {
    // The pose came from the transform this one replaced. A position given there, with no
    // anchored position from content, is where the object stays; otherwise the anchors place it.
    const Vector3 lp = localPosition();
    const bool positioned = lp.x != 0.0f || lp.y != 0.0f;
    if (positioned && Same(anchoredPosition_, Vector2::zero())) {
        anchoredPosition_ = Vector2(lp.x, lp.y) - AnchorReference(ParentRect());
        placedLocal_ = {lp.x, lp.y};
    }
    applied_ = Current();
    // Seeds the size without notifying, so adoption itself isn't reported as a size change of this
    // object.
    lastSize_ = rect().size();
    Place();
    for (Transform* child : children())
        if (auto* rt = ComponentCast<RectTransform>(child)) rt->Reflow();
}

void RectTransform::EngineEnable() { SyncAuthored(); }

// A new parent brings another rectangle to measure against, so size and place are derived again
// from the same anchors.
void RectTransform::OnTransformParentChanged() { Reflow(); }

}  // namespace engine
