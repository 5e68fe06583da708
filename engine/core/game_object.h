#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_cast.h"
#include "engine/core/component_type.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace engine {

class Scene;

// A node of the scene: a name, a tag, a layer, an active switch, a transform and components.
// Game objects are owned by the runtime; game code holds them through Ref<GameObject>.
class GameObject final : public Object {
public:
    // Creates an empty active object at the root of the active scene ("new GameObject(name)").
    static GameObject* Create(std::string name = "New Game Object");
    // Same, without running any lifecycle yet: for loaders that build a whole tree first.
    static GameObject* CreateUnactivated(std::string name);

    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    // Swaps the transform for a subclass (RectTransform) that takes over its pose, parent,
    // children and sibling place; the transform already there is returned when it is a T.
    // Refs to the old transform read as null afterwards. Adding a Transform subclass with
    // AddComponent does the same, which is how content gives an object a RectTransform.
    template <typename T>
    T* UseTransform() {
        if (auto* existing = ComponentCast<T>(transform_)) return existing;
        auto replacement = std::make_unique<T>();
        T* raw = replacement.get();
        ReplaceTransform(std::move(replacement), ComponentTypeOf<T>());
        return raw;
    }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Immediate: OnEnable/OnDisable of the whole subtree run inside the call.
    void SetActive(bool value);

    // Adds a component; on an active object its Awake and OnEnable run inside the call.
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component), ComponentTypeOf<T>(), true);
        return raw;
    }
    // Adds a component made elsewhere (content loading). `activate` false leaves it unawakened.
    Component* AddComponent(std::unique_ptr<Component> component, const ComponentType& type, bool activate);

    // First component of type T (a class or an interface), in attachment order.
    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = ComponentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        AppendComponents(out);
        return out;
    }
    // GetComponents into the end of a list the caller keeps.
    template <typename T>
    void AppendComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    }
    // Depth first, this object first; inactive objects are skipped unless asked.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    uint64_t sequence() const { return sequence_; }
    bool markedForDestroy() const { return markedForDestroy_; }

private:
    friend class Runtime;
    friend class Transform;
    friend class Scene;
    explicit GameObject(std::string name);

    Component* Attach(std::unique_ptr<Component> component, const ComponentType& type, bool activate);
    void ReplaceTransform(std::unique_ptr<Transform> replacement, const ComponentType& type);
    void UpdateActiveInHierarchy(bool parentActive);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool markedForDestroy_ = false;
    bool destroyed_ = false;
    bool building_ = false;  // made by a loader, not activated yet
    uint64_t sequence_ = 0;
    Scene* scene_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (int i = 0; i < transform_->childCount(); ++i)
        if (auto* t = transform_->GetChild(i)->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    auto own = GetComponents<T>();
    out.insert(out.end(), own.begin(), own.end());
    for (int i = 0; i < transform_->childCount(); ++i) {
        auto sub = transform_->GetChild(i)->gameObject()->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

template <typename T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

// Component's forwarding helpers need GameObject complete.
template <typename T>
T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <typename T>
std::vector<T*> Component::GetComponents() const { return gameObject_->GetComponents<T>(); }
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }

}  // namespace engine
