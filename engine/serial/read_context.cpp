#include "engine/serial/read_context.h"

#include <utility>

namespace engine {

void ReadContext::DeferObjectRef(std::string objectPath, void* slot, void (*assign)(void* slot, Object* target),
                                 std::type_index type) {
    pending_.push_back(PendingRef{std::move(objectPath), slot, assign, type});
    if (fieldsDepth_ == 0) FlushPending();
}

void ReadContext::FlushPending() {
    // Moved out first: a collector that reads more content re-enters this context.
    std::vector<PendingRef> pending = std::move(pending_);
    pending_.clear();
    if (!deferObjectRef) return;  // the Ref reader refuses references when nothing collects them
    for (auto& p : pending) {
        void* slot = p.slot;
        auto* assign = p.assign;
        deferObjectRef(
            std::move(p.objectPath), [slot, assign](void* object) { assign(slot, static_cast<Object*>(object)); },
            p.type);
    }
}

}  // namespace engine
