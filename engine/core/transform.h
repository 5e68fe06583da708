#pragma once
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/matrix4x4.h"
#include "engine/core/quaternion.h"
#include "engine/core/vector3.h"

namespace engine {

// Position, rotation and scale relative to a parent, with the child list in sibling order.
// World values are computed lazily; `changeVersion` moves whenever the world pose changes
// (also through a parent), which is how physics knows a body was moved by code.
class Transform : public Component {
public:
    Transform() = default;
    ~Transform() override;

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p);
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q);
    // Both at once: the pose changes once.
    void SetLocalPositionAndRotation(Vector3 p, Quaternion q);
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    void SetPositionAndRotation(Vector3 p, Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    // Approximate world scale (exact without rotated non-uniform parents).
    Vector3 lossyScale() const;

    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    const Matrix4x4& localToWorldMatrix() const;
    const Matrix4x4& worldToLocalMatrix() const;
    Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint(p); }
    Vector3 InverseTransformPoint(Vector3 p) const { return worldToLocalMatrix().MultiplyPoint(p); }
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
    Vector3 TransformVector(Vector3 v) const { return localToWorldMatrix().MultiplyVector(v); }
    void Translate(Vector3 delta) { SetPosition(position() + delta); }
    void Rotate(Vector3 eulerDegrees) { SetLocalRotation(localRotation_ * Quaternion::Euler(eulerDegrees)); }
    // Turns the object by `angle` degrees about the world axis `axis` through the world point
    // `point`: its position swings round the point and its rotation turns with it. A zero axis
    // turns nothing.
    void RotateAround(Vector3 point, Vector3 axis, float angle);
    // Turns the object so its forward axis (local +z) points at the world position, with its up
    // axis leaning towards `worldUp`. Nothing changes when the position is the object's own.
    void LookAt(Vector3 worldPosition, Vector3 worldUp = Vector3::up());
    void LookAt(const Transform& target, Vector3 worldUp = Vector3::up()) { LookAt(target.position(), worldUp); }

    Transform* parent() const { return parent_; }
    Transform* root() const;
    // Keeps the world pose when worldPositionStays (the default), else keeps the local values.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // A child path "A/B/C" below this transform; finds inactive children too.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    void DetachChildren();
    // "Root/Child/Leaf" from the root.
    std::string path() const;

    uint32_t changeVersion() const { return version_; }
    // Moves on whenever any transform gets another parent (or loses one): what depends on
    // which objects lie below which may be kept until it moves.
    static uint64_t hierarchyVersion() { return hierarchyVersion_; }

protected:
    // Subclasses (RectTransform) react to pose changes.
    virtual void OnPoseChanged() {}
    // Called once this transform has taken over another's pose, parent and children
    // (GameObject::UseTransform), so a subclass can reconcile what it read from content.
    virtual void OnAdopted() {}
    void CopyPoseFrom(const Transform& other);

private:
    friend class GameObject;
    friend class Runtime;
    void Invalidate();
    void RemoveFromParent();

    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable Matrix4x4 world_;
    // The inverse, kept too: every step writes each body under a parent through it.
    mutable Matrix4x4 inverseWorld_;
    mutable bool worldDirty_ = true;
    mutable bool inverseDirty_ = true;
    uint32_t version_ = 1;
    inline static uint64_t hierarchyVersion_ = 0;
};

}  // namespace engine
