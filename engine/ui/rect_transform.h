#pragma once
#include "engine/core/event.h"
#include "engine/core/transform.h"
#include "engine/render/rect.h"
#include "engine/serial/reflect.h"

namespace engine {

// Implemented by components that react when their object's rectangle changes size (texts,
// layout groups, the game's own panels). Called after the children have been re-placed.
class IRectTransformDimensionsHandler {
public:
    virtual ~IRectTransformDimensionsHandler() = default;
    virtual void OnRectTransformDimensionsChange() = 0;
};

// A transform with a rectangle, placed relative to its parent's rectangle: the anchors are
// fractions of the parent rectangle, the pivot a fraction of this one, `anchoredPosition` the
// pivot's offset from the anchor point and `sizeDelta` what the size adds to the anchored span.
// The local position follows from those (and they from it when code moves the transform), so
// a parent that changes size re-places its children. A parent without a rectangle counts as a
// zero rectangle at its origin, which is how RectTransforms work on plain world objects.
//
// Content sets the fields by name ({"type": "RectTransform", "fields": {"anchorMin": [0, 1]}});
// an object that gives a "position" and no anchoredPosition keeps that position.
class RectTransform : public Transform {
public:
    enum class Axis { Horizontal, Vertical };
    enum class Edge { Left, Right, Top, Bottom };

    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 value);
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 value);
    void SetAnchors(Vector2 min, Vector2 max);
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 value);
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 value);
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vector2 value);
    Vector3 anchoredPosition3D() const { return {anchoredPosition_.x, anchoredPosition_.y, localPosition().z}; }
    void SetAnchoredPosition3D(Vector3 value);
    // The lower-left and upper-right corners relative to the anchors.
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 value);
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 value);

    // The rectangle in local space, the pivot at the origin.
    Rect rect() const;
    // Corners bottom-left, top-left, top-right, bottom-right.
    void GetLocalCorners(Vector3 (&corners)[4]) const;
    void GetWorldCorners(Vector3 (&corners)[4]) const;

    // Makes the size along one axis `size`, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one edge of the parent, `inset` away from it, `size` long.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Raised after the rectangle changed size (also through a parent), after the handlers on
    // the object.
    Event<> dimensionsChanged;

protected:
    void EngineEnable() override;
    void OnPoseChanged() override;
    void OnAdopted() override;
    void OnTransformParentChanged() override;

private:
    friend struct engine::Reflection<RectTransform>;
    struct Layout {
        Vector2 anchorMin, anchorMax, anchoredPosition, sizeDelta, pivot;
        bool operator==(const Layout&) const;
    };

    Rect ParentRect() const;
    Vector2 AnchorReference(const Rect& parent) const;
    Layout Current() const { return {anchorMin_, anchorMax_, anchoredPosition_, sizeDelta_, pivot_}; }
    // Applies values content wrote straight into the fields.
    void SyncAuthored();
    // The local position from the anchored position.
    void Place();
    // Place, then the children, then the size handlers if the size changed.
    void Reflow();
    void NotifyDimensions();

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100.0f, 100.0f};
    Vector2 pivot_{0.5f, 0.5f};

    Layout applied_ = Current();
    Vector2 placedLocal_;  // x, y of the local position as last placed or seen
    Vector2 lastSize_;
    bool placing_ = false;
};

}  // namespace engine

// The fields are private behind setters that re-place the rectangle; content names them
// without the trailing underscore.
template <>
struct engine::Reflection<engine::RectTransform> {
    static constexpr bool kReflected = true;
    static constexpr const char* kWrittenName = "engine::RectTransform";
    using Base = void;
    static void Describe(::engine::detail::FieldList<engine::RectTransform>& list) {
        list.Add<&engine::RectTransform::anchorMin_>("anchorMin");
        list.Add<&engine::RectTransform::anchorMax_>("anchorMax");
        list.Add<&engine::RectTransform::anchoredPosition_>("anchoredPosition");
        list.Add<&engine::RectTransform::sizeDelta_>("sizeDelta");
        list.Add<&engine::RectTransform::pivot_>("pivot");
    }
    static inline const ::engine::TypeInfo& registered = ::engine::TypeOf<engine::RectTransform>();
};
