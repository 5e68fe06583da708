/*
 * Checks the callback mask in a component type's record, which has a bit set for each tracked
 * engine callback that the type overrides or inherits from a parent that does. The small types
 * below override chosen sets of handlers, and the test compares the mask from ComponentTypeOf with
 * the bits expected. Their bodies are empty because no component is created and no handler runs.
 */
#include <gtest/gtest.h>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/transform.h"

using namespace engine;

namespace {

// Overriding Awake sets no bit, so this type's mask stays 0.
struct Plain : Behaviour {
    void Awake() override {}
};
struct Updates : Behaviour {
    void Update() override {}
};
struct Lands : Behaviour {
    void OnCollisionEnter2D(Collision2D&) override {}
};
struct Rests : Behaviour {
    void OnCollisionStay2D(Collision2D&) override {}
};
// Inherits its parent's handler and adds one of its own.
struct RestsAndLeavesZones : Rests {
    void OnTriggerExit2D(Collider2D*) override {}
    void LateUpdate() override {}
};
// A handler out of reach of the type record still has to be called.
class HidesItsHandler : public Behaviour {
    // Private by the default of `class`, so outside code cannot name this member, yet its bit must
    // be set.
    void OnTriggerEnter2D(Collider2D*) override {}
};
// Update and LateUpdate are left out, so their bits must stay clear.
struct Everything : Behaviour {
    void FixedUpdate() override {}
    void OnCollisionEnter2D(Collision2D&) override {}
    void OnCollisionStay2D(Collision2D&) override {}
    void OnCollisionExit2D(Collision2D&) override {}
    void OnTriggerEnter2D(Collider2D*) override {}
    void OnTriggerStay2D(Collider2D*) override {}
    void OnTriggerExit2D(Collider2D*) override {}
};

TEST(ComponentTypeCallbacks, ATypeIsMarkedForExactlyTheCallbacksItOverridesOrInherits) {
    struct Case {
        const char* type;
        uint16_t bits;
        uint16_t expected;
    };
    const Case cases[] = {
        {"Transform", ComponentTypeOf<Transform>().callbacks, 0},
        {"Plain", ComponentTypeOf<Plain>().callbacks, 0},
        {"Updates", ComponentTypeOf<Updates>().callbacks, kCallsUpdate},
        {"Lands", ComponentTypeOf<Lands>().callbacks, kCallsCollisionEnter2D},
        {"Rests", ComponentTypeOf<Rests>().callbacks, kCallsCollisionStay2D},
        {"RestsAndLeavesZones", ComponentTypeOf<RestsAndLeavesZones>().callbacks,
         kCallsCollisionStay2D | kCallsTriggerExit2D | kCallsLateUpdate},
        {"HidesItsHandler", ComponentTypeOf<HidesItsHandler>().callbacks, kCallsTriggerEnter2D},
        {"Everything", ComponentTypeOf<Everything>().callbacks, kCallsFixedUpdate | kCallsPhysics2D},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Compared whole, so a bit too many fails just like a missing one.
        EXPECT_EQ(c.bits, c.expected);
    }
}

}  // namespace
