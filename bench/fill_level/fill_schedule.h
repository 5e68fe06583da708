#pragma once
#include <box2d/box2d.h>

#include <vector>

namespace fill_bench {

// One Box2D fixture as it stood in the game's world: its shape and its surface.
struct ShapeCopy {
    b2Shape::Type type = b2Shape::e_circle;
    b2CircleShape circle;
    b2EdgeShape edge;
    b2PolygonShape polygon;
    std::vector<b2Vec2> chain;  // a chain's vertices, with its ghost ends
    b2Vec2 chainPrevious{0.0f, 0.0f};
    b2Vec2 chainNext{0.0f, 0.0f};
    float density = 0.0f;
    float friction = 0.0f;
    float restitution = 0.0f;
    float restitutionThreshold = 0.0f;
    bool isSensor = false;
    b2Filter filter;
};

// An item's body at the step it joined the world: every setting of its definition, its
// mass as the game set it, and its shapes.
struct BodyCopy {
    b2BodyDef def;
    b2MassData mass{};
    std::vector<ShapeCopy> shapes;
};

// What the game did to one item's body between two world steps.
struct BodyEvent {
    enum class Kind {
        Join,    // the body entered the world as bodies[body].def says
        Leave,   // the body left the world
        Change,  // type, pose or velocities were set by the game
    };
    int step = 0;  // applied before this world step (0: the first)
    Kind kind = Kind::Join;
    int body = 0;  // index into FillSchedule::bodies
    b2BodyType type = b2_dynamicBody;
    b2Vec2 position{0.0f, 0.0f};
    float angle = 0.0f;
    b2Vec2 linearVelocity{0.0f, 0.0f};
    float angularVelocity = 0.0f;
    b2MassData mass{};  // Change: the mass the game gave it (Box2D resets it with the type)
    // Change: which of type, pose and velocities the game set.
    bool typeSet = false;
    bool poseSet = false;
    bool velocitySet = false;
};

// A level's fill as the game's world stepped it: the outline, every item body that joined,
// what the game did to them step by step, and how many steps it took. Replayed into a bare
// world, it makes Box2D do the game's physics with nothing of the game around it.
struct FillSchedule {
    b2Vec2 gravity{0.0f, 0.0f};
    float stepSeconds = 0.0f;
    int velocityIterations = 0;
    int positionIterations = 0;
    std::vector<ShapeCopy> outline;
    std::vector<BodyCopy> bodies;
    std::vector<BodyEvent> events;  // in step order
    int steps = 0;

    int ChangeCount() const;
};

// Copies a fixture's shape and surface.
ShapeCopy CopyOf(const b2Fixture& fixture);
// Adds the shape to `body` with its surface.
void AddShape(b2Body& body, const ShapeCopy& shape);

}  // namespace fill_bench
