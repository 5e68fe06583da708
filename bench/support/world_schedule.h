#pragma once
#include <box2d/box2d.h>

#include <vector>

namespace bench_support {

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

// A body's settings that the game may change while it lives, besides its type and motion.
struct BodySettings {
    float linearDamping = 0.0f;
    float angularDamping = 0.0f;
    float gravityScale = 1.0f;
    bool fixedRotation = false;
    bool bullet = false;
    bool enabled = true;
    bool operator==(const BodySettings&) const = default;
};

// A body at the step it joined the world: every setting of its definition, its mass as the
// game set it, its shapes, and whether it is one of the game's items.
struct BodyCopy {
    b2BodyDef def;
    b2MassData mass{};
    std::vector<ShapeCopy> shapes;
    bool item = false;
};

// What the game did to one body between two world steps.
struct BodyEvent {
    enum class Kind {
        Join,     // the body entered the world as bodies[body] says
        Leave,    // the body left the world
        Change,   // the game set some of: type, mass, pose, velocities, awake, settings
        Reshape,  // the game took shapes off or put shapes on: shapeSets[shapes] is what it has now
    };
    int step = 0;  // applied before this world step (0: the first)
    Kind kind = Kind::Join;
    int body = 0;    // index into WorldSchedule::bodies
    int shapes = 0;  // Reshape: index into WorldSchedule::shapeSets
    b2BodyType type = b2_dynamicBody;
    b2MassData mass{};
    b2Vec2 position{0.0f, 0.0f};
    float angle = 0.0f;
    b2Vec2 linearVelocity{0.0f, 0.0f};
    float angularVelocity = 0.0f;
    bool awake = true;
    BodySettings settings;
    // Change (and Reshape, for the mass): which of these the game set.
    bool typeSet = false;
    bool massSet = false;
    bool poseSet = false;
    bool velocitySet = false;
    bool awakeSet = false;
    bool settingsSet = false;
};

// A stretch of the game's world as it stepped: every body that joined it (the level's
// outline and walls as well as the items), what the game did to them step by step, and how
// many steps were taken. Replayed into a bare world (BareWorld), it makes Box2D do the game's
// physics with nothing of the game around it.
struct WorldSchedule {
    b2Vec2 gravity{0.0f, 0.0f};
    float stepSeconds = 0.0f;
    int velocityIterations = 0;
    int positionIterations = 0;
    std::vector<BodyCopy> bodies;
    std::vector<std::vector<ShapeCopy>> shapeSets;
    std::vector<BodyEvent> events;  // in step order
    int steps = 0;

    int CountOf(BodyEvent::Kind kind) const;
    // The most bodies the world held before any one step.
    int MostBodies() const;
};

// Copies a fixture's shape and surface.
ShapeCopy CopyOf(const b2Fixture& fixture);
// A body's fixtures, oldest first (Box2D lists them newest first).
std::vector<ShapeCopy> ShapesOf(const b2Body& body);
// Adds the shape to `body` with its surface.
void AddShape(b2Body& body, const ShapeCopy& shape);

}  // namespace bench_support
