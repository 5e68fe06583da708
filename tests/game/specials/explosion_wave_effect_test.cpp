/*
 * Exercises the wave that pushes item pictures away from a blast, over a scene of items built by
 * hand and then over the stored template. Tests place named items, build a wave, start it as a
 * round or a line wave, and let Watch step the clock while it records when each picture first left
 * its rest and how far it went. Watch reads the shared items_ map, so an item that Item did not
 * create goes unobserved. The start time has to be read before Watch runs, because the expected
 * swing times are offsets from it.
 */
#include "game/specials/explosion_wave_effect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/render/register_render_types.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/serial/object_template.h"
#include "engine/serial/resources.h"
#include "game/items/i_highlightable_component.h"
#include "game/items/register_item_types.h"
#include "game/playfield/game_layers.h"
#include "game/specials/move_wave.h"
#include "tests/game/core/temp_content.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/vector_expect.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using game::ExplosionWaveEffect;
using game::IHighlightableComponent;
using game::MoveWave;

// Frames of 1/8 s: swing fractions land exactly on the curves' keys.
constexpr float kTick = 0.125f;
// Four frames of kTick. Both values are powers of two, so sums of them carry no rounding error,
// which lets the tests compare start times with EXPECT_EQ instead of a tolerance.
constexpr float kDelay = 0.5f;

// What one item's picture did while the wave ran.
struct Swing {
    float firstMoved = -1.0f;  // clock of the first frame the picture was off its rest
    Vector2 farthest;          // the local offset farthest from rest
    // The -1 default means the picture never moved. A clock reading of zero would count as a
    // swing, since a frame's time is not negative.
    bool swung() const { return firstMoved >= 0.0f; }
};

// Runs with a physics world because a round wave is given only a centre and the exploded items,
// and has to find the surrounding items by their circles.
class ExplosionWaveTest : public testing_support::EngineTestWith<engine::PhysicsWorld> {
protected:
    void SetUp() override {
        EngineTestWith::SetUp();
        game::NameGameLayers();
    }

    // An item as the templates make one: a circle on the item layer, the highlight, the wave
    // mover and the picture on child 0.
    GameObject* Item(const std::string& name, Vector3 at, bool withPicture = true) {
        GameObject* item = GameObject::Create(name);
        item->SetLayer(game::GameLayers::kItem);
        item->transform()->SetPosition(at);
        item->AddComponent<engine::CircleCollider2D>()->radius = 0.5f;
        if (withPicture) {
            GameObject* picture = GameObject::Create("Sprite");
            // Passing false keeps the picture's own local position, so it rests on the item's
            // origin. Watch relies on that when it treats the local position as the distance from
            // rest.
            picture->transform()->SetParent(item->transform(), false);
            picture->AddComponent<engine::SpriteRenderer>();
        }
        item->AddComponent<IHighlightableComponent>();
        item->AddComponent<MoveWave>();
        // The name is the key, so a second item with the same name would replace the first here
        // and drop out of Watch while still standing in the scene.
        items_[name] = item;
        return item;
    }
    IHighlightableComponent* Highlight(const std::string& name) {
        return items_.at(name)->GetComponent<IHighlightableComponent>();
    }
    ExplosionWaveEffect* Wave(std::vector<std::shared_ptr<engine::ObjectTemplate>> effects = {}) {
        GameObject* o = GameObject::Create("ExplosionWave");
        // The object stays inactive until both fields are set, so the component first becomes
        // active with its delay and templates in place. The burst test reads wave->effects
        // straight after this method returns and needs them made by then.
        o->SetActive(false);
        auto* wave = o->AddComponent<ExplosionWaveEffect>();
        wave->delayBetweenWaves = kDelay;
        wave->effectsTemplates = std::move(effects);
        o->SetActive(true);
        return wave;
    }
    // Runs `seconds` of frames, noting every item's swing.
    std::map<std::string, Swing> Watch(float seconds) {
        std::map<std::string, Swing> swings;
        // The cast drops any part of a frame: Watch(3.0f) runs 3 / 0.125 = 24 frames.
        for (int frame = 0; frame < static_cast<int>(seconds / kTick); ++frame) {
            // The step comes before the sampling, so a recorded time is the clock at the end of
            // the frame that moved the picture. A picture first moved by the second frame is noted
            // at start + 0.25.
            Step(1, kTick);
            for (const auto& [name, item] : items_) {
                // An item built without a picture has no child to read and gets no entry. Looking
                // it up in the result later yields a default Swing, which reads as not swung.
                if (item->transform()->childCount() == 0) continue;
                const Vector3 local = item->transform()->GetChild(0)->localPosition();
                const Vector2 offset{local.x, local.y};
                Swing& s = swings[name];
                // The small threshold ignores float noise around the rest position, and the
                // swung() test keeps the first time from being overwritten by later frames.
                if (offset.magnitude() > 1e-6f && !s.swung()) s.firstMoved = engine::Time::time();
                if (offset.magnitude() > s.farthest.magnitude()) s.farthest = offset;
            }
        }
        return swings;
    }

    std::map<std::string, GameObject*> items_;
};

void ExpectNear(Vector2 actual, Vector2 expected) { testing_support::ExpectNear(actual, expected, 1e-4f); }

TEST_F(ExplosionWaveTest, ARingWaveSwingsTheRingsAroundTheBlastOutwardsOneDelayApartButNotTheExplodedItems) {
    Item("Exploded", {0.5f, 0, 0});
    Item("Ring0", {1.5f, 0, 0});   // its circle reaches into radius 2
    Item("Ring1", {0, 2.8f, 0});   // into radius 3, not 2
    Item("Beyond", {-3.8f, 0, 0});  // into neither
    ExplosionWaveEffect* wave = Wave();
    const float start = engine::Time::time();

    wave->StartExplosionRound({Highlight("Exploded")}, {0, 0, 0});
    // The test leaves rows untouched, so two rings are what a wave has by default. Despite its
    // name, secondRow holds one list for each ring, with the innermost at index 0.
    ASSERT_EQ(wave->secondRow.size(), 2u);
    // No frame has run since the call, so the flag and the sorting layer below change inside
    // StartExplosionRound itself, before the picture has moved.
    EXPECT_TRUE(items_["Ring0"]->GetComponent<MoveWave>()->animationGoing);
    auto* picture = items_["Ring0"]->transform()->GetChild(0)->GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(picture->sortingLayerName, "Item1") << "a swinging item draws above its neighbours";

    auto swings = Watch(3.0f);
    EXPECT_FALSE(swings["Exploded"].swung());
    EXPECT_FALSE(swings["Beyond"].swung());
    ASSERT_TRUE(swings["Ring0"].swung());
    ASSERT_TRUE(swings["Ring1"].swung());
    // Ring 0 starts the next frame (its wait of no time still lasts one), ring 1 after one delay.
    EXPECT_EQ(swings["Ring0"].firstMoved, start + 2 * kTick);
    EXPECT_EQ(swings["Ring1"].firstMoved, start + kDelay + kTick);
    // Pushed out by distance x force / (attenuation x (ring + 1)): 1.5 x 2 and 2.8 x 1.
    ExpectNear(swings["Ring0"].farthest, {3.0f, 0});
    // The division by ring + 1 halves the factor from 2 to 1 between the rings, so the nearer item
    // travels 3.0 and the farther one 2.8.
    ExpectNear(swings["Ring1"].farthest, {0, 2.8f});

    // Each swing ends where it began, back on its own layer.
    EXPECT_EQ(items_["Ring0"]->transform()->GetChild(0)->localPosition(), Vector3::zero());
    EXPECT_FALSE(items_["Ring0"]->GetComponent<MoveWave>()->animationGoing);
    EXPECT_EQ(picture->sortingLayerName, "Default");
}

TEST_F(ExplosionWaveTest, AThirdRingHoldsTheFirstRingAgainSinceOnlyTheRingJustInsideIsLeftOut) {
    Item("Exploded", {0, 0, 0});
    Item("Ring0", {1.5f, 0, 0});
    Item("Ring1", {0, 2.8f, 0});
    Item("Ring2", {-3.8f, 0, 0});
    ExplosionWaveEffect* wave = Wave();
    // Set after the wave is already active, which works because the ring count takes effect when
    // the round starts.
    wave->rows = 3;
    wave->StartExplosionRound({Highlight("Exploded")}, {0, 0, 0});

    auto names = [](const std::vector<engine::Ref<engine::Transform>>& ring) {
        std::vector<std::string> out;
        for (const auto& t : ring) out.push_back(t->gameObject()->name());
        // Sorted by name, so the comparison does not depend on the order in which the items were
        // found.
        std::sort(out.begin(), out.end());
        return out;
    };
    ASSERT_EQ(wave->secondRow.size(), 3u);
    EXPECT_EQ(names(wave->secondRow[0]), (std::vector<std::string>{"Ring0"}));
    EXPECT_EQ(names(wave->secondRow[1]), (std::vector<std::string>{"Ring1"}));
    // The widest circle covers Ring0, Ring1 and Ring2. Ring1 is dropped because it belongs to the
    // ring just inside, while Ring0 is two rings in and stays. The exploded item is in none of the
    // three lists.
    EXPECT_EQ(names(wave->secondRow[2]), (std::vector<std::string>{"Ring0", "Ring2"}));
}

TEST_F(ExplosionWaveTest, ALineWavePushesAwayFromTheStripesLinesAndEveryItemOfARowOrColumnSwingsAtOnce) {
    struct Pushed {
        const char* name;
        Vector3 at;
        Vector2 farthest;  // the push, in the item's space
    };
    struct Case {
        const char* name;
        int code;
        std::vector<Pushed> items;
    };
    // The push is 0.2 whatever the distance: items 0.5, 1 and 3 units from the row all move
    // equally far. Only the side of the line decides the sign, so Below, at y = -3, goes to -0.2.
    const Case cases[] = {
        {"row (code 0)", 0, {{"Above", {-2, 1, 0}, {0, 0.2f}}, {"Below", {1, -3, 0}, {0, -0.2f}}, {"Far", {6, 0.5f, 0}, {0, 0.2f}}}},
        {"column (code 1)", 1, {{"Right", {1, 2, 0}, {0.2f, 0}}, {"Left", {-4, -1, 0}, {-0.2f, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Runtime::Get().Reset();
        // Watch walks the whole map, so entries from the previous case must go before new items
        // are added, or it would go on reading objects from before the Reset.
        items_.clear();
        std::vector<IHighlightableComponent*> animated;
        for (const Pushed& p : c.items) animated.push_back(Item(p.name, p.at)->GetComponent<IHighlightableComponent>());
        ExplosionWaveEffect* wave = Wave();
        const float start = engine::Time::time();
        wave->StartExplosionStriped(animated, animated, {0, 0, 0}, c.code);
        auto swings = Watch(2.0f);
        for (const Pushed& p : c.items) {
            SCOPED_TRACE(p.name);
            // Below stands 3 units from the row and still starts with the others. The same
            // distance in a cross wave costs one delay.
            EXPECT_EQ(swings[p.name].firstMoved, start + 2 * kTick) << "row 0: at once";
            ExpectNear(swings[p.name].farthest, p.farthest);
        }
    }
}

TEST_F(ExplosionWaveTest, ACrossWavePushesFromTheNearerLineAndStartsOneDelayLaterEveryTwoUnitsAway) {
    Item("Near", {0.5f, 0.8f, 0});  // 0.5 from the column: row 0
    Item("Three", {3, 5, 0});       // 3 from the column, 5 from the row: row 1
    Item("OnLine", {2, 0, 0});      // on the row itself: no direction to push in
    ExplosionWaveEffect* wave = Wave();
    const float start = engine::Time::time();
    // The null entry must be passed over without disturbing the others. Code 2 selects the cross,
    // where the smaller of the two distances picks the line: Near is 0.5 from the column and 0.8
    // from the row, so it is pushed along x.
    wave->StartExplosionStriped({Highlight("Near")}, {Highlight("Near"), Highlight("Three"), Highlight("OnLine"), nullptr},
                                {0, 0, 0}, 2);
    auto swings = Watch(3.0f);
    EXPECT_EQ(swings["Near"].firstMoved, start + 2 * kTick);
    EXPECT_EQ(swings["Three"].firstMoved, start + kDelay + kTick);
    ExpectNear(swings["Near"].farthest, {0.2f, 0});
    // Three starts in row 1, since 3 / 2 rounds down to 1, but its push is still 0.2: the row
    // delays the swing without weakening it.
    ExpectNear(swings["Three"].farthest, {0.2f, 0});
    EXPECT_FALSE(swings["OnLine"].swung());
    EXPECT_FALSE(items_["OnLine"]->GetComponent<MoveWave>()->animationGoing);
}

TEST_F(ExplosionWaveTest, AnItemWithoutAPictureOrAnInactiveOneIsNotSwung) {
    GameObject* bare = Item("Bare", {1, 0, 0}, false);
    GameObject* away = Item("Away", {-1, 0, 0});
    away->SetActive(false);
    ExplosionWaveEffect* wave = Wave();
    wave->StartExplosionRound({}, {0, 0, 0});
    // The flag goes up during the start call for an item that swings, so it can be checked here
    // before a frame has passed.
    EXPECT_FALSE(bare->GetComponent<MoveWave>()->animationGoing);
    // The line runs at y = 1, one unit above Away. The item therefore has a direction to be pushed
    // in, and being inactive is what keeps it still.
    wave->StartExplosionStriped({}, {Highlight("Away")}, {0, 1, 0}, 0);
    Watch(1.0f);
    EXPECT_FALSE(bare->GetComponent<MoveWave>()->animationGoing);
    EXPECT_EQ(away->transform()->GetChild(0)->localPosition(), Vector3::zero());
}

TEST_F(ExplosionWaveTest, TheWaveShowsItsBurstsAtTheBlastAndGoesBackToThePoolAfterTwoSwings) {
    auto burst = std::make_shared<engine::ObjectTemplate>();
    burst->file = "test burst";
    burst->description = nlohmann::json::parse(R"({"name": "Burst"})");
    // The null template yields no effect, which is why two templates give a list of one.
    ExplosionWaveEffect* wave = Wave({burst, nullptr});
    ASSERT_EQ(wave->effects.size(), 1u) << "one effect per template, made with the wave";
    GameObject* effect = wave->effects[0].get();
    EXPECT_FALSE(effect->activeSelf());
    EXPECT_EQ(effect->transform()->parent(), wave->transform());

    wave->StartExplosionRound({}, {2, 3, 0});
    EXPECT_TRUE(effect->activeInHierarchy());
    // The position is compared in world space, because the effect is a child of the wave object
    // and its local position would depend on where that object stands.
    EXPECT_EQ(effect->transform()->position(), (Vector3{2, 3, 0}));
    Step(15, kTick);  // 1.875 s
    EXPECT_TRUE(wave->gameObject()->activeSelf());
    // The sixteenth frame brings the time to 2.0 s, so the two checks pin the hiding to this one
    // frame.
    Step(1, kTick);
    EXPECT_FALSE(wave->gameObject()->activeSelf()) << "hidden twice a swing's duration after the wave";
}

// --- the shipped pooled wave ---

class ShippedExplosionWave : public testing_support::EngineTestWith<engine::PhysicsWorld, engine::RenderSystem> {
protected:
    void SetUp() override {
        EngineTestWith::SetUp();
        const char* generated = std::getenv("CHAINFALL_CONTENT_DIR");
        const std::string source = game_test::SourceContentDir();
        // A fatal failure in SetUp makes the test framework skip the test body, so the test never
        // runs against missing content.
        ASSERT_FALSE(source.empty()) << "CHAINFALL_SOURCE_DIR must name the repository (ctest sets it)";
        ASSERT_TRUE(generated && std::filesystem::exists(generated)) << "CHAINFALL_CONTENT_DIR must hold the generated content";
        engine::RegisterRenderTypes();
        // Roots and cache are static and outlive a single test. Clearing the cache before the new
        // roots are set keeps a template loaded by an earlier test from being served here.
        engine::Resources::ClearCache();
        engine::Resources::SetRoots({source, generated});
        engine::InstallContentLoaders();
        game::RegisterItemTypes();
    }
    void TearDown() override {
        EngineTestWith::TearDown();
        // Puts the static roots and cache back to empty, after the base fixture has taken its
        // scene down.
        engine::Resources::SetRoots({});
        engine::Resources::ClearCache();
    }
};

TEST_F(ShippedExplosionWave, MakesItsBurstsAndHidesItselfAfterTwoSwings) {
    auto loaded = engine::Resources::TryLoad<engine::ObjectTemplate>("templates/ExplosionWave");
    ASSERT_TRUE(loaded) << loaded.error().ToString();
    auto built = engine::InstantiateTemplate(*loaded.value());
    ASSERT_TRUE(built) << built.error().ToString();
    EXPECT_EQ(built.value()->tag(), "explosion_wave");
    auto* wave = built.value()->GetComponent<ExplosionWaveEffect>();
    ASSERT_NE(wave, nullptr);
    ASSERT_FALSE(wave->effects.empty());
    for (const auto& effect : wave->effects) EXPECT_FALSE(effect->activeSelf()) << effect->name();

    wave->StartExplosionRound({}, {1, 1, 0});
    for (const auto& effect : wave->effects) EXPECT_TRUE(effect->activeInHierarchy()) << effect->name();
    // The frame count follows the duration stored in the template. The extra frame covers the
    // fraction the cast drops: a duration of 1 would give 16 + 1 = 17 frames.
    Step(static_cast<int>(2.0f * wave->duration / kTick) + 1, kTick);
    EXPECT_FALSE(built.value()->activeSelf());
}

}  // namespace
