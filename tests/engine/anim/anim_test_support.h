#pragma once
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animated_property.h"
#include "engine/anim/animation_system.h"
#include "engine/core/behaviour.h"
#include "engine/core/method_registry.h"
#include "engine/core/time.h"
#include "tests/support/engine_fixture.h"

namespace anim_test {

// A stand-in for a renderer: a colour and a fill amount registered as animated properties,
// the way the render and UI libraries register theirs.
class Tinted : public engine::Behaviour {
public:
    engine::Color color() const { return color_; }
    void SetColor(engine::Color c) {
        color_ = c;
        ++writes;
    }
    float fillAmount() const { return fill_; }
    void SetFillAmount(float f) { fill_ = f; }

    int writes = 0;

    static void RegisterProperties() {
        engine::AnimatedProperty::Register<Tinted>("color", &Tinted::color, &Tinted::SetColor);
        engine::AnimatedProperty::Register<Tinted>("fillAmount", &Tinted::fillAmount, &Tinted::SetFillAmount);
    }

private:
    engine::Color color_ = engine::Color::white();
    float fill_ = 0.0f;
};

// Receives animation events and signals by name and writes them to the shared call list as
// "<method>@<frame>" (with the argument when there is one).
class Receiver : public engine::Behaviour {
public:
    void Ping() { Note("Ping", ""); }
    void Count(int n) { Note("Count", fmt::format("({})", n)); }
    void Say(std::string s) { Note("Say", "(" + s + ")"); }

    static void RegisterMethods() {
        engine::MethodRegistry::Register("Ping", &Receiver::Ping);
        engine::MethodRegistry::Register("Count", &Receiver::Count);
        engine::MethodRegistry::Register("Say", &Receiver::Say);
    }

private:
    static void Note(const char* what, const std::string& argument) {
        testing_support::Calls().push_back(fmt::format("{}{}@{}", what, argument, engine::Time::frameCount()));
    }
};

// Every animation test starts from an empty world, a clear call list and the helpers above
// registered.
class AnimTest : public testing_support::EngineTestWith<engine::AnimationSystem> {
protected:
    void SetUp() override {
        EngineTestWith::SetUp();
        Tinted::RegisterProperties();
        Receiver::RegisterMethods();
        testing_support::Calls().clear();
    }
    static std::vector<std::string>& calls() { return testing_support::Calls(); }
};

}  // namespace anim_test
