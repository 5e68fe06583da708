/*
 * Runs the orbit component in a small scene at fixed steps and compares the final transforms with
 * the expected geometry. One test gives it a target and checks distance, height, angle and facing
 * after ten seconds; the other leaves the target unset and expects the transform untouched.
 */
#include "game/anim/rotate_around.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/mathf.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Vector3;

class RotateAroundTest : public testing_support::EngineTest {
protected:
    // Seconds divides by this and rounds to the nearest count, because truncation would lose a
    // step when the quotient falls just under a whole number.
    static constexpr float kStep = engine::Time::kFixedDeltaTime;
    // One physics step per frame.
    void Seconds(float s) { Step(static_cast<int>(std::lround(s / kStep)), kStep); }
};

TEST_F(RotateAroundTest, CirclesTheTargetAboutTheUpAxisAtFourDegreesASecondWhileFacingIt) {
    engine::GameObject* centre = engine::GameObject::Create("Target");
    centre->transform()->SetPosition({2, 1, 0});
    engine::GameObject* orbiter = engine::GameObject::Create("Orbiter");
    // Five units along +x from the centre, so the orbit starts at angle zero.
    orbiter->transform()->SetPosition({7, 1, 0});
    orbiter->AddComponent<game::RotateAround>()->target = centre->transform();

    Seconds(10.0f);

    const Vector3 offset = orbiter->transform()->position() - centre->transform()->position();
    EXPECT_NEAR(offset.magnitude(), 5.0f, 1e-3f) << "it keeps its distance";
    EXPECT_NEAR(offset.y, 0.0f, 1e-4f) << "it stays at the target's height";
    // 40 degrees about +y carries +x towards -z.
    const float turned = std::atan2(-offset.z, offset.x) * engine::Mathf::Rad2Deg;
    // At 40 degrees the offset is about (3.83, 0, -3.21), and atan2(3.21, 3.83) gives 40 back.
    EXPECT_NEAR(turned, 40.0f, 0.05f);
    const Vector3 facing = orbiter->transform()->TransformDirection(Vector3::forward());
    EXPECT_NEAR(Vector3::Dot(facing, (offset * -1.0f).normalized()), 1.0f, 1e-4f) << "it faces the target";
}

TEST_F(RotateAroundTest, WithoutATargetNothingMoves) {
    engine::GameObject* still = engine::GameObject::Create("Still");
    still->transform()->SetPosition({3, 4, 0});
    still->AddComponent<game::RotateAround>();
    Seconds(1.0f);
    EXPECT_EQ(still->transform()->position(), (Vector3{3, 4, 0}));
    EXPECT_EQ(still->transform()->rotation(), engine::Quaternion::identity());
}

}  // namespace
