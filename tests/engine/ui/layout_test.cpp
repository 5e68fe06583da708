/*
 * Checks the sizes and positions that layout groups and size fitters give to rectangles. Children
 * state their preferred and flexible sizes through layout elements, a frame or a forced rebuild
 * runs the layout, and the resulting rectangles are compared with sums of padding, sizes and
 * spacing. Boxes are measured from the parent's top-left corner with y down, so the expected
 * numbers read in the order the children are stacked.
 */
#include <gtest/gtest.h>

#include "engine/ui/content_size_fitter.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/layout_rebuilder.h"
#include "tests/engine/ui/ui_test_support.h"

using namespace engine;

namespace {

using LayoutTest = ui_test::UiTest;

// A child's box in its parent's space, measured from the parent's top-left corner, y down.
struct Box {
    float left, top, width, height;
};

Box BoxIn(const RectTransform* child, const RectTransform* parent) {
    Vector3 corners[4];
    child->GetWorldCorners(corners);
    // Corner 1 is the top left. Taking its y from the parent's top edge below turns the upward
    // axis into a distance downward.
    const Vector3 tl = parent->InverseTransformPoint(corners[1]);
    const Rect pr = parent->rect();
    return {tl.x - pr.xMin(), pr.yMax() - tl.y, child->rect().width, child->rect().height};
}

// The rectangle starts at 100 x 100, so a height of 50 or 80 shows that the group really set it.
// The default flexible height of -1 leaves the child without a share of spare space.
RectTransform* Child(RectTransform* parent, const char* name, float preferredWidth, float preferredHeight,
                     float flexibleHeight = -1.0f) {
    auto* rt = ui_test::UiTest::MakeRect(name, parent, {0, 0}, {100, 100});
    auto* e = rt->gameObject()->AddComponent<LayoutElement>();
    e->SetPreferredWidth(preferredWidth);
    e->SetPreferredHeight(preferredHeight);
    e->SetFlexibleHeight(flexibleHeight);
    return rt;
}

TEST_F(LayoutTest, AVerticalGroupStacksSizesAndAlignsItsChildren) {
    struct Case {
        const char* what;
        TextAnchor alignment;
        bool expandWidth;
        bool withFlexible;
        std::vector<Box> expected;
    };
    // The inner height is 400 - 20 = 380. With the flexible child the preferred heights and gaps
    // take 160, so it gets the other 220 on top of its own 20, 240 in all. Centred, two children
    // take 135, which leaves 122.5 above them, plus 10 of padding: 132.5.
    const Case cases[] = {
        {"top-left, full width", TextAnchor::UpperLeft, true, false, {{10, 10, 280, 50}, {10, 65, 280, 80}}},
        {"a flexible child takes the spare height", TextAnchor::UpperLeft, true, true,
         {{10, 10, 280, 50}, {10, 65, 280, 80}, {10, 150, 280, 240}}},
        {"centred, preferred widths", TextAnchor::MiddleCenter, false, false,
         {{100, 132.5f, 100, 50}, {100, 187.5f, 100, 80}}},
    };
    Canvas* canvas = MakeCanvas();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RectTransform* panel = MakeRect(c.what, canvas->transform(), {0, 0}, {300, 400});
        auto* group = panel->gameObject()->AddComponent<VerticalLayoutGroup>();
        group->padding = {10, 10, 10, 10};
        group->spacing = 5;
        group->childAlignment = c.alignment;
        group->childForceExpandWidth = c.expandWidth;
        // Otherwise spare height would not be left to the flexible child alone.
        group->childForceExpandHeight = false;
        std::vector<RectTransform*> children{Child(panel, "a", 100, 50), Child(panel, "b", 100, 80)};
        if (c.withFlexible) children.push_back(Child(panel, "c", 100, 20, 1));
        Step();
        // Stops here on a mismatch, as the loop uses one index for both lists.
        ASSERT_EQ(children.size(), c.expected.size());
        for (size_t i = 0; i < children.size(); ++i) {
            SCOPED_TRACE(i);
            const Box got = BoxIn(children[i], panel);
            EXPECT_NEAR(got.left, c.expected[i].left, 1e-3f);
            EXPECT_NEAR(got.top, c.expected[i].top, 1e-3f);
            EXPECT_NEAR(got.width, c.expected[i].width, 1e-3f);
            EXPECT_NEAR(got.height, c.expected[i].height, 1e-3f);
        }
        // Each case builds its own panel in the same place on the shared canvas, so the finished
        // one is taken out of later frames.
        panel->gameObject()->SetActive(false);
    }
}

TEST_F(LayoutTest, ASizeFitterWrapsAHorizontalGroupAndAText) {
    Canvas* canvas = MakeCanvas();
    RectTransform* row = MakeRect("Row", canvas->transform(), {0, 0}, {10, 50});
    auto* group = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    group->padding = {5, 5, 0, 0};
    group->spacing = 10;
    // The row starts 10 wide, less than its content needs, so the width checked below must come
    // from the fitter.
    row->gameObject()->AddComponent<ContentSizeFitter>()->horizontalFit = FitMode::PreferredSize;
    Child(row, "a", 40, 20);
    RectTransform* b = Child(row, "b", 60, 20);
    Step();
    EXPECT_NEAR(row->rect().width, 5 + 40 + 10 + 60 + 5, 1e-3f);
    EXPECT_NEAR(BoxIn(b, row).left, 5 + 40 + 10, 1e-3f);
    b->gameObject()->SetActive(false);
    // No frame runs between hiding the child and the check, so this call alone has to bring the
    // width up to date. The gap goes along with the child: 50, not 60.
    LayoutRebuilder::ForceRebuildLayoutImmediate(row);
    EXPECT_NEAR(row->rect().width, 5 + 40 + 5, 1e-3f) << "inactive children leave the layout, at once when asked";

    RectTransform* box = MakeRect("Message", canvas->transform(), {0, 0}, {300, 10});
    auto* text = box->gameObject()->AddComponent<Text>();
    text->fontSize = 30;
    // Only the height is fitted. The width stays at 300, which is what makes the long message
    // wrap.
    box->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
    text->text = "one line";
    Step();
    // Copied before the text changes, as the box is resized in place.
    const float oneLine = box->rect().height;
    EXPECT_GT(oneLine, 25.0f);
    text->text = "a much longer message that cannot fit on a single line of three hundred";
    Step();
    EXPECT_GE(text->layout().lines.size(), 3u);
    EXPECT_NEAR(box->rect().height, text->layout().height, 1e-3f);
    // At least three lines are expected, but 2.5 leaves room for a total height that is not an
    // exact multiple of a single line's.
    EXPECT_GT(box->rect().height, 2.5f * oneLine);
}

}  // namespace
