#pragma once
#include <cstdint>

namespace engine {

// The small enumerations of the 2D physics API, kept together so a header that only needs
// a mode does not pull in the whole body or collider.

enum class RigidbodyType2D : uint8_t { Dynamic, Kinematic, Static };

// Force: acts over one step (impulse = force * step). Impulse: changes velocity at once.
enum class ForceMode2D : uint8_t { Force, Impulse };

// Discrete bodies still get Box2D's sweep against static geometry (so nothing falls through
// the outline); Continuous bodies are Box2D bullets and are also swept against other moving
// bodies.
enum class CollisionDetectionMode2D : uint8_t { Discrete, Continuous };

enum class RigidbodySleepMode2D : uint8_t { NeverSleep, StartAwake, StartAsleep };

// How a body's object is drawn in frames that fall between fixed steps. None: at the last
// step's pose. Interpolate: on the way from the step before to the last one, by how far the
// frame is past it (smooth, a step behind). Extrapolate: the last step's pose carried on by
// the body's velocity (on time, but it may overshoot a contact). Only drawing sees these poses.
enum class RigidbodyInterpolation2D : uint8_t { None, Interpolate, Extrapolate };

// Bit flags; combine with | and test with HasConstraint.
enum class RigidbodyConstraints2D : uint8_t {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezeRotation = 4,
    FreezePosition = 3,
    FreezeAll = 7,
};

constexpr RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return static_cast<RigidbodyConstraints2D>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints2D set, RigidbodyConstraints2D flag) {
    return (static_cast<uint8_t>(set) & static_cast<uint8_t>(flag)) != 0;
}

// Which local axis a capsule's length runs along before its angle is applied.
enum class CapsuleDirection2D : uint8_t { Vertical, Horizontal };

}  // namespace engine
