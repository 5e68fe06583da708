/*
 * Checks which graphic a screen point hits when rotation, scale, groups, masks, sibling order and
 * canvas order all play a part. One scene is built for both tests, with each special case in its
 * own area over a full-screen background, so a point that passes through everything else lands on
 * "Back". The tests query the raycast directly for the list of hits, and move the pointer to check
 * the answer the event system gives about being over the UI.
 */
#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_mask_2d.h"
#include "tests/engine/ui/ui_test_support.h"

using namespace engine;

namespace {

class RaycastTest : public ui_test::UiTest {
protected:
    // One overlay canvas (UI units are screen pixels, its centre at (360, 640)) with nested,
    // rotated, scaled, grouped and masked elements, a popup canvas above it and a HUD canvas
    // without a raycaster.
    void SetUp() override {
        UiTest::SetUp();
        events_ = MakeEventSystem();
        Canvas* canvas = MakeCanvas("Main");
        Transform* root = canvas->transform();
        back_ = MakeImage("Back", root, {0, 0}, {0, 0});
        // Stretched from corner to corner with no extra size, it covers the whole 720 x 1280
        // screen.
        back_->rectTransform()->SetAnchors({0, 0}, {1, 1});

        Image* panel = MakeImage("Panel", root, {0, 200}, {300, 300});
        Image* rotated = MakeImage("Rotated", panel->transform(), {0, 0}, {100, 100});
        // Turned by 45 degrees, the square reaches 70.7 pixels straight up from its centre (360,
        // 840) instead of 50. So (360, 905), 65 above the centre, is a hit only if the rotation
        // counts.
        rotated->transform()->SetLocalRotation(Quaternion::Euler(0, 0, 45));

        Image* scaled = MakeImage("Scaled", root, {0, -300}, {100, 50});
        scaled->transform()->SetLocalScale({2, 2, 1});
        // The group acts on everything below it: Inner, at x 270..350 once doubled in size, is let
        // through as well.
        scaled->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
        MakeImage("Inner", scaled->transform(), {-25, 0}, {40, 40});
        Image* ignorer = MakeImage("Ignorer", scaled->transform(), {25, 0}, {40, 40});
        // This group cuts itself off from the one above, so its image at x 370..450 takes hits
        // again.
        ignorer->gameObject()->AddComponent<CanvasGroup>()->ignoreParentGroups = true;

        MakeImage("NotATarget", root, {-250, -500}, {100, 100})->raycastTarget = false;
        Image* masked = MakeImage("Masked", root, {250, -500}, {100, 100});
        // The mask's own image takes no hits, so an answer from this area can only be the child or
        // the background.
        masked->raycastTarget = false;
        masked->gameObject()->AddComponent<RectMask2D>();
        // The child spans x 460..760, but the mask shows only 560..660: x 620 hits it and x 700
        // does not.
        MakeImage("Wide", masked->transform(), {0, 0}, {300, 50});

        Image* invisible = MakeImage("Invisible", root, {-250, 300}, {100, 100});
        invisible->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.0f;
        MakeImage("Overlap1", root, {-250, 0}, {100, 100});
        // Same rectangle as Overlap1, so only the order of creation decides between them.
        MakeImage("Overlap2", root, {-250, 0}, {100, 100});
        MakeImage("Under", root, {0, -600}, {100, 60});
        MakeImage("Gone", root, {250, 300}, {100, 100})->gameObject()->SetActive(false);

        Canvas* popup = MakeCanvas("PopupCanvas");
        popup->sortingOrder = 1;
        // Exactly over "Under" on the main canvas, so the hit depends on the canvas order alone.
        MakeImage("Popup", popup->transform(), {0, -600}, {100, 60});
        // The second argument leaves out the raycaster. This canvas has the highest order, so its
        // bar would win if it could be hit.
        Canvas* hud = MakeCanvas("Hud", false);
        hud->sortingOrder = 2;
        MakeImage("HudBar", hud->transform(), {0, 600}, {720, 80});
        Step();
    }

    // The first result is taken as the top one; an empty list gives "nothing" instead of reading
    // past the end.
    std::string TopAt(Vector2 screen) {
        std::vector<RaycastResult> hits;
        events_->RaycastAll(screen, hits);
        return hits.empty() ? std::string("nothing") : hits.front().gameObject->name();
    }

    EventSystem* events_ = nullptr;
    Image* back_ = nullptr;
};

TEST_F(RaycastTest, TheTopGraphicUnderThePointerTakesTheHit) {
    struct Case {
        Vector2 point;
        const char* expected;
        const char* why;
    };
    const Case cases[] = {
        {{360, 905}, "Rotated", "inside the turned square's corner, above the panel"},
        {{420, 900}, "Panel", "outside the turned square, inside the panel"},
        {{310, 340}, "Back", "a group that does not block lets the pointer through its children"},
        {{410, 340}, "Ignorer", "a group ignoring its parents blocks again"},
        {{460, 340}, "Back", "the scaled group's own rectangle (200 x 100 on screen) lets it through too"},
        {{110, 140}, "Back", "not a raycast target"},
        {{620, 140}, "Wide", "inside the mask"},
        {{700, 140}, "Back", "outside the mask, although inside the child"},
        {{110, 940}, "Invisible", "a fully faded group still takes hits"},
        {{110, 640}, "Overlap2", "the later sibling is on top"},
        {{360, 40}, "Popup", "a canvas with a higher order is above"},
        {{360, 1240}, "Back", "a canvas without a raycaster takes nothing"},
        {{610, 940}, "Back", "inactive objects take nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(TopAt(c.point), c.expected);
    }
}

TEST_F(RaycastTest, EveryHitIsListedTopFirstAndThePointerReportsBeingOverUi) {
    std::vector<RaycastResult> hits;
    events_->RaycastAll({360, 905}, hits);
    std::vector<std::string> names;
    for (const auto& h : hits) names.push_back(h.gameObject->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Rotated", "Panel", "Back"}));

    MoveTo({360, 905});
    EXPECT_TRUE(events_->IsPointerOverGameObject());
    // The background covers the screen and would otherwise be hit everywhere.
    back_->raycastTarget = false;
    // Inside Wide but outside its mask, so with the background gone nothing is left to hit.
    MoveTo({700, 140});
    EXPECT_FALSE(events_->IsPointerOverGameObject()) << "only the background was under it";
    MoveTo({620, 140});
    EXPECT_TRUE(events_->IsPointerOverGameObject());
}

}  // namespace
