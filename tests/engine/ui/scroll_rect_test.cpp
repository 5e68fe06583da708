/*
 * Drives a vertical scroll view with queued pointer and wheel events and reads the result from the
 * content's anchored y. That value is 0 with the top of the list showing and grows as the content
 * moves up, to 1000 - 300 = 700 at the bottom. The fixture builds the view, mask, content and one
 * clickable row, then runs a frame before a test sends input.
 */
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/scroll_rect.h"
#include "tests/engine/ui/ui_test_support.h"

using namespace engine;

namespace {

class ScrollRectTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        MakeEventSystem();
        Canvas* canvas = MakeCanvas();
        // A 300 x 300 view in the middle of the screen (y 490..790) over a 1000 tall list.
        Image* view = MakeImage("View", canvas->transform(), {0, 0}, {300, 300});
        view->gameObject()->AddComponent<RectMask2D>();
        content_ = MakeRect("Content", view->transform(), {0, 0}, {0, 1000}, {0, 1}, {1, 1});
        // The pivot goes to the top edge, where the anchors are, so an anchored y of 0 means the
        // tops of content and view meet.
        content_->SetPivot({0.5f, 1.0f});
        content_->SetAnchoredPosition({0, 0});
        // The row's centre is at screen y 790 - 150 = 640, the height at which the tests press.
        RectTransform* row = MakeRect("Row", content_, {0, -150}, {300, 100}, {0.5f, 1}, {0.5f, 1});
        row->gameObject()->AddComponent<Image>();
        item_ = row->gameObject()->AddComponent<Button>();
        item_->onClick.AddListener([this] { ++clicks_; });
        scroll_ = view->gameObject()->AddComponent<ScrollRect>();
        scroll_->content.Reset(content_);
        scroll_->horizontal = false;
        Step();
    }

    float ContentY() const { return content_->anchoredPosition().y; }

    RectTransform* content_ = nullptr;
    ScrollRect* scroll_ = nullptr;
    Button* item_ = nullptr;
    int clicks_ = 0;
};

TEST_F(ScrollRectTest, DraggingMovesTheContentAndTakesTheClickAwayFromARowUnderThePointer) {
    Press({360, 640});
    MoveTo({360, 655});  // past the drag threshold: the drag starts here
    MoveTo({380, 855});
    // Counted from 655, where the drag began, and not from the press at 640: 855 - 655 = 200.
    EXPECT_NEAR(ContentY(), 200, 1e-3f) << "the content follows the pointer from where the drag began";
    EXPECT_NEAR(content_->anchoredPosition().x, 0, 1e-3f) << "horizontal scrolling is off";
    Release({380, 855});
    EXPECT_EQ(clicks_, 0) << "a drag is not a click on the row it started on";
    Step(120);
    EXPECT_GT(ContentY(), 200) << "inertia carries it on";
    EXPECT_LE(ContentY(), 700 + 0.5f) << "no further than the end of the content";
    EXPECT_FLOAT_EQ(scroll_->velocity().y, 0.0f) << "and it comes to rest";
    const float rest = ContentY();
    Step(10);
    EXPECT_NEAR(ContentY(), rest, 0.01f);

    // The row, 150 below the content's top, is above the view once the content moved up 250.
    content_->SetAnchoredPosition({0, 250});
    Step();
    // The row's centre is now at 790 + 250 - 150 = 890, above the view's top edge at 790.
    Click({360, 890});
    EXPECT_EQ(clicks_, 0) << "the mask keeps the pointer from the part scrolled out of view";
    content_->SetAnchoredPosition({0, 0});
    Step();
    Click({360, 640});
    EXPECT_EQ(clicks_, 1);
}

TEST_F(ScrollRectTest, PulledPastItsEdgeTheContentResistsAndSpringsBack) {
    Press({360, 640});
    MoveTo({360, 630});
    // The short move before this one starts the drag at 630, so the pointer pulls by the full 200.
    MoveTo({360, 430});  // 200 down past the top
    EXPECT_LT(ContentY(), 0);
    EXPECT_GT(ContentY(), -200) << "elastic: it moves less than the pointer";
    Release({360, 430});
    Step(120);
    EXPECT_NEAR(ContentY(), 0, 0.5f);

    scroll_->movementType = MovementType::Clamped;
    Press({360, 640});
    MoveTo({360, 630});
    MoveTo({360, 430});
    // The first half ended with the content back at its edge, so any offset here would come from
    // this drag.
    EXPECT_NEAR(ContentY(), 0, 1e-3f) << "clamped: it stops at the edge";
    Release({360, 430});
}

TEST_F(ScrollRectTest, TheWheelAndTheNormalisedPositionScrollTheContent) {
    scroll_->scrollSensitivity = 40;
    PlatformEvent wheel;
    wheel.type = PlatformEvent::Type::MouseWheel;
    wheel.y = -1;
    // The move comes before the wheel in the same frame, so the pointer is over the view when the
    // wheel is handled.
    Frame({Mouse(PlatformEvent::Type::MouseMove, {360, 640}), wheel});
    EXPECT_NEAR(ContentY(), 40, 1e-3f) << "wheel down shows what is below";
    EXPECT_NEAR(scroll_->verticalNormalizedPosition(), 1.0f - 40.0f / 700.0f, 1e-4f);
    std::vector<Vector2> seen;
    // Added after the wheel has been handled, so only the position set below is counted.
    scroll_->onValueChanged.AddListener([&](Vector2 v) { seen.push_back(v); });
    scroll_->SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(ContentY(), 700, 1e-3f) << "the bottom of the content on the bottom of the view";
    Step();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NEAR(seen[0].y, 0.0f, 1e-4f);
}

}  // namespace
