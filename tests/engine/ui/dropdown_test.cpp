/*
 * Takes a dropdown through its whole cycle with simulated clicks: open, pick, open again, dismiss.
 * The control is put together by hand from an image, a caption and a list of options, and a
 * listener collects the values it reports. Positions are screen pixels with the canvas centre at
 * (360, 640).
 */
#include "engine/ui/dropdown.h"

#include <gtest/gtest.h>

#include "tests/engine/ui/ui_test_support.h"

using namespace engine;

namespace {

class DropdownTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        MakeEventSystem();
        canvas_ = MakeCanvas();
    }

    Canvas* canvas_ = nullptr;
};

TEST_F(DropdownTest, ADropdownOpensAListAndPickingAnOptionSetsItsValue) {
    // Centred at (360, 840), so it covers x 210..510 and y 810..870; the clicks below are worked
    // out from this.
    Image* box = MakeImage("Language", canvas_->transform(), {0, 200}, {300, 60});
    auto* caption = MakeRect("Label", box->transform(), {0, 0}, {0, 0}, {0, 0}, {1, 1})->gameObject()->AddComponent<Text>();
    auto* dropdown = box->gameObject()->AddComponent<Dropdown>();
    dropdown->targetGraphic.Reset(box);
    dropdown->captionText.Reset(caption);
    dropdown->itemHeight = 50;
    dropdown->AddOptions({"English", "Deutsch", "Français"});
    std::vector<int> values;
    dropdown->onValueChanged.AddListener([&](int v) { values.push_back(v); });
    // A frame passes before the caption is read; it then shows option 0 although nothing was
    // picked.
    Step();
    EXPECT_EQ(caption->text, "English");

    Click({360, 840});
    ASSERT_TRUE(dropdown->IsExpanded());
    auto* list = dynamic_cast<RectTransform*>(dropdown->list()->transform());
    ASSERT_EQ(list->childCount(), 3);
    // Under the control: the rows start at its bottom edge (y 810) and go down 50 each.
    Vector3 corners[4];
    // Corner 0 is the bottom left and corner 1 the top left, so the two checks cover the list's
    // full height of 3 x 50.
    list->GetWorldCorners(corners);
    EXPECT_NEAR(corners[1].y, 810, 1e-3f);
    EXPECT_NEAR(corners[0].y, 810 - 150, 1e-3f);

    // The third row spans y 710 down to 660, and 810 - 125 = 685 is its middle.
    Click({360, 810 - 125});  // the third row
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(values, (std::vector<int>{2}));
    EXPECT_EQ(caption->text, "Français");
    EXPECT_FALSE(dropdown->IsExpanded());

    Click({360, 840});
    ASSERT_TRUE(dropdown->IsExpanded());
    Click({100, 100});  // anywhere else
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(values.size(), 1u) << "closing without a pick changes nothing";
    // The list already counts as closed, but its objects are looked for only after one more frame.
    Step();
    EXPECT_EQ(canvas_->transform()->Find("Blocker"), nullptr) << "the list's objects are gone";
    EXPECT_EQ(canvas_->transform()->Find("Dropdown List"), nullptr);
}

}  // namespace
