/*
 * Checks how a trigger box with a buoyancy effector acts on bodies: lifting them, carrying them
 * along with a flow, and leaving alone those it should not reach. Water builds the pool and a
 * separate floor, Floater sets a ball's mass, and the tests step until the ball has settled or
 * drifted and then read its position. A ball has radius 0.5, so its mass against its area of 0.785
 * decides where it comes to rest.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/mathf.h"
#include "engine/physics/buoyancy_effector_2d.h"
#include "tests/engine/physics/physics_fixture.h"

using namespace engine;
using namespace testing_support;

namespace {

class BuoyancyTest : public PhysicsTest {
protected:
    // A pool 10 wide from y = -4 to the surface at y = 0, with a floor under it.
    BuoyancyEffector2D* Water(Vector2 at = {0, -2}, float surfaceLevel = 2) {
        GameObject* water = GameObject::Create("Water");
        water->SetLayer(4);
        water->transform()->SetPosition({at.x, at.y, 0});
        auto* box = water->AddComponent<BoxCollider2D>();
        box->SetSize({10, 4});
        // A trigger lets bodies sink in instead of landing on top, and the used-by-effector flag
        // hands those inside to the effector.
        box->SetIsTrigger(true);
        box->SetUsedByEffector(true);
        auto* effector = water->AddComponent<BuoyancyEffector2D>();
        effector->surfaceLevel = surfaceLevel;
        effector->density = 1;
        // The floor is an object of its own and stays where it is when a test moves the water.
        Edges("Bottom", {{-5, at.y - 2}, {5, at.y - 2}});
        return effector;
    }
    static GameObject* Floater(const char* name, Vector2 at, float mass) {
        GameObject* ball = Ball(name, at);
        ball->GetComponent<Rigidbody2D>()->SetMass(mass);
        return ball;
    }
};

TEST_F(BuoyancyTest, LightCircleFloatsAtTheSurfaceAndDenseOneSinks) {
    Water();
    // Density 1 fluid, circle of area 0.785: 0.3 floats with 38% under water, 5 sinks.
    GameObject* light = Floater("Light", {-2, 2}, 0.3f);
    GameObject* dense = Floater("Dense", {2, 2}, 5.0f);
    Steps(500);  // 10 s
    // At rest the submerged area equals mass / density: for 0.3 the centre sits 0.12 above.
    EXPECT_NEAR(Position(light).y, 0.12f, 0.05f);
    EXPECT_LT(light->GetComponent<Rigidbody2D>()->velocity().magnitude(), 0.05f);
    EXPECT_NEAR(Position(dense).y, -4.0f + 0.5f, 0.05f) << "resting on the bottom";
}

TEST_F(BuoyancyTest, SurfaceIsMeasuredFromTheEffectorsPosition) {
    BuoyancyEffector2D* water = Water();
    EXPECT_FLOAT_EQ(water->surfaceY(), 0.0f);
    // The surface is the effector's height plus surfaceLevel, 1 + 2 = 3.
    water->transform()->SetPosition({0, 1, 0});
    EXPECT_FLOAT_EQ(water->surfaceY(), 3.0f);
    // Half the circle's area under water holds a mass of half the circle's area.
    GameObject* ball = Floater("Ball", {0, 5}, Mathf::PI * 0.25f * 0.5f);
    Steps(500);
    EXPECT_NEAR(Position(ball).y, 3.0f, 0.05f);
}

TEST_F(BuoyancyTest, FlowCarriesFloatingBodiesAlong) {
    BuoyancyEffector2D* water = Water();
    // 180 degrees points the flow towards negative x.
    water->flowAngle = 180;
    water->flowMagnitude = 2;
    GameObject* ball = Floater("Ball", {0, 0.5f}, 0.3f);
    Steps(100);
    EXPECT_LT(Position(ball).x, -0.5f);
}

TEST_F(BuoyancyTest, BodiesOutsideTheWaterOrMaskedOutAreNotPushed) {
    BuoyancyEffector2D* water = Water();
    water->useColliderMask = true;
    // Clears bit 8 alone, so layer 8 is left out and the others stay in.
    water->colliderMask = ~(1 << 8);
    GameObject* masked = Floater("Masked", {-2, 1}, 0.3f);
    masked->SetLayer(8);
    GameObject* beside = Floater("Beside", {8, 1}, 0.3f);
    Edges("Shelf", {{6, -4}, {10, -4}});
    Steps(200);
    EXPECT_NEAR(Position(masked).y, -3.5f, 0.05f) << "sank: the effector ignores its layer";
    EXPECT_NEAR(Position(beside).y, -3.5f, 0.05f) << "fell beside the pool";
}

}  // namespace
