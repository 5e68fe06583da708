/*
 * Keeps a running total of attached components for each callback bit, so SomeoneHandles answers
 * from the totals without visiting a component; the accessors read through the owning game object
 * or the type record.
 */
#include "engine/core/component.h"

#include "engine/core/component_type.h"
#include "engine/core/game_object.h"

namespace engine {

namespace {

// Live components per CallbackBits bit.
int liveHandlers[16] = {};

}  // namespace

// GameObject::Attach sets gameObject_ and counts the component, so one that was never attached has
// nothing to take back. callbacks_ must not change in between, or the totals drift.
Component::~Component() {
    if (gameObject_) CountHandlers(-1);
}

void Component::CountHandlers(int delta) const {
    for (int bit = 0; bit < 16; ++bit)
        if (callbacks_ & (1u << bit)) liveHandlers[bit] += delta;
}

bool Component::SomeoneHandles(uint16_t bits) {
    for (int bit = 0; bit < 16; ++bit)
        if ((bits & (1u << bit)) && liveHandlers[bit] > 0) return true;
    return false;
}

const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

bool Component::isActiveAndEnabled() const {
    return gameObject_ && gameObject_->activeInHierarchy() && enabledSelf() && !destroyed_;
}

const std::string& Component::typeName() const {
    static const std::string unknown = "Component";
    return type_ ? type_->name : unknown;
}

}  // namespace engine
