#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/time.h"

namespace testing_support {

// Every engine test starts from an empty world and a zero clock, and steps frames of a fixed
// length so timings are exact.
class EngineTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override { engine::Runtime::Get().Reset(); }
    void TearDown() override { engine::Runtime::Get().Reset(); }

    void Step(int frames = 1, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) engine::Runtime::Get().Frame(dt);
    }
};

// An engine test whose frames also run the engine systems it names, each installed in SetUp
// (`EngineTestWith<engine::PhysicsWorld, engine::RenderSystem>`). As in the app, installing
// lasts for the process and Runtime::Reset keeps installed systems.
template <typename... Systems>
class EngineTestWith : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        (Systems::Install(), ...);
    }
};

// A shared list of what happened, in order.
inline std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

}  // namespace testing_support
