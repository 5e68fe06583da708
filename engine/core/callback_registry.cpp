#include "engine/core/callback_registry.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine {
namespace {

constexpr uint16_t kPhaseBits[] = {
    kCallsUpdate,       // CallbackPhase::Update
    kCallsFixedUpdate,  // CallbackPhase::FixedUpdate
    kCallsLateUpdate,   // CallbackPhase::LateUpdate
};
static_assert(static_cast<size_t>(CallbackPhase::Update) == 0 && static_cast<size_t>(CallbackPhase::FixedUpdate) == 1 &&
                  static_cast<size_t>(CallbackPhase::LateUpdate) == 2,
              "kPhaseBits is indexed by CallbackPhase");
constexpr uint16_t kAnyPhase = kCallsUpdate | kCallsFixedUpdate | kCallsLateUpdate;
// How many components ahead a phase asks for the memory of the component it will call.
constexpr size_t kPrefetchAhead = 8;

}  // namespace

CallbackRegistry::State CallbackRegistry::StateOf(const Component* c) {
    if (c->destroyed_) return kDestroyed;
    return c->enableCalled_ ? kTakesPart : kSitsOut;
}

void CallbackRegistry::Add(Component* c) {
    ASSERT(!walking_, "a component joined the frame's callbacks during a phase: components join at the Start step");
    if (!(c->callbacks_ & kAnyPhase) || c->callbackSlot_ != 0 || c->destroyed_) return;
    const uint32_t slot = AllocateSlot(c);
    for (size_t phase = 0; phase < kPhases; ++phase)
        if (c->callbacks_ & kPhaseBits[phase]) Insert(phase, slot, c);
}

uint32_t CallbackRegistry::AllocateSlot(Component* c) {
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(owners_.size());
        owners_.push_back(nullptr);
        slotStates_.push_back(kSitsOut);
        keys_.emplace_back();
        for (auto& places : places_) places.push_back(kNotInPhase);
    }
    owners_[slot] = c;
    slotStates_[slot] = StateOf(c);
    keys_[slot] = SortKey{c->executionOrder_, c->sequence_};
    c->callbackSlot_ = slot;
    return slot;
}

void CallbackRegistry::Insert(size_t phase, uint32_t slot, Component* c) {
    Phase& p = phases_[phase];
    // After every component that runs before it or ties with it: (execution order, creation order).
    const SortKey key = keys_[slot];
    const auto at = std::upper_bound(p.slots.begin(), p.slots.end(), key, [this](const SortKey& k, uint32_t other) {
        const SortKey& o = keys_[other];
        return k.executionOrder != o.executionOrder ? k.executionOrder < o.executionOrder : k.sequence < o.sequence;
    });
    const auto index = at - p.slots.begin();
    p.slots.insert(at, slot);
    p.components.insert(p.components.begin() + index, c);
    p.states.insert(p.states.begin() + index, slotStates_[slot]);
    Renumber(phase, static_cast<size_t>(index));
}

// Places from `from` on have moved: tell their slots.
void CallbackRegistry::Renumber(size_t phase, size_t from) {
    const auto& slots = phases_[phase].slots;
    auto& places = places_[phase];
    for (size_t i = from; i < slots.size(); ++i) places[slots[i]] = static_cast<uint32_t>(i);
}

void CallbackRegistry::Sync(const Component* c) {
    const uint32_t slot = c->callbackSlot_;
    if (slot == 0) return;
    const State state = StateOf(c);
    // Destruction is final: the slot keeps it until the sweep frees the slot.
    if (slotStates_[slot] == state || slotStates_[slot] == kDestroyed) return;
    if (state == kDestroyed) ++destroyedCount_;
    slotStates_[slot] = state;
    for (size_t phase = 0; phase < kPhases; ++phase)
        if (const uint32_t place = places_[phase][slot]; place != kNotInPhase) phases_[phase].states[place] = state;
}

void CallbackRegistry::RemoveDestroyed() {
    if (destroyedCount_ == 0) return;
    ASSERT(!walking_, "destroyed components were swept from the frame's callbacks during a phase");
    for (size_t phase = 0; phase < kPhases; ++phase) {
        Phase& p = phases_[phase];
        size_t kept = 0;
        for (size_t i = 0; i < p.slots.size(); ++i) {
            if (p.states[i] == kDestroyed) continue;
            p.slots[kept] = p.slots[i];
            p.components[kept] = p.components[i];
            p.states[kept] = p.states[i];
            places_[phase][p.slots[kept]] = static_cast<uint32_t>(kept);
            ++kept;
        }
        p.slots.resize(kept);
        p.components.resize(kept);
        p.states.resize(kept);
    }
    for (uint32_t slot = 1; slot < slotStates_.size(); ++slot) {
        if (slotStates_[slot] != kDestroyed) continue;
        owners_[slot]->callbackSlot_ = 0;
        owners_[slot] = nullptr;
        slotStates_[slot] = kSitsOut;
        for (auto& places : places_) places[slot] = kNotInPhase;
        freeSlots_.push_back(slot);
    }
    destroyedCount_ = 0;
}

void CallbackRegistry::Clear() {
    ASSERT(!walking_, "the frame's callbacks were cleared during a phase");
    for (auto& p : phases_) {
        p.components.clear();
        p.states.clear();
        p.slots.clear();
    }
    owners_.assign(1, nullptr);
    slotStates_.assign(1, kSitsOut);
    keys_.assign(1, SortKey{});
    for (auto& places : places_) places.assign(1, kNotInPhase);
    freeSlots_.clear();
    destroyedCount_ = 0;
}

// One loop per callback, so the call in the loop body is a plain virtual call. Nothing moves the
// arrays while it runs (components join at the Start step and leave at the sweep), so the loop
// holds their data pointers; each state is read as the loop reaches it, after every earlier call.
template <void (Component::*Method)()>
void CallbackRegistry::Walk(const Phase& phase, const char* what) {
    const size_t count = phase.components.size();
    Component* const* components = phase.components.data();
    const uint8_t* states = phase.states.data();
    walking_ = true;
    for (size_t i = 0; i < count; ++i) {
        if (states[i] != kTakesPart) [[unlikely]]
            continue;
        Component* c = components[i];
        // The call reads the component's vtable pointer, in a line of its own for most
        // components: ask for the line a few calls ahead so the call does not wait for it.
        if (i + kPrefetchAhead < count) __builtin_prefetch(components[i + kPrefetchAhead]);
        try {
            (c->*Method)();
        } catch (...) {
            Runtime::LogException(c, what);
        }
    }
    walking_ = false;
}

void CallbackRegistry::Run(CallbackPhase phase) {
    const Phase& p = phases_[Index(phase)];
    switch (phase) {
        case CallbackPhase::Update: Walk<&Component::Update>(p, "Update"); break;
        case CallbackPhase::FixedUpdate: Walk<&Component::FixedUpdate>(p, "FixedUpdate"); break;
        case CallbackPhase::LateUpdate: Walk<&Component::LateUpdate>(p, "LateUpdate"); break;
    }
}

}  // namespace engine
