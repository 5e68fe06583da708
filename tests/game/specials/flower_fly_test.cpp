#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/specials/flower_fly.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::GameObject;

class FlowerFlyTest : public testing_support::EngineTest {
protected:
    // A flower sent from the origin to a fixed target once the clock is `framesBefore` frames
    // on: where it is, exact to the bit, after each frame of its flight.
    std::vector<uint64_t> FlightAfter(int framesBefore) {
        engine::Runtime::Get().Reset();
        Step(framesBefore);
        GameObject* target = GameObject::Create("target");
        target->transform()->SetPosition({6.0f, 2.0f, 0.0f});
        auto* flower = GameObject::Create("flower")->AddComponent<game::FlowerFly>();
        flower->targetTransform = target->transform();
        flower->Launch({0.0f, 0.0f});
        std::vector<uint64_t> path;
        for (int frame = 0; frame < 300 && flower->gameObject()->activeSelf(); ++frame) {
            Step();
            const engine::Vector3 p = flower->transform()->position();
            path.push_back(uint64_t{std::bit_cast<uint32_t>(p.x)} << 32 | std::bit_cast<uint32_t>(p.y));
        }
        EXPECT_FALSE(flower->gameObject()->activeSelf()) << "the flower reaches its target";
        return path;
    }
};

TEST_F(FlowerFlyTest, AFlightGoesTheSameWayHoweverLongTheGameHasRunBeforeIt) {
    // The flight is stepped on the fixed clock and launched between frames: its course must not
    // depend on how the two clocks have drifted apart since the game began.
    const std::vector<uint64_t> early = FlightAfter(1);
    ASSERT_GT(early.size(), 2u);
    for (const int framesBefore : {2401, 60 * 60 * 30 + 1}) {
        SCOPED_TRACE(framesBefore);
        const std::vector<uint64_t> later = FlightAfter(framesBefore);
        ASSERT_EQ(later.size(), early.size()) << "it arrives on the same frame of its flight";
        for (size_t frame = 0; frame < early.size(); ++frame)
            ASSERT_EQ(later[frame], early[frame]) << "the flights part on frame " << frame + 1;
    }
}

}  // namespace
