/*
 * Checks how an item's look is built and how it changes during selection, hints and reuse from a
 * pool. Tests make items with the fixture's Build, then either drive them with a simulated press
 * and drag or call SetSelected and SetTip directly. Step and Run move time forward, after which
 * scale, sorting layer, tint, alpha and visibility are read back. Much of it turns on timing: the
 * pop and the shrink each take 0.2 seconds and a hint pulse about two seconds, so how far a test
 * advances decides which phase it sees.
 */
#include "game/items/i_highlightable_component.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "game/selection/highlight_manager.h"
#include "game/specials/move_wave.h"
#include "tests/game/selection/highlight_look_fixture.h"
#include "tests/support/vector_expect.h"

namespace {

using selection_test::Device;
using selection_test::LookOptions;

// Only the difference between the two matters: items of unlike colour are no candidates for each
// other's chain.
constexpr int kRed = 3;
constexpr int kBlue = 1;
constexpr float kEps = 1e-4f;

class HighlightLook : public selection_test::HighlightLookTest {};

// --- what the look builds --------------------------------------------------------------------

TEST_F(HighlightLook, ASelectableItemBuildsItsPopWheelOutlinesAndGlowUnderItsPicture) {
    struct Case {
        const char* tag;
        // Expected values for the tag. The outline's scale and height vary separately from the
        // glow's scale, as the potion row shows: its outline is raised by 0.18 while its glow
        // stays as usual.
        float outlineScale;
        float outlineY;
        float glowScale;
        bool glowShown;
    };
    const Case cases[] = {
        {"Item", 1.1f, 0.0f, 1.0f, false},
        {"potion", 1.1f, 0.18f, 1.0f, false},  // the outline rings the flask, which sits high
        {"nested", 0.65f, 0.0f, 0.65f, true},
        {"nested_big", 1.1f, 0.0f, 1.0f, true},  // only "nested" itself is drawn small
    };
    // All four items stay alive together at x = -3, -1, 1 and 3. With a radius of 0.5 their
    // circles keep a gap of 1.
    float x = -3.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // The tag goes in through the options because Build sets it while the item is still
        // inactive; the look must already see it when the item wakes and builds its parts.
        game::IHighlightableComponent* look = Build(c.tag, {x, 5.0f}, kRed, {.tag = c.tag});
        x += 2.0f;
        engine::Transform* picture = Picture(look);

        auto* pop = look->GetComponent<game::AnimationItem>();
        ASSERT_NE(pop, nullptr);
        EXPECT_EQ(look->animation.get(), pop);
        EXPECT_FLOAT_EQ(pop->time, 0.2f);
        EXPECT_FLOAT_EQ(pop->scale, 1.2f);
        EXPECT_EQ(pop->childTransform.get(), picture);

        ASSERT_TRUE(look->lightWheel);
        EXPECT_EQ(look->lightWheel->name(), "Wheel");
        EXPECT_EQ(look->lightWheel->transform()->parent(), picture);
        EXPECT_FALSE(look->lightWheel->activeSelf()) << "the wheel shows only on the item under the finger";

        // The two have separate jobs in the tests below: index 0 is worn by chain items and by
        // hints, index 1 by the item under the finger.
        ASSERT_EQ(look->selectionOutlineObjects.size(), 2u);
        for (const auto& outline : look->selectionOutlineObjects) {
            EXPECT_EQ(outline->name(), "selectionOutline");
            EXPECT_EQ(outline->transform()->parent(), picture);
            EXPECT_FALSE(outline->activeSelf());
            testing_support::ExpectNear(outline->transform()->localPosition(), {0.0f, c.outlineY, 0.0f});
            EXPECT_FLOAT_EQ(outline->transform()->localScale().x, c.outlineScale);
            EXPECT_FLOAT_EQ(outline->transform()->localScale().y, c.outlineScale);
            auto* renderer = outline->GetComponent<engine::SpriteRenderer>();
            ASSERT_NE(renderer, nullptr);
            EXPECT_EQ(renderer->sprite, outline_);
            // Above the picture at order 1 and the wheel template's order 2, so neither covers the
            // outline.
            EXPECT_EQ(renderer->sortingOrder, 3);
        }

        ASSERT_TRUE(look->circleLightObject);
        EXPECT_EQ(look->circleLightObject->transform()->parent(), picture);
        EXPECT_FLOAT_EQ(look->circleLightObject->transform()->localScale().x, c.glowScale);
        EXPECT_EQ(look->circleLightObject->activeSelf(), c.glowShown);

        // Build adds no MoveWave itself, so the one found here was not put there by the fixture.
        EXPECT_EQ(look->GetComponents<game::MoveWave>().size(), 1u);
        // Everything the look made is among what it tints and re-sorts.
        EXPECT_EQ(look->spriteRenderers.size(), 5u) << "picture, wheel, two outlines, glow";
        // The two lists run in parallel, one layer entry for each renderer.
        EXPECT_EQ(look->layers.size(), look->spriteRenderers.size());
    }
}

TEST_F(HighlightLook, AnItemWithABodyHasExactlyOneVisibilityListenerOnItsPicture) {
    struct Case {
        const char* name;
        LookOptions options;
        size_t expected;
    };
    const Case cases[] = {
        {"body", {.body = true}, 1},
        {"body and its own listener", {.body = true, .listener = true}, 1},
        {"no body", {}, 0},
    };
    float x = -3.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::IHighlightableComponent* look = Build(c.name, {x, 5.0f}, kRed, c.options);
        x += 2.0f;
        // Counts the whole item, inactive children included, while the next check counts the
        // picture alone. Equal numbers mean that no listener sits anywhere else.
        EXPECT_EQ(look->gameObject()->GetComponentsInChildren<game::VisibilityListener>(true).size(), c.expected);
        EXPECT_EQ(Picture(look)->gameObject()->GetComponents<game::VisibilityListener>().size(), c.expected);
    }
}

// --- selection look --------------------------------------------------------------------------

TEST_F(HighlightLook, ANonSelectableItemDimsAndBrightensButGetsNoOutlineOrPop) {
    Build("A", {0, 0}, kRed);
    Build("B", {1, 0}, kRed);
    // Blue and 2 away from B, so it takes no part in the chain and shows only what a selection
    // does to bystanders.
    game::IHighlightableComponent* fixed = Build("N", {3, 0}, kBlue, {.selectable = false});
    EXPECT_EQ(fixed->animation.get(), nullptr);
    EXPECT_EQ(fixed->GetComponent<game::AnimationItem>(), nullptr);
    EXPECT_TRUE(fixed->selectionOutlineObjects.empty());
    EXPECT_FALSE(fixed->lightWheel);

    PressAndDrag(Device::Mouse, Through({"A", "B"}));
    EXPECT_EQ(Tint(fixed), game::IHighlightableComponent::kBlurColor) << "every item dims when a selection starts";
    EXPECT_EQ(Tint(Item("A")), engine::Color::white()) << "the candidates keep their colour";

    // Called directly, without a press, to see what the look does when it has no pop component to
    // animate.
    fixed->SetSelected(true);
    // Longer than the 0.2 second pop, so a scale change would have finished by now.
    Run(0.5f);
    testing_support::ExpectNear(PictureScale(fixed), {1.0f, 1.0f, 1.0f});
    // Item3 is the layer an ordinary item reaches only when its pop has ended.
    EXPECT_EQ(AllSpritesLayer(fixed), "Item3") << "with no pop to wait for it is on top at once";
    fixed->SetSelected(false);
    EXPECT_EQ(AllSpritesLayer(fixed), "Default");

    Release(Device::Mouse, At("B"));
    EXPECT_EQ(Tint(fixed), engine::Color::white());
}

TEST_F(HighlightLook, OnlyTheNestedBoxKeepsItsGlowThroughASelection) {
    struct Case {
        const char* tag;
        // Whether the glow shows while the item is pressed, and whether it still shows after the
        // release.
        bool glowWhileCandidate;
        bool glowAfter;
    };
    const Case cases[] = {
        {"Item", true, false},
        {"nested", true, true},
        {"nested_big", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        game::IHighlightableComponent* look = Build(c.tag, {0, 0}, kRed, {.tag = c.tag});
        // A press and release on the spot make a selection of one item, enough to mark it as a
        // candidate and then clear it.
        Press(Device::Mouse, {0, 0});
        EXPECT_TRUE(look->preSelected);
        EXPECT_EQ(Shown(look->circleLightObject), c.glowWhileCandidate);
        Release(Device::Mouse, {0, 0});
        EXPECT_FALSE(look->preSelected);
        EXPECT_EQ(Shown(look->circleLightObject), c.glowAfter);
        look->SetLight(false);
        EXPECT_EQ(Shown(look->circleLightObject), c.glowAfter) << "SetLight leaves a nested glow alone";
        // Each case builds at the origin, so the previous item has to be off the field before the
        // next press.
        look->gameObject()->SetActive(false);
    }
}

TEST_F(HighlightLook, TheItemUnderTheFingerPopsAndDrawsOnTopWhileTheChainIsOutlined) {
    Build("A", {0, 0}, kRed);
    Build("B", {1, 0}, kRed);
    // C is 1 from B but about 1.41 from A, so it becomes a candidate by way of B.
    Build("C", {1, 1}, kRed);  // touches B, off the finger's line
    Build("E", {-2, 0}, kBlue);

    PressAndDrag(Device::Mouse, Through({"A", "B"}));
    // Long enough for both B's pop and A's shrink to finish, so the scales and layers below are
    // final ones.
    Run(0.5f);  // the finger rests on B
    for (const char* name : {"A", "B"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(Shown(Item(name)->selectionOutlineObjects[0])) << "chain items wear the outline";
        EXPECT_TRUE(Shown(Item(name)->circleLightObject)) << "candidates glow";
    }
    EXPECT_TRUE(Item("B")->selected);
    EXPECT_TRUE(Shown(Item("B")->selectionOutlineObjects[1]));
    EXPECT_TRUE(Shown(Item("B")->lightWheel));
    EXPECT_NEAR(PictureScale(Item("B")).x, 1.2f, kEps);
    EXPECT_EQ(AllSpritesLayer(Item("B")), "Item3");
    EXPECT_FALSE(Item("A")->selected) << "the finger moved on from A";
    EXPECT_NEAR(PictureScale(Item("A")).x, 1.0f, kEps);
    EXPECT_EQ(AllSpritesLayer(Item("A")), "Default");
    EXPECT_FALSE(Shown(Item("C")->selectionOutlineObjects[0])) << "a candidate the finger did not reach";
    EXPECT_TRUE(Shown(Item("C")->circleLightObject));
    EXPECT_FALSE(Shown(Item("E")->circleLightObject)) << "another colour is no candidate";
    EXPECT_EQ(Tint(Item("E")), game::IHighlightableComponent::kBlurColor);

    Release(Device::Mouse, At("B"));  // two items: dropped
    // B starts to shrink only on the release, and its scale and layer are back to normal only when
    // that ends.
    Run(0.5f);
    for (const char* name : {"A", "B", "C", "E"}) {
        SCOPED_TRACE(name);
        game::IHighlightableComponent* look = Item(name);
        EXPECT_EQ(Tint(look), engine::Color::white());
        EXPECT_FALSE(Shown(look->circleLightObject));
        EXPECT_FALSE(Shown(look->selectionOutlineObjects[0]));
        EXPECT_FALSE(Shown(look->selectionOutlineObjects[1]));
        EXPECT_FALSE(Shown(look->lightWheel));
        EXPECT_NEAR(PictureScale(look).x, 1.0f, kEps);
        EXPECT_EQ(AllSpritesLayer(look), "Default");
    }
}

TEST_F(HighlightLook, ClearingAnItemThatIsNotSelectedOnlyHidesItsSelectedOutlineAndWheel) {
    game::IHighlightableComponent* look = Build("A", {0, 0}, kRed);
    // Everything is switched on by hand while selected stays false, a mix that lets the test tell
    // which parts SetSelected(false) touches.
    look->selectionOutlineObjects[0]->SetActive(true);
    look->selectionOutlineObjects[1]->SetActive(true);
    look->lightWheel->SetActive(true);
    look->circleLightObject->SetActive(true);
    look->highlighted = true;
    // A scale between rest and full pop gives a shrink away, since it would bring the picture back
    // to 1.0.
    Picture(look)->SetLocalScale({1.1f, 1.1f, 1.0f});

    look->SetSelected(false);
    EXPECT_FALSE(look->selected);
    EXPECT_FALSE(Shown(look->selectionOutlineObjects[1]));
    EXPECT_FALSE(Shown(look->lightWheel));
    EXPECT_EQ(AllSpritesLayer(look), "Default") << "no shrink layer";
    Run(0.5f);
    EXPECT_FLOAT_EQ(PictureScale(look).x, 1.1f) << "no shrink";
    EXPECT_EQ(AllSpritesLayer(look), "Default");
    EXPECT_TRUE(Shown(look->selectionOutlineObjects[0]));
    EXPECT_TRUE(look->highlighted);
    EXPECT_TRUE(Shown(look->circleLightObject));
}

TEST_F(HighlightLook, ThePopReachesItsScaleAfterItsTimeAndTheShrinkComesBack) {
    game::IHighlightableComponent* look = Build("A", {0, 0}, kRed);
    look->SetSelected(true);
    // The layers tell the phases apart: Item1 while popping, Item3 once popped, Item2 while
    // shrinking and Default at rest.
    EXPECT_EQ(AllSpritesLayer(look), "Item1") << "on top from the start of the pop";
    Run(0.2f);
    EXPECT_NEAR(PictureScale(look).x, 1.2f, kEps);
    EXPECT_NEAR(PictureScale(look).y, 1.2f, kEps);
    // The layer changes when the animation completes, which can be a frame or so after the scale
    // has arrived; checking at once would depend on float rounding.
    Step(2);
    EXPECT_EQ(AllSpritesLayer(look), "Item3");

    look->SetSelected(false);
    EXPECT_EQ(AllSpritesLayer(look), "Item2");
    Run(0.2f);
    EXPECT_NEAR(PictureScale(look).x, 1.0f, kEps);
    Step(2);
    EXPECT_EQ(AllSpritesLayer(look), "Default");
}

TEST_F(HighlightLook, WhenPopAndShrinkOverlapTheLaterOneDecidesTheLayer) {
    struct Case {
        const char* name;
        // Frames count from 0, and a call is made before the Step of its frame.
        std::vector<std::pair<int, bool>> calls;  // (frame, SetSelected argument)
        std::vector<std::string> layers;          // the layers the picture goes through
        float scale;
    };
    // Neither animation cancels the other's ending; both set their final layer in turn. At 60
    // frames a second each takes about 12 frames. In the second case the pop ends near frame 12
    // and sets Item3, then the shrink ends near 15 and sets Default. In the third the shrink from
    // frame 30 ends near 42 with Default, and the pop from 33 ends near 45 with Item3.
    const Case cases[] = {
        {"pop alone", {{0, true}}, {"Item1", "Item3"}, 1.2f},
        {"pop, then a shrink before it ends", {{0, true}, {3, false}}, {"Item1", "Item2", "Item3", "Default"}, 1.0f},
        {"shrink, then a pop before it ends",
         {{0, true}, {30, false}, {33, true}},
         {"Item1", "Item3", "Item2", "Item1", "Default", "Item3"},
         1.2f},
    };
    float x = -3.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::IHighlightableComponent* look = Build(c.name, {x, 5.0f}, kRed);
        x += 2.0f;
        std::vector<std::string> seen;
        // Records a layer only when it differs from the last one, so the list holds the sequence
        // of changes and not their length.
        const auto note = [&] {
            const std::string layer = Layer(look);
            if (seen.empty() || seen.back() != layer) seen.push_back(layer);
        };
        // The last call is at frame 33 and its animation ends near 45, so 90 frames leave room for
        // any late change to show up.
        for (int frame = 0; frame < 90; ++frame) {
            for (const auto& [at, set] : c.calls)
                if (at == frame) {
                    look->SetSelected(set);
                    // Noted before the Step as well, so a layer set by the call itself is recorded
                    // even if the frame replaces it.
                    note();
                }
            Step();
            note();
        }
        EXPECT_EQ(seen, c.layers);
        EXPECT_NEAR(PictureScale(look).x, c.scale, kEps);
    }
}

TEST_F(HighlightLook, AnItemBackFromThePoolMidPopStartsAtRest) {
    game::IHighlightableComponent* look = Build("A", {0, 0}, kRed);
    look->SetSelected(true);
    // Three frames into a pop of about twelve, so its scale change and its final layer are both
    // still to come.
    Step(3);
    // Switching the item off and on again stands for its return to the pool and its next use.
    look->gameObject()->SetActive(false);
    look->gameObject()->SetActive(true);
    EXPECT_EQ(AllSpritesLayer(look), "Default");
    // Well past the time the interrupted pop would have ended, so a leftover one would have
    // changed the scale or set Item3 by now.
    Run(0.5f);
    testing_support::ExpectNear(PictureScale(look), {1.0f, 1.0f, 1.0f});
    EXPECT_EQ(AllSpritesLayer(look), "Default") << "the pop of its previous life does not finish on it";
    EXPECT_FALSE(look->selected);
}

// --- hint pulse ------------------------------------------------------------------------------

TEST_F(HighlightLook, AHintPulseFadesTheOutlineInAndOutAndThenHidesIt) {
    game::IHighlightableComponent* look = Build("A", {0, 0}, kRed);
    look->SetTip();
    EXPECT_TRUE(look->tip);
    EXPECT_TRUE(Shown(look->selectionOutlineObjects[0]));
    EXPECT_FLOAT_EQ(OutlineColor(look).a, 0.0f) << "from transparent";
    struct Sample {
        int frame;  // frames since SetTip
        float alpha;
    };
    // Each phase may end a frame late on the float clock: within a frame's worth of alpha.
    const Sample samples[] = {{15, 0.25f}, {30, 0.5f}, {60, 1.0f}, {90, 0.5f}, {105, 0.25f}};
    int done = 0;
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.frame);
        // Sample frames count from SetTip, so only the difference is stepped: 15, 15, 30, 30 and
        // 15.
        Step(s.frame - done);
        done = s.frame;
        EXPECT_TRUE(look->tip);
        EXPECT_TRUE(Shown(look->selectionOutlineObjects[0]));
        EXPECT_NEAR(OutlineColor(look).a, s.alpha, 1.5f / 60.0f);
        // A pulse begun here would last until about frame 210, so the tip being gone at frame 125
        // shows that none was started.
        if (s.frame == 90) look->SetTip();  // a second hint during the pulse starts no second pulse
    }
    // The pulse is due to end at frame 120; five more frames allow for phases that finish late.
    Step(125 - done);
    EXPECT_FALSE(look->tip);
    EXPECT_FALSE(Shown(look->selectionOutlineObjects[0]));
    // Full white again, because the chain uses this same outline and must not find it transparent.
    EXPECT_EQ(OutlineColor(look), engine::Color::white());
}

TEST_F(HighlightLook, HintsAskedAgainDuringAPulseLeaveOneResetListeningAndNoneOnceItEnds) {
    game::IHighlightableComponent* look = Build("A", {0, 0}, kRed);
    // Taken after Build, so that listeners belonging to the item or the fixture are part of the
    // baseline and only the hint's own is measured.
    const int listening = game::SelectionManager::OnSelectionStarted.count();
    // The hints fall at 0, 0.5 and 1.0 seconds and the loop ends at 1.5, still inside the
    // two-second pulse that the first one started.
    for (int hint = 0; hint < 3; ++hint) {
        look->SetTip();
        Run(0.5f);
    }
    EXPECT_EQ(game::SelectionManager::OnSelectionStarted.count(), listening + 1)
        << "one reset however often the hint asked";
    // Brings the total to 2.5 seconds, past the end of the pulse.
    Run(1.0f);
    ASSERT_FALSE(look->tip);
    EXPECT_EQ(game::SelectionManager::OnSelectionStarted.count(), listening)
        << "the pulse's end takes its reset off once, so nothing is left listening";
}

TEST_F(HighlightLook, ASelectionStartingDuringAHintPulseHidesTheOutlineAtOnce) {
    game::IHighlightableComponent* hinted = Build("A", {0, 0}, kRed);
    Build("B", {3, 0}, kBlue);
    hinted->SetTip();
    Run(0.5f);
    ASSERT_TRUE(Shown(hinted->selectionOutlineObjects[0]));

    // B is blue and 3 away, so the hinted item is no candidate and its outline is hidden purely
    // because a selection began.
    Press(Device::Mouse, At("B"));
    EXPECT_FALSE(hinted->tip);
    EXPECT_FALSE(Shown(hinted->selectionOutlineObjects[0]));
    EXPECT_FLOAT_EQ(OutlineColor(hinted).a, 1.0f) << "opaque again for the chain";
    // The pulse had about 1.5 seconds left, so one that was still running would have shown itself
    // within this time.
    Run(2.0f);
    EXPECT_FALSE(Shown(hinted->selectionOutlineObjects[0])) << "the pulse does not come back";
    Release(Device::Mouse, At("B"));
}

TEST_F(HighlightLook, AnItemWhosePulseWasCutShortByThePoolCanPulseAgain) {
    game::IHighlightableComponent* look = Build("A", {0, 0}, kRed);
    look->SetTip();
    Run(0.5f);
    // Stops the pulse before its normal end, so the tip flag and the outline have to be reset by
    // the switch itself.
    look->gameObject()->SetActive(false);
    look->gameObject()->SetActive(true);
    EXPECT_FALSE(look->tip);
    EXPECT_FALSE(Shown(look->selectionOutlineObjects[0]));

    // Asking while tip is set starts nothing, so a flag left over from before would block this
    // pulse. Half a second later an alpha of 0.5 shows a fresh fade from transparent.
    look->SetTip();
    Run(0.5f);
    EXPECT_TRUE(look->tip);
    EXPECT_NEAR(OutlineColor(look).a, 0.5f, 1.5f / 60.0f);
}

TEST_F(HighlightLook, DisableOutlineTakesTheChainOutlineOffEveryItem) {
    std::vector<game::IHighlightableComponent*> looks{Build("A", {0, 0}, kRed), Build("B", {3, 0}, kBlue)};
    for (game::IHighlightableComponent* look : looks) {
        // Both items are put by hand into the state of a chain item, with no selection running
        // that could clear it.
        look->SetOutline(true);
        look->highlighted = true;
        look->selectionOutlineObjects[1]->SetActive(true);
    }
    // Takes no list, so it has to find the items itself; two of different colour and 3 apart show
    // that it is not limited to one group.
    game::HighlightManager::DisableOutline();
    for (game::IHighlightableComponent* look : looks) {
        SCOPED_TRACE(look->gameObject()->name());
        EXPECT_FALSE(Shown(look->selectionOutlineObjects[0]));
        EXPECT_FALSE(look->highlighted);
        EXPECT_TRUE(Shown(look->selectionOutlineObjects[1])) << "the selected outline is not the hint's";
    }
}

}  // namespace
