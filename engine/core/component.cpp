#include "engine/core/component.h"

#include "engine/core/component_type.h"
#include "engine/core/game_object.h"

namespace engine {

Component::~Component() = default;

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
