/*
 * Builds real objects from the item templates and checks the parts that highlighting relies on:
 * glow, wheel, outlines and their drawing order. One table drives it all, and its selectable flag
 * decides which parts must be present and which must be absent. Each template goes through
 * loading, instantiation and then inspection, and a failed ASSERT ends the whole test, so later
 * templates are not reached.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/audio/audio_resources.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/render/register_render_types.h"
#include "engine/render/sprite_renderer.h"
#include "engine/serial/object_template.h"
#include "engine/serial/resources.h"
#include "engine/ui/register_ui_types.h"
#include "game/items/i_highlightable_component.h"
#include "game/items/register_item_types.h"
#include "game/items/visibility_listener.h"
#include "game/selection/animation_item.h"
#include "game/selection/register_selection_types.h"
#include "game/specials/move_wave.h"
#include "tests/game/core/temp_content.h"
#include "tests/support/shipped_templates_fixture.h"

namespace {

// The shipped item templates with the generated sprites.
using ShippedHighlightLook = testing_support::ShippedTemplatesTest;

TEST_F(ShippedHighlightLook, EveryItemTemplateBuildsItsGlowAndTheChainableOnesTheirWheelAndOutlines) {
    struct Case {
        const char* path;
        // Besides the component's own flag, this value predicts the animation part, the wheel and
        // the number of outlines, so a new row needs all four to agree.
        bool selectable;
    };
    const Case cases[] = {
        {"templates/Item", true},        {"templates/Striped", true},    {"templates/Secret", true},
        {"templates/Multicolor", true}, {"templates/SpiralBomb", false}, {"templates/FlowerItem", false},
        {"templates/Potion", false},     {"templates/Nested", false},     {"templates/NestedBig", false},
        {"templates/Key", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto loaded = engine::Resources::TryLoad<engine::ObjectTemplate>(c.path);
        ASSERT_TRUE(loaded) << loaded.error().ToString();
        auto built = engine::InstantiateTemplate(*loaded.value());
        ASSERT_TRUE(built) << built.error().ToString();
        engine::GameObject* item = built.value();
        auto* look = item->GetComponent<game::IHighlightableComponent>();
        ASSERT_NE(look, nullptr);
        EXPECT_EQ(look->selectable, c.selectable);
        // The picture must be the template's first child: the glow is expected directly under it,
        // and its sorting order is the one the glow is compared with.
        engine::Transform* picture = item->transform()->GetChild(0);
        // Taken from the tag and not from the path. Items tagged as nested start with their glow
        // switched on, the others with it off.
        const bool nested = item->tag().find("nested") != std::string::npos;

        ASSERT_TRUE(look->circleLightObject) << "every item can glow in a blast preview";
        EXPECT_EQ(look->circleLightObject->transform()->parent(), picture);
        EXPECT_EQ(look->circleLightObject->activeSelf(), nested);
        auto* glow = look->circleLightObject->GetComponent<engine::SpriteRenderer>();
        ASSERT_NE(glow, nullptr);
        ASSERT_NE(glow->sprite, nullptr);
        EXPECT_LT(glow->sortingOrder, picture->gameObject()->GetComponent<engine::SpriteRenderer>()->sortingOrder)
            << "the glow is behind the item";

        EXPECT_EQ(item->GetComponent<game::AnimationItem>() != nullptr, c.selectable);
        EXPECT_EQ(static_cast<bool>(look->lightWheel), c.selectable);
        EXPECT_EQ(look->selectionOutlineObjects.size(), c.selectable ? 2u : 0u);
        // Runs twice for a chainable item and not at all for the others, whose list was just
        // checked to be empty.
        for (const auto& outline : look->selectionOutlineObjects) {
            auto* renderer = outline->GetComponent<engine::SpriteRenderer>();
            ASSERT_NE(renderer, nullptr);
            EXPECT_NE(renderer->sprite, nullptr);
        }
        if (look->lightWheel) {
            EXPECT_EQ(look->lightWheel->name(), "Wheel");
            auto* dashes = look->lightWheel->GetComponentInChildren<engine::SpriteRenderer>(true);
            ASSERT_NE(dashes, nullptr);
            EXPECT_NE(dashes->sprite, nullptr);
            EXPECT_GT(dashes->sortingOrder, game::IHighlightableComponent::kOutlineOrder) << "the dashes ring the outline, above it";
        }
        // Exactly one of each is required, so a template that carries a duplicate fails just like
        // one that lacks the component.
        EXPECT_EQ(item->GetComponents<game::MoveWave>().size(), 1u);
        EXPECT_EQ(item->GetComponentsInChildren<game::VisibilityListener>(true).size(), 1u);
    }
}

}  // namespace
