/*
 * Keeps each transform's local pose as the stored truth and derives world matrices from it on
 * demand. A change pushes dirty flags down the subtree through Invalidate, while a read pulls
 * fresh matrices up through the parents. Setters that take world values convert them into the
 * parent's space first, then store them as local ones. Hierarchy edits keep parent_ and the
 * parent's children_ in step, and tell the parent when its child list changes.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

Transform::~Transform() = default;

// Walks the whole subtree even when a node is already dirty, so version_ moves on each call and no
// descendant keeps a matrix built from the old pose. The hook runs on a parent before its children
// are marked.
void Transform::Invalidate() {
    worldDirty_ = true;
    inverseDirty_ = true;
    ++version_;
    OnPoseChanged();
    for (Transform* child : children_) child->Invalidate();
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    Invalidate();
}

void Transform::SetLocalRotation(Quaternion q) {
    localRotation_ = q;
    Invalidate();
}

void Transform::SetLocalPositionAndRotation(Vector3 p, Quaternion q) {
    localPosition_ = p;
    localRotation_ = q;
    Invalidate();
}

void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    Invalidate();
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    if (worldDirty_) {
        Matrix4x4 local = Matrix4x4::TranslateRotateScale(localPosition_, localRotation_, localScale_);
        // The parent stands on the left, so a point goes through the local matrix first. The
        // recursive call refreshes dirty ancestors on the way.
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        worldDirty_ = false;
    }
    return world_;
}

const Matrix4x4& Transform::worldToLocalMatrix() const {
    // The inverse has its own flag because localToWorldMatrix clears worldDirty_; a world read in
    // between would otherwise leave a stale inverse looking current.
    if (inverseDirty_ || worldDirty_) {
        inverseWorld_ = localToWorldMatrix().InverseAffine();
        inverseDirty_ = false;
    }
    return inverseWorld_;
}

Vector3 Transform::position() const { return localToWorldMatrix().translation(); }

void Transform::SetPosition(Vector3 p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Invalidate();
}

// Composes rotations alone instead of reading them from the matrix, so scale never enters.
Quaternion Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void Transform::SetRotation(Quaternion q) {
    // World rotation is parent * local, so the parent's inverse goes on the left to solve for
    // local.
    localRotation_ = parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q;
    Invalidate();
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    localRotation_ = parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q;
    Invalidate();
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float angle) {
    const Quaternion turn = Quaternion::AngleAxis(angle, axis);
    // Both arguments are computed from the old pose before anything is stored. A half turn about
    // the y axis through (1,0,0) takes an object at (3,0,0) to (-1,0,0).
    SetPositionAndRotation(point + turn * (position() - point), turn * rotation());
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) {
    const Vector3 towards = worldPosition - position();
    if (towards.sqrMagnitude() == 0.0f) return;
    SetRotation(Quaternion::LookRotation(towards, worldUp));
}

Vector3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    Vector3 p = parent_->lossyScale();
    return {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

void Transform::RemoveFromParent() {
    if (!parent_) return;
    // Unlinks both sides but leaves the pose flags alone, so a caller that goes on using this
    // transform must invalidate it, as SetParent does.
    std::erase(parent_->children_, this);
    Transform* old = parent_;
    parent_ = nullptr;
    ++hierarchyVersion_;
    // A retired parent is not told that it lost a child.
    if (old->gameObject() && !old->gameObject()->retired()) old->OnTransformChildrenChanged();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // A cycle would make upward walks such as root() endless.
    for (const Transform* p = parent; p; p = p->parent_)
        ASSERT(p != this, "SetParent would make a transform its own ancestor");
    // World values must be read before the unlinking below, while the old parent still defines
    // them.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    RemoveFromParent();
    parent_ = parent;
    if (parent) parent->children_.push_back(this);
    ++hierarchyVersion_;
    if (worldPositionStays) {
        localPosition_ = parent ? parent->InverseTransformPoint(worldPos) : worldPos;
        localRotation_ = parent ? Quaternion::Inverse(parent->rotation()) * worldRot : worldRot;
        Vector3 ps = parent ? parent->lossyScale() : Vector3::one();
        // An axis the parent has flattened to zero cannot be undone, so it gives 0 instead of
        // infinity. World scale 6 under parent scale 2 gives local 3.
        auto div = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
        localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
    if (parent) gameObject()->scene_ = parent->gameObject()->scene_;
    Invalidate();
    OnTransformParentChanged();
    if (parent) parent->OnTransformChildrenChanged();
    // Moving under an inactive parent (or out from under one) changes what is active.
    GameObject* go = gameObject();
    bool parentActive = !parent || parent->gameObject()->activeInHierarchy();
    if (go && !go->retired() && !go->building_) go->UpdateActiveInHierarchy(parentActive);
}

Transform* Transform::GetChild(int index) const {
    ASSERT(index >= 0 && index < childCount(), "child index out of range: check childCount first");
    return children_[static_cast<size_t>(index)];
}

// Takes one path part per round and follows the first child with that name in sibling order,
// without going back to try a later namesake. For "A/B" it matches "A", then "B"; an empty path
// gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->children_)
            if (child->gameObject()->name() == part && !child->gameObject()->retired()) {
                next = child;
                break;
            }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current == this ? nullptr : current);
}

// A transform counts as a child of itself here, and a null argument gives false.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    std::erase(s, this);
    // Clamped after the removal, so the index refers to the list without this transform. Among
    // three siblings, 9 becomes 2, the last place; SetAsLastSibling relies on this.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
    parent_->OnTransformChildrenChanged();
}

void Transform::DetachChildren() {
    // Iterates over a copy because SetParent erases the child from children_.
    std::vector<Transform*> children = children_;
    for (Transform* child : children) child->SetParent(nullptr, true);
}

std::string Transform::path() const {
    std::string p = gameObject()->name();
    for (const Transform* t = parent_; t; t = t->parent_) p = t->gameObject()->name() + "/" + p;
    return p;
}

// Writes this side of the links alone: the parent's child list and the children's parent_ pointers
// are not touched here.
void Transform::CopyPoseFrom(const Transform& other) {
    localPosition_ = other.localPosition_;
    localRotation_ = other.localRotation_;
    localScale_ = other.localScale_;
    parent_ = other.parent_;
    children_ = other.children_;
    ++hierarchyVersion_;
    worldDirty_ = true;
    inverseDirty_ = true;
    // One past the other's version, so a reader that remembered the old number sees a change.
    version_ = other.version_ + 1;
}

}  // namespace engine
