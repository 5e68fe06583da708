/*
 * Checks when a renderer counts as visible and when its object hears OnBecameVisible and
 * OnBecameInvisible. The fixture sets up a recorder and one camera; Watched creates a sprite with
 * a listener that writes its callbacks to the shared Calls log, and TakeCalls reads and empties
 * that log, so a test sees the calls made since it last looked. Coming into view is decided by a
 * render, that is by Step, whereas switching off a visible renderer or its object reports at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/runtime.h"
#include "tests/engine/render/render_test_support.h"

using namespace engine;
using testing_support::Calls;

namespace {

class VisibilityListener : public Behaviour {
public:
    void OnBecameVisible() override { Calls().push_back(gameObject()->name() + ".visible"); }
    void OnBecameInvisible() override { Calls().push_back(gameObject()->name() + ".invisible"); }
};

class VisibilityTest : public render_test::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // The log is shared between tests, so entries from an earlier one are dropped before the
        // first sprite exists.
        Calls().clear();
        // Half as wide as high, which turns the camera's half height of 5 into a half width of
        // 2.5.
        UseRecorder(100, 200);
        camera_ = MakeCamera(5);  // sees x in [-2.5, 2.5]
    }
    SpriteRenderer* Watched(const std::string& name, Vector2 at = {0, 0}) {
        auto* r = MakeSprite(name, SolidSprite(Color::white()), at);
        r->gameObject()->AddComponent<VisibilityListener>();
        return r;
    }
    std::vector<std::string> TakeCalls() {
        // This has to be a copy, because the clear that follows empties the log itself.
        auto out = Calls();
        Calls().clear();
        return out;
    }
    Camera* camera_ = nullptr;
};

TEST_F(VisibilityTest, EnteringAndLeavingTheViewIsReportedOnceEach) {
    auto* r = Watched("item");
    EXPECT_FALSE(r->isVisible()) << "nothing is visible before the first render";
    Step();
    EXPECT_TRUE(r->isVisible());
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"item.visible"}));
    // Three more frames in view: the callback marks a change and is not repeated.
    Step(3);
    EXPECT_TRUE(TakeCalls().empty());
    r->transform()->SetPosition({10, 0, 0});
    Step();
    EXPECT_FALSE(r->isVisible());
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"item.invisible"}));
    r->transform()->SetPosition({2.9f, 0, 0});  // its left edge at 2.4 is still in view
    Step();
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"item.visible"}));
}

TEST_F(VisibilityTest, TheViewFollowsAMovedParentANewSpriteAndAFlip) {
    auto* r = Watched("item");
    GameObject* holder = GameObject::Create("holder");
    r->transform()->SetParent(holder->transform(), true);
    Step();
    EXPECT_TRUE(r->isVisible());
    // The sprite keeps its place relative to the holder, so its bounds have to follow the parent's
    // move.
    holder->transform()->SetPosition({10, 0, 0});
    Step();
    EXPECT_FALSE(r->isVisible()) << "moved with its parent";
    holder->transform()->SetPosition({0, 0, 0});
    r->transform()->SetPosition({3.2f, 0, 0});  // a unit wide: 2.7 to 3.7
    Step();
    EXPECT_FALSE(r->isVisible());
    // The renderer does not move here; the wider bounds come from the sprite alone.
    r->sprite = SolidSprite(Color::white(), 8);  // two units wide: 2.2 to 4.2
    Step();
    EXPECT_TRUE(r->isVisible()) << "a larger sprite";
    // A unit wide with its pivot on its left edge: 3.2 to 4.2.
    r->sprite = Sprite::Create(r->sprite->texture(), Rect(0, 0, 4, 4), {0.0f, 0.5f}, 4.0f);
    Step();
    EXPECT_FALSE(r->isVisible());
    r->flipX = true;  // mirrored about the pivot: 2.2 to 3.2
    Step();
    EXPECT_TRUE(r->isVisible()) << "flipped";
}

TEST_F(VisibilityTest, DeactivatingAVisibleRendererReportsInvisibleAtOnceAndReactivationWaitsForTheNextRender) {
    auto* r = Watched("item");
    Step();
    TakeCalls();
    r->gameObject()->SetActive(false);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"item.invisible"})) << "inside the SetActive call";
    EXPECT_FALSE(r->isVisible());
    Step(2);
    EXPECT_TRUE(TakeCalls().empty());

    r->gameObject()->SetActive(true);
    EXPECT_FALSE(r->isVisible()) << "invisible until the next render decides";
    EXPECT_TRUE(TakeCalls().empty());
    Step();
    EXPECT_TRUE(r->isVisible());
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"item.visible"}));
}

TEST_F(VisibilityTest, DeactivatingAnUnseenRendererSaysNothing) {
    // Covers 19.5 to 20.5, so the first frame leaves it unseen and there is no change to report.
    auto* r = Watched("far", {20, 0});
    Step();
    r->gameObject()->SetActive(false);
    r->gameObject()->SetActive(true);
    Step();
    EXPECT_TRUE(TakeCalls().empty());
}

TEST_F(VisibilityTest, DisablingTheRendererCountsAsLeavingTheView) {
    auto* r = Watched("item");
    Step();
    TakeCalls();
    r->SetEnabled(false);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"item.invisible"}));
    r->SetEnabled(true);
    Step();
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"item.visible"}));
}

TEST_F(VisibilityTest, DisabledComponentsOfTheObjectHearItToo) {
    auto* r = Watched("item");
    // The listener is off and the renderer on: the callback reaches the object's components even
    // when they are disabled.
    r->GetComponent<VisibilityListener>()->SetEnabled(false);
    Step();
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"item.visible"}));
}

TEST_F(VisibilityTest, DestroyingAVisibleRendererReportsInvisible) {
    auto* r = Watched("item");
    Step();
    TakeCalls();
    // The log is read after a Step, so it does not matter whether the report comes from Destroy
    // itself or later in the frame.
    Destroy(r->gameObject());
    Step();
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"item.invisible"}));
}

TEST_F(VisibilityTest, ACameraThatDoesNotDrawTheLayerDoesNotMakeItVisible) {
    auto* r = Watched("ui");
    r->gameObject()->SetLayer(5);
    camera_->cullingMask = ~(1 << 5);
    Step();
    EXPECT_FALSE(r->isVisible());
    // -1 has every bit set, so layer 5 is drawn again.
    camera_->cullingMask = -1;
    Step();
    EXPECT_TRUE(r->isVisible());
}

TEST_F(VisibilityTest, WithoutACameraNothingIsVisibleAndLosingTheCameraHidesEverything) {
    auto* r = Watched("item");
    Step();
    TakeCalls();
    camera_->gameObject()->SetActive(false);
    // This frame has no camera, but visibility must still be updated to turn the old state into a
    // callback.
    Step();
    EXPECT_FALSE(r->isVisible());
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"item.invisible"}));
}

TEST_F(VisibilityTest, AHandlerThatDeactivatesAnotherRendererDoesNotBreakThePass) {
    // Switches off another object from inside a callback, while the visibility pass is under way.
    struct Hider : Behaviour {
        GameObject* other = nullptr;
        void OnBecameVisible() override { other->SetActive(false); }
    };
    auto* a = Watched("a", {-1, 0});
    auto* b = Watched("b", {1, 0});
    a->gameObject()->AddComponent<Hider>()->other = b->gameObject();
    // If a is reported first, b is switched off before it was seen; in the other order b becomes
    // visible and then invisible again. The checks hold for both.
    Step();
    EXPECT_TRUE(a->isVisible());
    EXPECT_FALSE(b->isVisible());
    // By now a is already visible, so Hider is not called again, and b stays hidden because its
    // object is inactive.
    Step();
    EXPECT_FALSE(b->isVisible());
}

TEST_F(VisibilityTest, VisibilityIgnoresMasks) {
    auto* r = Watched("masked");
    r->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;  // and no mask: draws nothing
    Step();
    EXPECT_TRUE(r->isVisible());
}

}  // namespace
