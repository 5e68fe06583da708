#include "engine/core/game_object.h"

#include <typeindex>

#include "engine/core/component_cast.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine {
namespace {

// What ComponentCast may know the component by: its registered type, when that is the type
// it was made as (content and tests may attach a component under another type's record).
uint32_t CastIndexOf(const Component& component, const ComponentType& type) {
    return std::type_index(typeid(component)) == type.type ? type.index + 1 : 0;
}

}  // namespace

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
    raw->castIndex_ = CastIndexOf(*raw, type);
    raw->sequence_ = Runtime::Get().NextSequence();
    raw->executionOrder_ = type.executionOrder;
    raw->callbacks_ = type.callbacks;
    raw->CountHandlers(+1);
    if (auto* t = ComponentCast<Transform>(raw)) {
        if (!transform_) {
            transform_ = t;
            for (const auto& c : components_) c->transform_ = t;
        } else {
            // An object has exactly one transform: a second one (a RectTransform from content)
            // takes the place of the first instead of dangling outside the hierarchy.
            component.release();
            ReplaceTransform(std::unique_ptr<Transform>(t), type);
            return raw;
        }
    }
    raw->transform_ = transform_;
    components_.push_back(std::move(component));
    Runtime::NoteStructureChange();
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

void GameObject::ReplaceTransform(std::unique_ptr<Transform> replacement, const ComponentType& type) {
    Transform* old = transform_;
    replacement->CopyPoseFrom(*old);
    replacement->gameObject_ = this;
    replacement->type_ = &type;
    replacement->castIndex_ = CastIndexOf(*replacement, type);
    replacement->sequence_ = old->sequence_;
    replacement->executionOrder_ = old->executionOrder_;
    // The new transform stands where the old one stood in the lifecycle too; transforms have
    // no Start, so it never waits for one.
    replacement->awoken_ = old->awoken_;
    replacement->enabledInEngine_ = old->enabledInEngine_;
    replacement->enableCalled_ = old->enableCalled_;
    replacement->started_ = true;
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
            std::unique_ptr<Component> replaced = std::move(c);
            c = std::move(replacement);
            // The runtime may still list the old transform (it waits for a Start until the
            // next frame): it is retired and freed at the end-of-frame sweep, not here.
            Runtime::Get().DiscardReplaced(std::move(replaced));
            break;
        }
    transform_ = raw;
    for (const auto& c : components_) c->transform_ = raw;
    Runtime::NoteStructureChange();
    raw->OnAdopted();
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
    Runtime::NoteStructureChange();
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
