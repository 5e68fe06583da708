/*
 * Pairs a typed pointer with the index and generation of its object's slot. Reset() records all
 * three, and get() asks HandleTable about the pair before it gives the pointer out; comparisons,
 * the bool test and dereferencing go through get(), so they agree on when a Ref is null.
 */
#pragma once
#include <cstdint>
#include <type_traits>

#include "engine/core/object.h"

namespace engine {

// A weak handle to an engine object (or to one of its interfaces). It reads as null once the
// object is destroyed, so game code can keep it across frames without dangling.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        // Going through get() makes a dead source give an empty Ref.
        Reset(other.get());
    }

    T* get() const { return ptr_ && HandleTable::IsAlive(index_, generation_) ? ptr_ : nullptr; }
    T* operator->() const {
        T* p = get();
        RequireAlive(p);
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }

    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator!=(std::nullptr_t) const { return get() != nullptr; }
    // Two Refs to different destroyed objects compare equal, as both read null.
    template <typename U>
    bool operator==(const Ref<U>& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

    void Reset(T* target = nullptr) {
        ptr_ = target;
        index_ = generation_ = 0;
        if (!target) return;
        const Object* object;
        if constexpr (std::is_base_of_v<Object, T>) {
            object = target;
        } else {
            // An interface need not derive from Object, so the Object part is looked up at run
            // time; a target without one leaves the Ref null.
            object = dynamic_cast<const Object*>(target);
        }
        if (!object) {
            ptr_ = nullptr;
            return;
        }
        // A retired object still reports its old generation, so a Ref made from it reads null at
        // once.
        index_ = object->handleIndex();
        generation_ = object->handleGeneration();
    }

private:
    static void RequireAlive(const void* p);

    T* ptr_ = nullptr;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

namespace detail {
[[noreturn]] void DeadRefUsed();
}

template <typename T>
void Ref<T>::RequireAlive(const void* p) {
    if (!p) detail::DeadRefUsed();
}

}  // namespace engine
