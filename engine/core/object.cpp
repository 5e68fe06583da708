/*
 * Keeps the table behind object handles: an index picks a slot, and the generation tells whether
 * that slot still belongs to the object the handle was made for. The constructor claims a slot,
 * Retire() cuts its handles off, and the destructor gives the slot back for reuse.
 */
#include "engine/core/object.h"

#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

// Slot 0 is never handed out, so a default Ref (index 0, generation 0) is always null.
struct Table {
    std::vector<Slot> slots{Slot{nullptr, 0}};
    std::vector<uint32_t> freeSlots;
    int live = 0;
    int nextInstanceId = 1;
};

// Never destroyed, so objects deleted during static teardown still find it.
Table& table() {
    static Table* t = new Table();
    return *t;
}

}  // namespace

Object::Object() {
    auto& t = table();
    instanceId_ = t.nextInstanceId++;
    if (!t.freeSlots.empty()) {
        handleIndex_ = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        handleIndex_ = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    // Taken only after the push_back above, which may move the slots.
    Slot& slot = t.slots[handleIndex_];
    slot.object = this;
    handleGeneration_ = slot.generation;
    ++t.live;
}

void Object::Retire() {
    // The destructor calls this again after an early retire.
    if (retired_) return;
    retired_ = true;
    Slot& slot = table().slots[handleIndex_];
    slot.object = nullptr;
    // Handle (5, 1) fails once slot 5 is at generation 2, which its next object then takes.
    ++slot.generation;
}

Object::~Object() {
    Retire();
    auto& t = table();
    // Freed here, not in Retire(), so a retired object keeps its slot until deletion.
    t.freeSlots.push_back(handleIndex_);
    --t.live;
}

bool HandleTable::IsAlive(uint32_t index, uint32_t generation) {
    const auto& slots = table().slots;
    return index < slots.size() && slots[index].generation == generation && slots[index].object;
}

Object* HandleTable::Get(uint32_t index, uint32_t generation) {
    return IsAlive(index, generation) ? table().slots[index].object : nullptr;
}

int HandleTable::LiveCount() { return table().live; }

namespace detail {
void DeadRefUsed() {
    ASSERT(false, "a Ref to a destroyed object was dereferenced: test the Ref (if (ref)) before use");
}
}  // namespace detail

}  // namespace engine
