/*
 * Checks that three top-bar widgets follow the controller's Limit and limitType. They differ in
 * when they do so: Moves is checked after a frame step, MovesLabel writes its caption as soon as
 * it is enabled, and MovesTime sets its sprite one frame after that. Each test changes the
 * controller, steps or toggles the widget, and reads the Text or Image next to it.
 */
#include "game/core/moves.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_object.h"
#include "game/core/level_manager.h"
#include "game/core/moves_label.h"
#include "game/core/moves_time.h"
#include "tests/game/core/level_scene.h"

// The moves widgets of the top bar: the count with its alert, its caption and its icon.
namespace {

// Loads level1 and runs a frame, so that a controller is there before any widget is made.
class MovesTest : public game_test::LevelSceneTest {
protected:
    void SetUp() override {
        LevelSceneTest::SetUp();
        AddLevelScene("level1", game_test::LevelSceneLayout{game_test::Bowl()});
        ASSERT_TRUE(Load("level1").ok());
        Step(1);
    }

    // Adds the Text before the widget, because a widget such as MovesLabel writes to it as soon as
    // it is added. The name matters too, since Moves shows the budget on an object called Limit.
    template <typename T>
    static T* MakeWidget(const std::string& name, engine::Text** text = nullptr) {
        engine::GameObject* o = engine::CreateUiObject(name, nullptr)->gameObject();
        auto* label = o->AddComponent<engine::Text>();
        label->text = "authored";
        label->color = engine::Color::white();
        if (text) *text = label;
        return o->AddComponent<T>();
    }
};

TEST_F(MovesTest, TheAlertStartsAtFiveMovesLeftAndEndsAboveFive) {
    engine::Text* text = nullptr;
    auto* moves = MakeWidget<game::Moves>("Limit", &text);
    struct Case {
        int left;
        bool alert;
    };
    // The last row goes back from 0 to 6 to show that the alert ends and the white returns.
    const Case cases[] = {{7, false}, {6, false}, {5, true}, {1, true}, {0, true}, {6, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        Controller().Limit = c.left;
        Step(1);
        EXPECT_EQ(text->text, std::to_string(c.left));
        EXPECT_EQ(moves->alert, c.alert);
        EXPECT_TRUE(text->color == (c.alert ? moves->alertColor : engine::Color::white()));
    }
}

TEST_F(MovesTest, OnlyTheObjectNamedLimitInALevelCountedInMovesShowsTheBudget) {
    engine::Text* other = nullptr;
    MakeWidget<game::Moves>("Moves", &other);
    engine::Text* timed = nullptr;
    MakeWidget<game::Moves>("Limit", &timed);
    Controller().limitType = game::LIMIT::TIME;
    Step(1);
    // The text from MakeWidget still stands after a frame, so neither widget wrote a count over
    // it.
    EXPECT_EQ(other->text, "authored");
    EXPECT_EQ(timed->text, "authored");
}

TEST_F(MovesTest, TheCaptionNamesHowTheLevelCountsItsBudget) {
    engine::Text* text = nullptr;
    auto* label = MakeWidget<game::MovesLabel>("MovesLabel", &text);
    EXPECT_EQ(text->text, "MOVES");
    Controller().limitType = game::LIMIT::TIME;
    // The caption is chosen on enabling, so the label is switched off and on to pick up the new
    // kind.
    label->SetEnabled(false);
    label->SetEnabled(true);
    EXPECT_EQ(text->text, "TIME");
}

TEST_F(MovesTest, TheIconShowsTheSpriteOfTheBudgetsKindAFrameAfterItIsEnabled) {
    auto sprite = [](const char* name) {
        auto texture = engine::Texture2D::Create(2, 2);
        auto s = engine::Sprite::Create(texture, {0, 0, 2, 2}, {0.5f, 0.5f}, 100.0f);
        s->name = name;
        return s;
    };
    engine::GameObject* o = engine::CreateUiObject("MovesTime", nullptr)->gameObject();
    auto* image = o->AddComponent<engine::Image>();
    // Inactive first, so the sprites can be assigned before the icon is enabled.
    o->SetActive(false);
    auto* icon = o->AddComponent<game::MovesTime>();
    // The order is fixed: the moves sprite comes first and the time sprite second.
    icon->sprites = {sprite("moves"), sprite("time")};
    for (game::LIMIT kind : {game::LIMIT::MOVES, game::LIMIT::TIME}) {
        SCOPED_TRACE(engine::EnumName(kind));
        Controller().limitType = kind;
        // Cleared so that the sprite from the previous round cannot pass for this one's.
        image->sprite = nullptr;
        o->SetActive(true);
        EXPECT_EQ(image->sprite, nullptr) << "not in the frame it is enabled";
        Step(1);
        ASSERT_NE(image->sprite, nullptr);
        EXPECT_EQ(image->sprite->name, kind == game::LIMIT::MOVES ? "moves" : "time");
        o->SetActive(false);
    }
}

}  // namespace
