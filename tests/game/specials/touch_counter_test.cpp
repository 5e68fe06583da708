/*
 * Drives the chain counter directly and checks which direction arrows it lights, which type number
 * it reports and what its label shows as a chain grows. The fixture builds a counter with four
 * arrow images, a text label and a colourable child, then switches it on. Tests call NextType,
 * UpdateCount and SetColor and read the results back from those children and from the static type.
 * Switching the object off and on again stands for a new selection.
 */
#include "game/specials/touch_counter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/register_ui_types.h"
#include "engine/ui/text.h"
#include "game/items/i_colorable_component.h"
#include "game/items/register_item_types.h"
#include "tests/support/engine_fixture.h"

namespace {

using game::TouchCounter;

class TouchCounterTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::RegisterUiTypes();
        game::RegisterItemTypes();
        object_ = engine::GameObject::Create("TouchCounter");
        // The object stays inactive while its parts are attached, so the counter is switched on
        // with its arrows, label and bubble already in place.
        object_->SetActive(false);
        counter_ = object_->AddComponent<TouchCounter>();
        // Lit() reports in this order, so expected lists name Vertical before Horizontal even when
        // Horizontal lit first.
        for (const char* name : {"Vertical", "Horizontal", "DiagonalUp", "DiagonalDown"}) {
            engine::GameObject* arrow = engine::GameObject::Create(name);
            arrow->transform()->SetParent(object_->transform(), false);
            counter_->Arrows.emplace_back(arrow->AddComponent<engine::Image>());
        }
        engine::GameObject* label = engine::GameObject::Create("Count");
        label->transform()->SetParent(object_->transform(), false);
        counter_->text = label->AddComponent<engine::Text>();
        engine::GameObject* bubble = engine::GameObject::Create("Bubble");
        bubble->transform()->SetParent(object_->transform(), false);
        bubble_ = bubble->AddComponent<game::IColorableComponent>();
        // Cleared before activation, so a colour drawn at random cannot be mistaken for the one
        // SetColor passes on.
        bubble_->RandomColorOnAwake = false;
        object_->SetActive(true);
    }

    // Which arrows are lit, by name.
    std::vector<std::string> Lit() const {
        std::vector<std::string> lit;
        for (const auto& arrow : counter_->Arrows) {
            const engine::Color c = arrow->color;
            // An arrow in neither colour is left out of the result and also fails the test under
            // its own name.
            if (c == TouchCounter::kLit)
                lit.push_back(arrow->gameObject()->name());
            else
                EXPECT_EQ(c, TouchCounter::kDimmed) << arrow->gameObject()->name();
        }
        return lit;
    }
    // A new selection: the pool hands the counter out again.
    void Reenable() {
        object_->SetActive(false);
        object_->SetActive(true);
    }

    engine::GameObject* object_ = nullptr;
    TouchCounter* counter_ = nullptr;
    game::IColorableComponent* bubble_ = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(TouchCounterTest, TheArrowsFollowTheChainLengthAndNeverGoBackWithinASelection) {
    struct Step {
        int count;
        Names lit;
        int type;
    };
    // One counter goes through the rows in order, with rows on both sides of each change: 5 and 6,
    // 8 and 9, 11 and 12. The last row depends on the one before it: 7 keeps all four arrows and
    // type 3 because 12 was reached.
    const Step steps[] = {
        {1, {}, 0},
        {5, {}, 0},
        {6, {"Horizontal"}, 0},
        {8, {"Horizontal"}, 0},
        {9, {"Vertical", "Horizontal"}, 2},
        {11, {"Vertical", "Horizontal"}, 2},
        {12, {"Vertical", "Horizontal", "DiagonalUp", "DiagonalDown"}, 3},
        {7, {"Vertical", "Horizontal", "DiagonalUp", "DiagonalDown"}, 3},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.count);
        counter_->NextType(s.count, false);
        counter_->UpdateCount(s.count);
        EXPECT_EQ(Lit(), s.lit);
        EXPECT_EQ(TouchCounter::type, s.type);
        // The label, unlike the arrows, does go back: it reads 7 after 12.
        EXPECT_EQ(counter_->text->text, std::to_string(s.count));
    }
}

TEST_F(TouchCounterTest, FourDirectionsOnceReachedStayForShorterCounts) {
    counter_->NextType(10, false);
    counter_->NextType(6, false);
    EXPECT_EQ(Lit(), (Names{"Vertical", "Horizontal"}));
    EXPECT_EQ(TouchCounter::type, 2);
}

TEST_F(TouchCounterTest, SuccessiveSelectionsAlternateTheirSingleLineArrow) {
    const Names expected[] = {{"Horizontal"}, {"Vertical"}, {"Horizontal"}};
    const int types[] = {0, 1, 0};
    for (int selection = 0; selection < 3; ++selection) {
        SCOPED_TRACE(selection);
        // The first pass uses the selection that SetUp opened.
        if (selection > 0) Reenable();
        EXPECT_EQ(Lit(), Names{}) << "a new selection starts with every arrow dimmed";
        counter_->NextType(6, false);
        EXPECT_EQ(Lit(), expected[selection]);
        EXPECT_EQ(TouchCounter::type, types[selection]);
    }
}

TEST_F(TouchCounterTest, TheTypeOutlivesTheCounter) {
    counter_->NextType(9, false);
    object_->SetActive(false);
    EXPECT_EQ(TouchCounter::type, 2) << "read once the chain is released and the counter hidden";
}

TEST_F(TouchCounterTest, ItsColourPartsTakeTheChainsColour) {
    // The fixture gives the counter no pointer to the bubble, just a place for it below the
    // counter in the hierarchy.
    counter_->SetColor(4);
    EXPECT_EQ(bubble_->color, 4);
    counter_->SetColor(-1);
    EXPECT_EQ(bubble_->color, 4) << "no colour leaves the last one";
}

}  // namespace
