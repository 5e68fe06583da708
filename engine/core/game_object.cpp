#include "engine/core/game_object.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) { return Runtime::Get().CreateObject(std::move(name), true); }

GameObject* GameObject::CreateUnactivated(std::string name) {
    return Runtime::Get().CreateObject(std::move(name), false);
}

void GameObject::SetLayer(int layer) {
    ASSERT(layer >= 0 && layer < 32, "layers are 0..31: use LayerMask::NameToLayer and check for -1");
    layer_ = layer;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component, const ComponentType& type, bool activate) {
    return Attach(std::move(component), type, activate);
}

Component* GameObject::Attach(std::unique_ptr<Component> component, const ComponentType& type, bool activate) {
    ASSERT(!destroyed_, "AddComponent on a destroyed GameObject: check the Ref first");
    Component* raw = component.get();
    raw->gameObject_ = this;
    raw->type_ = &type;
    raw->sequence_ = Runtime::Get().NextSequence();
    raw->executionOrder_ = type.executionOrder;
    raw->callbacks_ = type.callbacks;
    if (auto* t = dynamic_cast<Transform*>(raw); t && !transform_) transform_ = t;
    components_.push_back(std::move(component));
    if (activate && activeInHierarchy_) {
        auto& runtime = Runtime::Get();
        if (raw->enabledSelf()) {
            raw->enabledInEngine_ = true;
            raw->EngineEnable();
        }
        raw->awoken_ = true;
        Runtime::SafeCall(raw, "Awake", [raw] { raw->Awake(); });
        runtime.EnableComponent(raw);
    }
    return raw;
}

void GameObject::ReplaceTransform(std::unique_ptr<Transform> replacement) {
    Transform* old = transform_;
    replacement->CopyPoseFrom(*old);
    replacement->gameObject_ = this;
    replacement->type_ = old->type_;
    replacement->sequence_ = old->sequence_;
    Transform* raw = replacement.get();
    if (old->parent_) {
        auto& siblings = old->parent_->children_;
        for (auto& s : siblings)
            if (s == old) s = raw;
    }
    for (Transform* child : raw->children_) child->parent_ = raw;
    for (auto& c : components_)
        if (c.get() == old) {
            old->children_.clear();
            old->parent_ = nullptr;
            c = std::move(replacement);
            break;
        }
    transform_ = raw;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value || destroyed_) return;
    activeSelf_ = value;
    if (building_) return;
    Transform* parent = transform_->parent_;
    bool parentActive = !parent || parent->gameObject()->activeInHierarchy_;
    UpdateActiveInHierarchy(parentActive);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_;
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    auto& runtime = Runtime::Get();
    if (now)
        runtime.ActivateObject(this);
    else
        runtime.DeactivateObject(this);
    // A callback above may have flipped this object again; children follow what it is now.
    std::vector<Transform*> children = transform_->children_;
    for (Transform* child : children)
        if (child->parent_ == transform_) child->gameObject()->UpdateActiveInHierarchy(activeInHierarchy_);
}

}  // namespace engine
