/*
 * Reads the record ContactTracker refills for each collision callback; points are handed out as
 * copies, so they outlast the next refill.
 */
#include "engine/physics/collision_2d.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/physics/collider_2d.h"

namespace engine {

GameObject* Collision2D::gameObject() const { return collider_ ? collider_->gameObject() : nullptr; }

Transform* Collision2D::transform() const { return collider_ ? collider_->transform() : nullptr; }

ContactPoint2D Collision2D::GetContact(int index) const {
    ASSERT(index >= 0 && index < contactCount(), "contact index out of range: check contactCount() first");
    return contacts_[static_cast<size_t>(index)];
}

int Collision2D::GetContacts(std::span<ContactPoint2D> out) const {
    // With 3 contacts and room for 2, the first 2 are copied and 2 is returned; an empty side
    // gives 0.
    size_t n = std::min(out.size(), contacts_.size());
    std::copy_n(contacts_.begin(), n, out.begin());
    return static_cast<int>(n);
}

}  // namespace engine
