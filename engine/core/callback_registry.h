#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/callback_phase.h"

namespace engine {

class Component;

// The started components whose type overrides a per-frame callback (FixedUpdate, Update,
// LateUpdate), held the way the frame loop reads them: in dense arrays rather than in fields of
// each component, so a phase touches a component only to make its call.
//
// Each phase keeps, in run order (execution order, then creation order), the components that
// override its callback and, beside them, whether each takes part (OnEnable ran and OnDisable
// has not, not destroyed). A listed component also owns a slot, which finds its places in the
// phases when that state changes. A component stays listed from its Start to the sweep after
// its destruction, so enabling, disabling or destroying one during a phase only changes its
// state bytes: the phase walks on over the same arrays and reads each state as it reaches it.
// Components started during a frame join the phases at the next Start step.
class CallbackRegistry {
public:
    // Lists a started component in every phase whose callback its type overrides (a type that
    // overrides none, and one destroyed already, is not listed). Not during a phase.
    void Add(Component* c);
    // Copies whether the component takes part into its places. The runtime calls it with every
    // change of Component::enableCalled_ or Component::destroyed_.
    void Sync(const Component* c);
    // Drops the destroyed components from the phases and frees their slots for reuse. Not
    // during a phase.
    void RemoveDestroyed();
    void Clear();

    // Calls the phase's callback on every component taking part, in order. An exception from
    // one call is logged with the component's name and the phase goes on.
    void Run(CallbackPhase phase);

private:
    enum State : uint8_t { kSitsOut, kTakesPart, kDestroyed };
    static constexpr size_t kPhases = 3;
    static constexpr uint32_t kNotInPhase = UINT32_MAX;

    // One phase, in run order; the three arrays run in parallel.
    struct Phase {
        std::vector<Component*> components;  // read by the loop
        std::vector<uint8_t> states;         // read by the loop
        std::vector<uint32_t> slots;         // whose place it is, for upkeep only
    };
    struct SortKey {
        int executionOrder;
        uint64_t sequence;
    };

    static size_t Index(CallbackPhase phase) { return static_cast<size_t>(phase); }
    static State StateOf(const Component* c);
    uint32_t AllocateSlot(Component* c);
    void Insert(size_t phase, uint32_t slot, Component* c);
    void Renumber(size_t phase, size_t from);
    template <void (Component::*Method)()>
    void Walk(const Phase& phase, const char* what);

    Phase phases_[kPhases];
    // By slot; slot 0 stands for "not listed" and is never handed out.
    std::vector<Component*> owners_{nullptr};
    std::vector<uint8_t> slotStates_{kSitsOut};
    std::vector<SortKey> keys_{SortKey{}};
    std::vector<uint32_t> places_[kPhases]{{kNotInPhase}, {kNotInPhase}, {kNotInPhase}};  // index in each phase
    std::vector<uint32_t> freeSlots_;
    size_t destroyedCount_ = 0;  // slots in state kDestroyed, awaiting RemoveDestroyed
    bool walking_ = false;       // a phase is running: the arrays must not move
};

}  // namespace engine
