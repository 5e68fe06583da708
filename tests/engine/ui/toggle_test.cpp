/*
 * Clicks toggles through the event system and checks their state, their notifications and the rule
 * a group imposes. The canvas is centred at screen (360, 640), so a toggle at (100, 0) is clicked
 * at (460, 640).
 */
#include "engine/ui/toggle.h"

#include <gtest/gtest.h>

#include "engine/ui/toggle_group.h"
#include "tests/engine/ui/ui_test_support.h"

using namespace engine;

namespace {

class ToggleTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        MakeEventSystem();
        canvas_ = MakeCanvas();
    }

    // The box is the toggle's target graphic, and the check inside it is the mark that shows or
    // hides with the state.
    Toggle* MakeToggle(const std::string& name, Vector2 at) {
        Image* box = MakeImage(name, canvas_->transform(), at, {60, 60});
        Image* check = MakeImage(name + " check", box->transform(), {0, 0}, {40, 40}, Color::green());
        auto* toggle = box->gameObject()->AddComponent<Toggle>();
        toggle->targetGraphic.Reset(box);
        toggle->graphic.Reset(check);
        return toggle;
    }

    Canvas* canvas_ = nullptr;
};

TEST_F(ToggleTest, AToggleFlipsOnClickAndFadesItsMark) {
    Toggle* toggle = MakeToggle("Sound", {0, 0});
    std::vector<bool> values;
    toggle->onValueChanged.AddListener([&](bool v) { values.push_back(v); });
    Step();
    Graphic* mark = toggle->graphic.get();
    EXPECT_TRUE(toggle->isOn());
    EXPECT_FLOAT_EQ(mark->tint().a, 1.0f);

    Click({360, 640});
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(values, (std::vector<bool>{false}));
    // The mark fades over time, so some frames have to pass before it is fully clear.
    Step(10);
    EXPECT_FLOAT_EQ(mark->tint().a, 0.0f) << "the mark faded out";
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_EQ(values.size(), 1u);
}

TEST_F(ToggleTest, AToggleGroupKeepsOneOn) {
    auto* group = GameObject::Create("Group")->AddComponent<ToggleGroup>();
    Toggle* easy = MakeToggle("Easy", {-100, 0});
    Toggle* hard = MakeToggle("Hard", {100, 0});
    easy->SetGroup(group);
    // Toggles start out on. Switching this one off before it joins leaves the group with a single
    // toggle on.
    hard->SetIsOnWithoutNotify(false);
    hard->SetGroup(group);
    Step();
    Click({460, 640});
    EXPECT_TRUE(hard->isOn());
    EXPECT_FALSE(easy->isOn());
    Click({460, 640});
    EXPECT_TRUE(hard->isOn()) << "the last one on cannot be switched off";
}

}  // namespace
