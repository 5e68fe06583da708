/*
 * Drives a UI button with simulated pointer input and checks the clicks it reports and the tint it
 * shows. SetUp builds a canvas, a button and a shop, and wires the click to two counters: one
 * raised through an authored call given by name, one by a run-time listener. The click test plays
 * timed scripts as an input source, while the tint test moves and presses the pointer directly and
 * runs frames until the colour has faded.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/method_registry.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "tests/engine/ui/ui_test_support.h"

using namespace engine;

namespace {

// What an authored onClick calls, as a game component would take it.
class Shop : public Behaviour {
public:
    int opened = 0;
    void Open() { ++opened; }
};

class ButtonTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        listenerCalls_ = 0;
        MethodRegistry::Register("Open", &Shop::Open);
        MakeEventSystem();
        canvas_ = MakeCanvas();
        // A 200 x 100 button in the middle of the screen: x 260..460, y 590..690.
        Image* image = MakeImage("Buy", canvas_->transform(), {0, 0}, {200, 100});
        button_ = image->gameObject()->AddComponent<Button>();
        button_->targetGraphic.Reset(image);
        shop_ = GameObject::Create("ShopPanel")->AddComponent<Shop>();
        button_->onClick.authored.push_back({Ref<GameObject>(shop_->gameObject()), "Shop", "Open", {}});
        button_->onClick.AddListener([this] { ++listenerCalls_; });
    }

    // Plays a script frame by frame on the fixed frame clock, as an event source of the frame.
    void Play(ScriptedInput& script, int frames = 40) {
        // The source is the caller's own script, so it is removed again before the caller lets it
        // go. Ten frames outlast 0.1 s in the tint test, so the default forty pass 0.4 s, beyond
        // the last scripted event at 0.35 s.
        InputSystem::AddSource(&script);
        Step(frames);
        InputSystem::RemoveSource(&script);
    }

public:
    // Public because a test body belongs to a class derived from ButtonTest, and C++ does not let
    // it reach protected members through the plain ButtonTest& that arrange takes.
    Canvas* canvas_ = nullptr;
    Button* button_ = nullptr;
    Shop* shop_ = nullptr;
    int listenerCalls_ = 0;
};

TEST_F(ButtonTest, ScriptedPointerPressAndReleaseOnTheButtonClicksItOnce) {
    struct Case {
        const char* what;
        std::function<void(ScriptedInput&)> script;
        std::function<void(ButtonTest&)> arrange;
        int clicks;
    };
    const Vector2 inside{360, 640}, alsoInside{440, 600}, outside{600, 640};
    // The cover in the last case is 50 x 50 about the button's centre, x 335..385 and y 615..665,
    // so it lies over the press at (360, 640) although most of the button stays uncovered.
    const Case cases[] = {
        {"press and release on it", [&](ScriptedInput& s) { s.Press(0.1, inside).Release(0.2); }, nullptr, 1},
        {"release after moving within it",
         [&](ScriptedInput& s) { s.Press(0.1, inside).Drag(0.15, alsoInside, 0.1).Release(0.3); }, nullptr, 1},
        {"released outside", [&](ScriptedInput& s) { s.Press(0.1, inside).Drag(0.15, outside, 0.1).Release(0.3); },
         nullptr, 0},
        {"pressed outside, released on it",
         [&](ScriptedInput& s) { s.Press(0.1, outside).Drag(0.15, inside, 0.1).Release(0.3); }, nullptr, 0},
        {"two taps", [&](ScriptedInput& s) { s.Press(0.1, inside).Release(0.15).Press(0.3, inside).Release(0.35); },
         nullptr, 2},
        {"not interactable", [&](ScriptedInput& s) { s.Press(0.1, inside).Release(0.2); },
         [](ButtonTest& t) { t.button_->interactable = false; }, 0},
        {"a canvas group above says not interactable", [&](ScriptedInput& s) { s.Press(0.1, inside).Release(0.2); },
         [](ButtonTest& t) { t.canvas_->gameObject()->AddComponent<CanvasGroup>()->interactable = false; }, 0},
        {"covered by a later sibling", [&](ScriptedInput& s) { s.Press(0.1, inside).Release(0.2); },
         [](ButtonTest& t) { MakeImage("Cover", t.canvas_->transform(), {0, 0}, {50, 50}); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // gtest has already run SetUp once and will run TearDown after the body, so each case
        // tears down first and leaves its own set-up standing. Without this, counts and disabled
        // flags would carry over into the next case.
        TearDown();
        SetUp();
        if (c.arrange) c.arrange(*this);
        ScriptedInput script;
        c.script(script);
        Play(script);
        EXPECT_EQ(shop_->opened, c.clicks) << "the authored call";
        EXPECT_EQ(listenerCalls_, c.clicks) << "the run-time listener";
    }
}

TEST_F(ButtonTest, ColourTintFollowsHoverPressAndDisabledStates) {
    Graphic* target = button_->targetGraphic.get();
    const ColorBlock& colors = button_->colors;
    auto tintAfterFade = [&] {
        Step(10);  // more than the 0.1 s fade
        return target->tint();
    };
    Step();
    EXPECT_EQ(target->tint(), colors.normalColor);

    MoveTo({360, 640});
    EXPECT_EQ(button_->currentSelectionState(), Selectable::SelectionState::Highlighted);
    EXPECT_EQ(tintAfterFade(), colors.highlightedColor);

    Press({360, 640});
    Step();
    EXPECT_NE(target->tint(), colors.pressedColor) << "the tint fades rather than jumps";
    EXPECT_EQ(tintAfterFade(), colors.pressedColor);

    // The pointer is still over the button, so this also shows that Selected takes precedence over
    // Highlighted.
    Release({360, 640});
    EXPECT_EQ(button_->currentSelectionState(), Selectable::SelectionState::Selected) << "a click selects it";
    EXPECT_EQ(tintAfterFade(), colors.selectedColor);

    button_->interactable = false;
    EXPECT_EQ(tintAfterFade(), colors.disabledColor);
    EXPECT_EQ(button_->currentSelectionState(), Selectable::SelectionState::Disabled);
}

}  // namespace
