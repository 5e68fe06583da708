/*
 * Copies Box2D fixtures into values that do not depend on the world they came from, and builds
 * fixtures from such copies again. ShapesOf reads a body through CopyOf, and passing its result in
 * order to AddShape restores the set. A shape type or fixture property has to be handled in both
 * directions to survive the trip.
 */
#include "bench/support/world_schedule.h"

#include <algorithm>

namespace bench_support {

int WorldSchedule::CountOf(BodyEvent::Kind kind) const {
    return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const BodyEvent& e) { return e.kind == kind; }));
}

int WorldSchedule::MostBodies() const {
    int live = 0, most = 0;
    for (const BodyEvent& e : events) {
        // The peak is taken right after a join: Join, Join, Leave, Join gives 1, 2, 1, 2 and so a
        // most of 2.
        if (e.kind == BodyEvent::Kind::Join) most = std::max(most, ++live);
        if (e.kind == BodyEvent::Kind::Leave) --live;
    }
    return most;
}

ShapeCopy CopyOf(const b2Fixture& fixture) {
    ShapeCopy copy;
    const b2Shape* shape = fixture.GetShape();
    copy.type = shape->GetType();
    switch (copy.type) {
        case b2Shape::e_circle:
            copy.circle = *static_cast<const b2CircleShape*>(shape);
            break;
        case b2Shape::e_edge:
            copy.edge = *static_cast<const b2EdgeShape*>(shape);
            break;
        case b2Shape::e_polygon:
            copy.polygon = *static_cast<const b2PolygonShape*>(shape);
            break;
        case b2Shape::e_chain: {
            const auto* chain = static_cast<const b2ChainShape*>(shape);
            // A chain shape owns its vertices on the heap and frees them, so they are copied out
            // instead of assigning the shape. A loop of 4 points is stored as 5, the first
            // repeated, and comes back closed through CreateChain.
            copy.chain.assign(chain->m_vertices, chain->m_vertices + chain->m_count);
            copy.chainPrevious = chain->m_prevVertex;
            copy.chainNext = chain->m_nextVertex;
            break;
        }
        default:
            break;
    }
    copy.density = fixture.GetDensity();
    copy.friction = fixture.GetFriction();
    copy.restitution = fixture.GetRestitution();
    copy.restitutionThreshold = fixture.GetRestitutionThreshold();
    copy.isSensor = fixture.IsSensor();
    copy.filter = fixture.GetFilterData();
    return copy;
}

std::vector<ShapeCopy> ShapesOf(const b2Body& body) {
    std::vector<ShapeCopy> shapes;
    for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) shapes.push_back(CopyOf(*f));
    // Box2D puts new fixtures at the head of the list; reversed, they stand in the order made.
    std::reverse(shapes.begin(), shapes.end());
    return shapes;
}

void AddShape(b2Body& body, const ShapeCopy& shape) {
    b2FixtureDef def;
    def.density = shape.density;
    def.friction = shape.friction;
    def.restitution = shape.restitution;
    def.restitutionThreshold = shape.restitutionThreshold;
    def.isSensor = shape.isSensor;
    def.filter = shape.filter;
    // Declared outside the switch because def.shape may point to it until CreateFixture has cloned
    // the shape.
    b2ChainShape chain;
    switch (shape.type) {
        case b2Shape::e_circle:
            def.shape = &shape.circle;
            break;
        case b2Shape::e_edge:
            def.shape = &shape.edge;
            break;
        case b2Shape::e_polygon:
            def.shape = &shape.polygon;
            break;
        case b2Shape::e_chain:
            chain.CreateChain(shape.chain.data(), static_cast<int32>(shape.chain.size()), shape.chainPrevious,
                              shape.chainNext);
            def.shape = &chain;
            break;
        default:
            return;
    }
    body.CreateFixture(&def);
}

}  // namespace bench_support
