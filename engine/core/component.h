#pragma once
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/small_object_pool.h"

namespace engine {

class GameObject;
class Transform;
class Collision2D;
class Collider2D;

// Which per-frame and physics callbacks a component type overrides; the frame loop only visits
// components that have something to do in a phase, and contacts only reach the components that
// handle them.
enum CallbackBits : uint16_t {
    kCallsUpdate = 1 << 0,
    kCallsFixedUpdate = 1 << 1,
    kCallsLateUpdate = 1 << 2,
    kCallsCollisionEnter2D = 1 << 3,
    kCallsCollisionStay2D = 1 << 4,
    kCallsCollisionExit2D = 1 << 5,
    kCallsTriggerEnter2D = 1 << 6,
    kCallsTriggerStay2D = 1 << 7,
    kCallsTriggerExit2D = 1 << 8,
    kCallsPhysics2D = kCallsCollisionEnter2D | kCallsCollisionStay2D | kCallsCollisionExit2D | kCallsTriggerEnter2D |
                      kCallsTriggerStay2D | kCallsTriggerExit2D,
};

// A piece of behaviour or data attached to a game object. Every lifecycle callback is a
// virtual with an empty default; the engine calls them in the order of the frame contract.
class Component : public Object {
public:
    ~Component() override;

    // Components live in size-class pools so the frame loop walks them in memory order.
    static void* operator new(std::size_t size) { return SmallObjectPool::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { SmallObjectPool::Free(p, size); }
    // A component type aligned above the default new alignment (alignas(32), or a member that is)
    // is allocated through this overload, which stops the build: pool slots are only
    // SmallObjectPool::kAlignment-aligned and such a component would be silently misaligned.
    template <typename OverAligned = void>
    static void* operator new(std::size_t size, std::align_val_t) {
        static_assert(kNeverPooled<OverAligned>,
                      "a component type needs more alignment than SmallObjectPool::kAlignment: hold the "
                      "over-aligned data in a separately allocated member (std::unique_ptr) so the "
                      "component itself needs no more");
        return SmallObjectPool::Allocate(size);
    }

    GameObject* gameObject() const { return gameObject_; }
    // The object's transform (kept here as well: nearly every callback asks for it).
    Transform* transform() const { return transform_; }
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;

    // True when the component takes part in the frame: its object is active in the hierarchy
    // and, for behaviours, it is enabled.
    bool isActiveAndEnabled() const;
    virtual bool enabledSelf() const { return true; }

    // The registered type name ("SpriteRenderer", "LevelManager") used in logs and content.
    const std::string& typeName() const;
    // The registered type itself (null for a component made outside the registry): comparing
    // it tells types apart without comparing names.
    const struct ComponentType* componentType() const { return type_; }
    // The registered type's index + 1 when that type is the component's own most-derived
    // type, which ComponentCast relies on; 0 when it is not known to be.
    uint32_t castIndex() const { return castIndex_; }
    int executionOrder() const { return executionOrder_; }
    uint64_t sequence() const { return sequence_; }
    // OnEnable ran and OnDisable has not, and the component is not destroyed: it gets callbacks.
    bool takesPart() const { return enableCalled_ && !destroyed_; }
    // The CallbackBits of the component's type.
    uint16_t callbacks() const { return callbacks_; }
    // Whether some component in existence handles any of `bits` (CallbackBits): counted from
    // when a component joins an object until it is freed, disabled or not, so a callback no
    // component handles can be skipped without looking for one.
    static bool SomeoneHandles(uint16_t bits);

    // --- lifecycle (called by the engine) ---
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
    virtual void OnCollisionEnter2D(Collision2D& /*collision*/) {}
    virtual void OnCollisionStay2D(Collision2D& /*collision*/) {}
    virtual void OnCollisionExit2D(Collision2D& /*collision*/) {}
    virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D* /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D* /*other*/) {}
    virtual void OnTransformParentChanged() {}
    virtual void OnTransformChildrenChanged() {}

protected:
    Component() = default;

    // Engine components (bodies, colliders, renderers) join and leave their systems here.
    // Called when the component starts or stops taking part (active and enabled), before
    // the game's own OnEnable and after its OnDisable. Scene loading calls EngineEnable for the
    // whole scene before any Awake, so Awake can already query the world.
    virtual void EngineEnable() {}
    virtual void EngineDisable() {}

private:
    friend class GameObject;
    friend class Runtime;
    friend class Behaviour;
    friend class CallbackRegistry;

    // Counts (or stops counting) the component in SomeoneHandles.
    void CountHandlers(int delta) const;

    // The frame loop reads none of these: whether a listed component takes part is mirrored
    // in the CallbackRegistry's dense arrays, which the runtime updates with every change of
    // enableCalled_ or destroyed_.
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not
    bool destroyed_ = false;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledInEngine_ = false;  // EngineEnable ran and EngineDisable has not
    bool markedForDestroy_ = false;
    bool pendingStart_ = false;
    uint16_t callbacks_ = 0;
    int executionOrder_ = 0;
    uint32_t callbackSlot_ = 0;  // its slot in the CallbackRegistry; 0 while not listed
    uint32_t castIndex_ = 0;
    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr;  // gameObject_'s, updated when it gets one or another
    const struct ComponentType* type_ = nullptr;
    uint64_t sequence_ = 0;
};

}  // namespace engine
