/*
 * Exercises the striped item from its line queries up to whole blasts set off by a hit, a flight
 * or a released chain. The fixture writes templates and pool settings, then a test starts a level,
 * places named pieces, takes striped items from the object pool and steps frames by hand. Results
 * are read back from the frames the hit recorders noted, from which objects are still active and
 * from what the pool has handed out. StartLevel has to come before pieces or pooled items are
 * made, and tests that loop over cases call it again for each case. The camera's direction is
 * static state that outlives a test, so it is put back at the end.
 */
#include "game/specials/striped.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/quaternion.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/sorting_layer.h"
#include "engine/render/sprite_renderer.h"
#include "game/playfield/camera_2d_follow.h"
#include "game/specials/explosion_wave_effect.h"
#include "game/specials/gift_box.h"
#include "game/specials/item_fly_animation.h"
#include "game/specials/striped_arrow.h"
#include "game/specials/striped_effect.h"
#include "tests/game/specials/specials_scene.h"

namespace striped_test {

// Notes the frames in which its item was hit.
class HitRecorder : public engine::Behaviour, public game::IHittable {
public:
    // Keeps the frame number instead of a tally, so a test can check both that there was one hit
    // and how many frames after the start it came. The callback is dropped, so a recorder reports
    // nothing back to whoever hit it.
    void Hit(engine::Vector2, std::function<void()>) override { frames.push_back(engine::Time::frameCount()); }
    std::vector<int> frames;
};

}  // namespace striped_test

REFLECT(striped_test::HitRecorder)

// A striped item's blast: the items on its lines, the beams, the wave, the waking and the
// sweep that hits the lines nearest first.
namespace {

using game::IHighlightableComponent;
using game::Striped;
using game::StripedEffect;
using striped_test::HitRecorder;
using Names = std::multiset<std::string>;

// Builds on the shared specials scene with a striped item that has real arrows and with the
// effects a blast shows. Pieces are looked up by name through pieces_, while pooled striped items
// are returned directly to the test that asked for them.
class StripedTest : public specials_test::SpecialsScene {
protected:
    // The base set-up runs first because the writes below go into the content it prepares.
    void SetUp() override {
        SpecialsScene::SetUp();
        engine::ComponentTypeOf<HitRecorder>();
        // The order of Arrows is relied on by the arrow test: index 0 is the row, 1 the column, 2
        // the arrow at 45 and 3 the one at -45. The row arrow sets no angle and so keeps the
        // component's default.
        content_.Write("templates/Striped.json", R"({"name": "Striped", "tag": "striped", "layer": "Item",
            "components": [{"type": "CircleCollider2D"}, {"type": "Item"},
                {"type": "IColorableComponent", "fields": {"RandomColorOnAwake": false}},
                {"type": "Striped", "fields": {"Arrows": ["Sprite/Row", "Sprite/Column", "Sprite/Up", "Sprite/Down"]}},
                {"type": "IHighlightableComponent"}, {"type": "IDestroyableComponent"}, {"type": "IPoolableComponent"}],
            "children": [{"name": "Sprite", "components": [{"type": "SpriteRenderer"}], "children": [
                {"name": "Row", "components": [{"type": "SpriteRenderer"}, {"type": "StripedArrow"}]},
                {"name": "Column", "components": [{"type": "SpriteRenderer"},
                    {"type": "StripedArrow", "fields": {"angle": 90}}]},
                {"name": "Up", "components": [{"type": "SpriteRenderer"},
                    {"type": "StripedArrow", "fields": {"angle": 45}}]},
                {"name": "Down", "components": [{"type": "SpriteRenderer"},
                    {"type": "StripedArrow", "fields": {"angle": -45}}]}]}]})");
        // The countdown of 0.5 s is what returns a beam to the pool. The beam test waits 0.6 s for
        // it, so a longer countdown here needs a longer wait there.
        content_.Write("templates/StripedEffect.json", R"({"name": "StripedEffect", "tag": "striped_effect",
            "components": [{"type": "AutoDestructor", "fields": {"SecondsToDestroy": 0.5}}]})");
        content_.Write("templates/ExplosionWave.json", R"({"name": "ExplosionWave", "tag": "explosion_wave",
            "components": [{"type": "ExplosionWaveEffect"}]})");
        // Without a countdown, so the bursts a sweep showed can be counted afterwards.
        content_.Write("templates/Explosion1.json", R"({"name": "Explosion1", "tag": "explosion1"})");
        // A blast in four lines needs four beams at once. The amounts are not upper limits: the
        // sweep test expects up to 13 bursts of Explosion1 from an entry of 4, so it counts on the
        // pool growing.
        content_.Write("Settings/PoolSettings.json", R"({"type": "PoolerScriptable", "fields": {"itemsToPool": [
            {"objectToPool": "templates/Striped", "poolName": "Items", "amountToPool": 2},
            {"objectToPool": "templates/StripedEffect", "poolName": "Effects", "amountToPool": 4},
            {"objectToPool": "templates/ExplosionWave", "poolName": "Effects", "amountToPool": 1},
            {"objectToPool": "templates/Explosion1", "poolName": "Effects", "amountToPool": 4}]}})");
        // Has to follow the writes, so that templates or settings read earlier are not used in
        // place of the ones just written.
        engine::Resources::ClearCache();
    }
    // The waking test ends with the direction at -1. Left like that, it would carry over into
    // whatever test runs next in the same process.
    void TearDown() override {
        SpecialsScene::TearDown();
        game::Camera2DFollow::direction = 1.0f;
    }

    // A field item with the selection look the lines find and a recorder of its hits.
    IHighlightableComponent* Piece(const std::string& name, engine::Vector2 at) {
        // The recorder and the selection look are added to an ordinary field item, so a piece can
        // also be hit and destroyed like one. Reusing a name replaces the entry in pieces_, and
        // the earlier object is then no longer reachable by name.
        game::IColorableComponent* colour = FieldItem(at, 1);
        colour->gameObject()->SetName(name);
        colour->gameObject()->AddComponent<HitRecorder>();
        auto* look = colour->gameObject()->AddComponent<IHighlightableComponent>();
        pieces_[name] = look;
        return look;
    }
    // Using at() makes a mistyped name throw, where operator[] would insert a null pointer and
    // then follow it.
    HitRecorder& Recorder(const std::string& name) { return *pieces_.at(name)->GetComponent<HitRecorder>(); }
    bool OnField(const std::string& name) { return pieces_.at(name)->gameObject()->activeSelf(); }

    // Five by five items one unit apart around `centre`, touching: named by their offsets.
    void Grid(engine::Vector2 centre) {
        // Around (0, 3), the offsets dx = -2 and dy = 2 give a piece at (-2, 5) named "-2,2", the
        // upper left corner. The expected line lists are written in these names.
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy)
                Piece(std::to_string(dx) + "," + std::to_string(dy),
                      centre + engine::Vector2{static_cast<float>(dx), static_cast<float>(dy)});
    }

    // A pooled striped item of direction `code` at `at`.
    static Striped* MakeStriped(engine::Vector2 at, int code) {
        // Call after StartLevel, since the pooler is reached through its Instance. SetupFromPool
        // begins the item's new life at the given place, and the direction is chosen after that.
        const game::PooledObject object = game::ObjectPooler::Instance->GetPooledObject("striped");
        EXPECT_TRUE(object);
        object->GetComponent<game::IPoolableComponent>()->SetupFromPool(at);
        auto* striped = object->GetComponent<Striped>();
        striped->SetType(code);
        return striped;
    }

    // A multiset ignores the order in which a line reports its items but still counts repeats, so
    // an item found twice by one line fails the comparison. InOrder is for the checks where the
    // sequence matters.
    static Names NamesOf(const std::vector<IHighlightableComponent*>& items) {
        Names names;
        for (const auto* item : items) names.insert(item->gameObject()->name());
        return names;
    }
    static std::vector<std::string> InOrder(const std::vector<IHighlightableComponent*>& items) {
        std::vector<std::string> names;
        for (const auto* item : items) names.push_back(item->gameObject()->name());
        return names;
    }
    // A sweep runs on an object of its own that goes away when the sweep ends, so zero hosts means
    // no sweep is still running.
    static size_t HostsLeft() { return engine::FindObjectsOfType<StripedEffect>().size(); }

    // Plain pointers that own nothing. Tests that build several levels clear the map so that no
    // entry from an earlier case is looked up.
    std::map<std::string, IHighlightableComponent*> pieces_;
};

// First pins down each of the four line queries on a known grid, then uses those same queries to
// build the expected result of GetDestroyItems for each direction code.
TEST_F(StripedTest, ItsLinesAreTheItemsOnTheRowColumnAndDiagonalsThroughTheBlastEachLineOnceOneAfterTheOther) {
    StartLevel();
    const engine::Vector2 centre{0.0f, 3.0f};
    Grid(centre);
    // On the grid's rising diagonal, beyond its corner: found by its own line, and left out.
    Striped* striped = MakeStriped({4.0f, 7.0f}, 0);
    const engine::Vector3 at{centre.x, centre.y, 0.0f};
    const engine::GameObject* self = striped->gameObject();

    const Names row{"-2,0", "-1,0", "0,0", "1,0", "2,0"};
    const Names column{"0,-2", "0,-1", "0,0", "0,1", "0,2"};
    const Names falling{"-2,2", "-1,1", "0,0", "1,-1", "2,-2"};
    const Names rising{"-2,-2", "-1,-1", "0,0", "1,1", "2,2"};
    EXPECT_EQ(NamesOf(Striped::GetRowRaycast(at, self)), row) << "one item thick: the rows beside it are left";
    EXPECT_EQ(NamesOf(Striped::GetColumnRaycast(at, self)), column);
    EXPECT_EQ(NamesOf(Striped::GetLeftDiagonal(at, self)), falling);
    EXPECT_EQ(NamesOf(Striped::GetRightDiagonal(at, self)), rising) << "without the striped item itself";

    struct Case {
        int code;
        std::vector<std::vector<IHighlightableComponent*> (*)(engine::Vector3, const engine::GameObject*)> lines;
    };
    // Codes 0 and 1 take a single line, 2 takes row and column, and 3 adds both diagonals. Code 7
    // stands for a value above 3 and is expected to behave like 3. The order of the lines within a
    // case matters, because the results are compared in sequence.
    const Case cases[] = {
        {0, {&Striped::GetRowRaycast}},
        {1, {&Striped::GetColumnRaycast}},
        {2, {&Striped::GetRowRaycast, &Striped::GetColumnRaycast}},
        {3, {&Striped::GetRowRaycast, &Striped::GetColumnRaycast, &Striped::GetLeftDiagonal,
             &Striped::GetRightDiagonal}},
        {7, {&Striped::GetRowRaycast, &Striped::GetColumnRaycast, &Striped::GetLeftDiagonal,
             &Striped::GetRightDiagonal}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The field is set directly, without SetType, because only the choice of lines is under
        // test here.
        striped->itemType = c.code;
        std::vector<IHighlightableComponent*> expected;
        for (auto line : c.lines) {
            const auto found = line(at, self);
            expected.insert(expected.end(), found.begin(), found.end());
        }
        const std::vector<IHighlightableComponent*> found = striped->GetDestroyItems(at);
        EXPECT_EQ(InOrder(found), InOrder(expected)) << "the lines follow each other";
        // Each line through the grid's centre holds five pieces, so code 3 gives 4 * 5 = 20
        // entries with "0,0" among them four times. Removing duplicates inside GetDestroyItems
        // would break this count.
        EXPECT_EQ(found.size(), 5 * c.lines.size());
        EXPECT_EQ(static_cast<size_t>(std::count_if(found.begin(), found.end(),
                                                    [](auto* i) { return i->gameObject()->name() == "0,0"; })),
                  c.lines.size())
            << "the item where the lines cross is listed once for each";
    }
}

TEST_F(StripedTest, LinesThatMeetOnlyWallsFindNothing) {
    StartLevel();
    Striped* striped = MakeStriped({0.0f, 3.0f}, 3);
    EXPECT_TRUE(striped->GetDestroyItems({0.0f, 3.0f, 0.0f}).empty())
        << "the walls and the item itself have no selection look";
}

// The item stands at (1, 2) but the blast is shown at (-1.5, 4), which proves that the beams take
// the place passed in and not the item's own.
TEST_F(StripedTest, EachLineShowsOneBeamAtItsAngleWhereTheBlastIs) {
    struct Case {
        int code;
        std::vector<float> angles;
    };
    const Case cases[] = {{0, {0}}, {1, {90}}, {2, {0, 90}}, {3, {0, 90, 45, -45}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        StartLevel();
        Striped* striped = MakeStriped({1.0f, 2.0f}, c.code);
        striped->StrippedShow({-1.5f, 4.0f}, c.code);
        const std::vector<engine::GameObject*> beams = Handed(Striped::kBeamTag);
        ASSERT_EQ(beams.size(), c.angles.size());
        for (size_t i = 0; i < beams.size(); ++i) {
            EXPECT_EQ(beams[i]->transform()->position(), (engine::Vector3{-1.5f, 4.0f, 0.0f}));
            // The same angle can be read back a full turn apart, for example 315 for -45. The
            // remainder of 315 + 45 = 360 by 360 is 0, so either reading passes.
            const float z = beams[i]->transform()->eulerAngles().z;
            EXPECT_NEAR(std::remainder(z - c.angles[i], 360.0f), 0.0f, 1e-3f) << "beam " << i;
        }
        Run(0.6f);
        EXPECT_TRUE(Handed(Striped::kBeamTag).empty()) << "the beams go back to the pool by themselves";
    }
}

// Frames of 1/32 s: the tenth of a second at the end takes exactly four of them.
TEST_F(StripedTest, TheSweepHitsNearestFirstPausingAfterEveryTenthOfItsItemsAndReportsBackATenthOfASecondLater) {
    // A thirty-second is exact in binary, so adding ticks up brings no rounding error. A tenth of
    // a second is 3.2 such ticks, which rounds up to four frames.
    constexpr float kTick = 1.0f / 32.0f;
    struct Case {
        int count;
        int pauseEvery;
        int lastHitFrame;  // after the first
        int callbackFrame;
        size_t bursts;     // every other item shows its destroy effect
    };
    // The callback frame is the last hit, plus one frame if a pause follows that hit, plus four
    // for the closing wait. For 25 items the last index, 24, is a multiple of 2, so 12 + 1 + 4 =
    // 17. Bursts start with the first item and skip every second one, so 25 items show 13.
    const Case cases[] = {
        {5, 1, 4, 4 + 1 + 4, 3},
        {25, 2, 12, 12 + 1 + 4, 13},
        {12, 1, 11, 11 + 1 + 4, 6},
        {20, 2, 10, 10 + 4, 10},  // the last item, 19, is no multiple of 2: no pause after it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        StartLevel();
        pieces_.clear();
        EXPECT_EQ(StripedEffect::PauseEvery(c.count), c.pauseEvery);
        // Along a row, listed farthest first: the sweep turns them round.
        StripedEffect::Targets targets;
        // Pieces lie to the right of the blast at x = -5, so a higher index is farther away: p0 is
        // 0.5 off and p24 is 8.9 off. Adding them from the highest index down means that a sweep
        // which kept the list's order would fail.
        for (int i = c.count - 1; i >= 0; --i)
            targets.push_back(StripedEffect::Target::Of(
                Piece("p" + std::to_string(i), {-4.5f + 0.35f * static_cast<float>(i), 2.0f})));
        auto* host = engine::GameObject::Create("Host")->AddComponent<StripedEffect>();
        int reportedAt = -1;
        // Read before the coroutine starts, because the first item is expected to be hit in this
        // very frame, while the sweep is being started.
        const int start = engine::Time::frameCount();
        host->StartCoroutine(host->Sweep(targets, {-5.0f, 2.0f, 0.0f}, 0, {},
                                         [&reportedAt] { reportedAt = engine::Time::frameCount(); }));
        // The slowest case reports back after 17 frames. The limit of 40 turns a sweep that does
        // not end into a failed check instead of an endless loop.
        for (int frame = 0; frame < 40 && HostsLeft() > 0; ++frame) Step(1, kTick);

        for (int i = 0; i < c.count; ++i) {
            const HitRecorder& r = Recorder("p" + std::to_string(i));
            ASSERT_EQ(r.frames.size(), 1u) << "item " << i;
            // The sweep pauses a frame after each index that is a multiple of pauseEvery. With 2,
            // item 0 falls in frame 0, items 1 and 2 in frame 1, and items 3 and 4 in frame 2; the
            // formula gives (3 + 1) / 2 = 2 for item 3.
            EXPECT_EQ(r.frames[0] - start, (i + c.pauseEvery - 1) / c.pauseEvery) << "item " << i;
        }
        EXPECT_EQ(Recorder("p" + std::to_string(c.count - 1)).frames[0] - start, c.lastHitFrame);
        EXPECT_EQ(reportedAt - start, c.callbackFrame);
        EXPECT_EQ(HostsLeft(), 0u) << "the sweep's object goes when the sweep ends";
        EXPECT_EQ(Handed("explosion1").size(), c.bursts);
    }
}

// An item destroyed between the query and the sweep may be back on the field as a new item
// somewhere else; the sweep hits neither it nor the empty place.
TEST_F(StripedTest, TheSweepSkipsItemsThatLeftTheFieldAndDoesNotHitThemInTheirNextLife) {
    StartLevel();
    IHighlightableComponent* stays = Piece("stays", {1.0f, 2.0f});
    const game::PooledObject reused = game::ObjectPooler::Instance->GetPooledObject("striped");
    reused->GetComponent<game::IPoolableComponent>()->SetupFromPool({2.0f, 2.0f});
    auto* reusedLook = reused->GetComponent<IHighlightableComponent>();
    // The recorder stays on the pooled copy when it is handed out again, so a hit in the next life
    // would show up in it.
    reused->AddComponent<HitRecorder>();
    IHighlightableComponent* gone = Piece("gone", {3.0f, 2.0f});
    // The targets are made while the three items are still on the field, as a query would make
    // them. Everything that takes two of them away has to come after this line.
    StripedEffect::Targets targets{StripedEffect::Target::Of(stays), StripedEffect::Target::Of(reusedLook),
                                   StripedEffect::Target::Of(gone)};
    // One is taken off the field; the other goes back to the pool and comes out again.
    gone->gameObject()->SetActive(false);
    reused->SetActive(false);
    const game::PooledObject again = game::ObjectPooler::Instance->GetPooledObject("striped");
    ASSERT_EQ(again.get(), reused.get()) << "the pool hands the same copy out";
    // The new life is put well away from the old place, so the copy is active and could be hit,
    // and skipping it cannot rest on its being inactive.
    again->GetComponent<game::IPoolableComponent>()->SetupFromPool({-3.0f, 5.0f});

    Controller().moveID += 1;  // the new life came out in an earlier move: it could be hit
    StripedEffect::StartEffect(targets, {0.0f, 2.0f, 0.0f}, 0);
    Run(0.5f);
    EXPECT_EQ(Recorder("stays").frames.size(), 1u);
    EXPECT_TRUE(again->GetComponent<HitRecorder>()->frames.empty()) << "another life: not hit";
    EXPECT_TRUE(Recorder("gone").frames.empty());
    EXPECT_EQ(HostsLeft(), 0u);
}

// Follows one blast frame by frame: beams and counter at once, the callback two frames later, the
// row swept after that, and then a new life that can go off again.
TEST_F(StripedTest, AHitSetsTheItemOffOnceAndItsDestructionGoesOnTwoFramesLaterWhileTheSweepRunsOn) {
    struct Case {
        int code;
        bool ringWave;
    };
    const Case cases[] = {{0, false}, {3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        StartLevel();
        pieces_.clear();
        for (int i = 0; i < 6; ++i) Piece("r" + std::to_string(i), {-3.5f + static_cast<float>(i), 2.0f});
        Piece("above", {0.5f, 3.0f});  // beside the row: swung by a row's wave, not hit
        // In the case with diagonals, the lines through (2.5, 2) cross x = 0.5 at y = 4 and y = 0.
        // The piece "above" at y = 3 therefore stays off the lines for both codes.
        Striped* striped = MakeStriped({2.5f, 2.0f}, c.code);
        Step();

        int callbacks = 0;
        striped->Hit({2.5f, 2.0f}, [&callbacks] { ++callbacks; });
        // Sent in the same frame as the first hit. The callback count of 1 further down shows that
        // this second callback is dropped and not merely delayed.
        striped->Hit({2.5f, 2.0f}, [&callbacks] { ++callbacks; });
        EXPECT_TRUE(striped->destroyed);
        EXPECT_EQ(Controller().counters.striped, 1) << "a second hit of the same item is not another";
        EXPECT_EQ(Handed(Striped::kBeamTag).size(), Striped::BeamAngles(c.code).size()) << "the beams at once";
        // The two single steps are separate so that the callback can be seen missing after one
        // frame and present after two.
        Step();
        EXPECT_EQ(callbacks, 0);
        Step();
        EXPECT_EQ(callbacks, 1) << "two frames after the hit";
        EXPECT_EQ(HostsLeft(), 1u);
        for (int i = 0; i < 6; ++i) EXPECT_TRUE(OnField("r" + std::to_string(i))) << "nothing is destroyed yet";

        const std::vector<engine::GameObject*> waves = Handed(StripedEffect::kWaveTag);
        ASSERT_EQ(waves.size(), 1u);
        const auto* wave = waves[0]->GetComponent<game::ExplosionWaveEffect>();
        EXPECT_EQ(!wave->secondRow.empty(), c.ringWave) << "eight directions push in rings, lines push sideways";

        Run(0.5f);
        for (int i = 0; i < 6; ++i) EXPECT_FALSE(OnField("r" + std::to_string(i))) << "the row is swept";
        EXPECT_TRUE(OnField("above"));
        EXPECT_TRUE(Recorder("above").frames.empty());
        EXPECT_EQ(HostsLeft(), 0u);

        // The test's callback merely counts and does not return the item to the pool, so the item
        // is still in its first life with destroyed set.
        striped->Hit({2.5f, 2.0f}, [&callbacks] { ++callbacks; });
        Run(0.2f);
        EXPECT_EQ(callbacks, 1) << "still the same life: ignored";
        EXPECT_EQ(Controller().counters.striped, 1);
        // Called directly to begin a new life without going through the pool. This is what clears
        // destroyed, and without it the hit below would be ignored like the one before.
        striped->OnGetFromPool({2.5f, 2.0f});
        EXPECT_FALSE(striped->destroyed) << "handed out again, it can go off again";
        striped->Hit({2.5f, 2.0f}, [&callbacks] { ++callbacks; });
        Run(0.1f);
        EXPECT_EQ(callbacks, 2);
        EXPECT_EQ(Controller().counters.striped, 2);
    }
}

// With no targets the callback still has to come two frames after the hit, since the item's own
// destruction waits for it. The sweep's host must go away as well.
TEST_F(StripedTest, AStripedItemOnEmptyLinesShowsItsBeamsSendsNoWaveAndStillGoesOff) {
    StartLevel();
    Striped* striped = MakeStriped({0.0f, 3.0f}, 2);
    int callbacks = 0;
    striped->Hit({0.0f, 3.0f}, [&callbacks] { ++callbacks; });
    EXPECT_EQ(Handed(Striped::kBeamTag).size(), 2u);
    Step(2);
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(Handed(StripedEffect::kWaveTag).empty()) << "nothing to push";
    Run(0.3f);
    EXPECT_EQ(HostsLeft(), 0u);
}

TEST_F(StripedTest, TheWakingReachesUpTheLevelFromAroundTheLinesOrDownItWhenPlayedUpwards) {
    struct Case {
        float direction;
        std::set<std::string> woken;
    };
    // Played upwards, the rectangle reaches down from the lowest corner.
    const Case cases[] = {{1.0f, {"row", "up"}}, {-1.0f, {"down"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        StartLevel();
        game::Camera2DFollow::direction = c.direction;
        // Asleep items on the row, 10 above it, 10 below it, and one far off to the side.
        std::map<std::string, game::ItemPhysicsManger*> sleepers;
        // The lines' rectangle spans x from -4 to 4 and y from 16 to 24. "up" lies 6 above it and
        // "down" 6 below, so they are woken only if the area is extended that way, while "aside"
        // at x = 12 is outside its width in both directions.
        const std::pair<const char*, engine::Vector2> spots[] = {
            {"row", {0.0f, 20.0f}}, {"up", {0.0f, 30.0f}}, {"down", {0.0f, 10.0f}}, {"aside", {12.0f, 20.0f}}};
        for (const auto& [name, at] : spots) {
            engine::GameObject* o = FieldItem(at)->gameObject();
            o->AddComponent<engine::Rigidbody2D>();
            auto* physics = o->AddComponent<game::ItemPhysicsManger>();
            physics->SetSleep(true);
            sleepers[name] = physics;
        }
        // The function is static, so the waking is tested by itself, with no striped item and no
        // blast.
        Striped::PullItemsAbove({-4.0f, 16.0f, -4.0f}, {4.0f, 24.0f, 4.0f});
        std::set<std::string> woken;
        // A dynamic body is read as awake. This works because SetSleep(true) above is expected to
        // have left the bodies in another type.
        for (const auto& [name, physics] : sleepers)
            if (physics->GetComponent<engine::Rigidbody2D>()->bodyType == engine::RigidbodyType2D::Dynamic)
                woken.insert(name);
        EXPECT_EQ(woken, c.woken);
    }
}

TEST_F(StripedTest, ItsArrowsShowItsDirectionAndKeepPointingAlongTheirLinesAsItRolls) {
    struct Case {
        int code;
        std::vector<bool> shown;
    };
    const Case cases[] = {{0, {true, false, false, false}},
                          {1, {false, true, false, false}},
                          {2, {true, true, false, false}},
                          {3, {true, true, true, true}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        StartLevel();
        Striped* striped = MakeStriped({0.0f, 3.0f}, c.code);
        ASSERT_EQ(striped->Arrows.size(), 4u);
        for (size_t i = 0; i < 4; ++i) EXPECT_EQ(striped->Arrows[i]->activeSelf(), c.shown[i]) << "arrow " << i;
        // An arrow that simply turned with its item would be off by 33 degrees, the column arrow
        // standing at 123 instead of 90. The step gives the arrows a frame in which to correct
        // themselves.
        striped->transform()->SetRotation(engine::Quaternion::Euler(0.0f, 0.0f, 33.0f));
        Step();
        for (const auto& arrow : striped->Arrows) {
            if (!arrow->activeSelf()) continue;
            const float angle = arrow->GetComponent<game::StripedArrow>()->angle;
            EXPECT_NEAR(std::remainder(arrow->transform()->eulerAngles().z - angle, 360.0f), 0.0f, 1e-3f);
        }
    }
}

TEST_F(StripedTest, ANewStripedItemBouncesInAboveTheFieldAndThenRestsWithIt) {
    StartLevel();
    Striped* striped = MakeStriped({0.0f, 3.0f}, 1);
    auto* renderer = striped->GetComponentInChildren<engine::SpriteRenderer>();
    // The bounce scales the picture, the first child, so the widest value is taken from there and
    // not from the item's root.
    const engine::Transform* picture = striped->transform()->GetChild(0);
    EXPECT_EQ(renderer->sortingLayerName, Striped::kAppearLayer);
    float widest = 0.0f;
    // The scale overshoots and comes back, so the peak has to be caught frame by frame. The
    // sampled frames may miss the exact top, hence the tolerance of 0.02 around 1.2.
    for (int frame = 0; frame < 30; ++frame) {
        Step();
        widest = std::max(widest, picture->localScale().x);
    }
    EXPECT_NEAR(widest, 1.2f, 0.02f);
    Run(0.3f);
    EXPECT_EQ(renderer->sortingLayerName, Striped::kRestLayer);
    EXPECT_NEAR(picture->localScale().x, 1.0f, 1e-3f);
    EXPECT_NEAR(picture->localScale().y, 1.0f, 1e-3f);
    for (const auto& arrow : striped->Arrows)
        EXPECT_EQ(arrow->GetComponent<engine::SpriteRenderer>()->sortingLayerName, Striped::kRestLayer);
}

// A striped item set off while it flies (the end bonus hits every striped item there is) goes
// back to the pool as it was before the flight, and the flight's waits leave its next life be.
TEST_F(StripedTest, AStripedItemSetOffInFlightGoesBackAtItsOwnSizeAndLayersAndItsNextLifeIsNotFlown) {
    StartLevel();
    game::IColorableComponent* target = FieldItem({3.0f, 1.0f}, 2);
    Striped* striped = MakeStriped({-3.0f, 6.0f}, 0);
    // A new item starts on the appearing layer. Settling it first makes the name stored in before
    // the resting one, which is the layer it has to return to after the broken-off flight.
    striped->SettleLayers();
    auto* renderer = striped->GetComponentInChildren<engine::SpriteRenderer>();
    const std::string before = renderer->sortingLayerName;
    auto* flight = striped->gameObject()->AddComponent<game::ItemFlyAnimation>();
    flight->FlyTo(target, 0);
    Run(0.4f);
    ASSERT_GT(striped->transform()->localScale().x, 1.2f) << "grown on its way";
    ASSERT_NE(renderer->sortingLayerName, before);

    Controller().moveID += 1;  // handed out in an earlier move, so it can be hit
    striped->GetComponent<game::IDestroyableComponent>()->Hit({-1.0f, 4.0f});
    // The destruction goes on two frames after the hit, so three steps are enough for the item to
    // have left the field.
    Step(3);
    ASSERT_FALSE(striped->gameObject()->activeSelf()) << "set off and gone";
    EXPECT_EQ(striped->transform()->localScale(), (engine::Vector3{1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(renderer->sortingLayerName, before);

    const game::PooledObject again = game::ObjectPooler::Instance->GetPooledObject("striped");
    ASSERT_EQ(again.get(), striped->gameObject());
    again->GetComponent<game::IPoolableComponent>()->SetupFromPool({0.0f, 2.0f});
    // Time passes in the new life so that a wait left over from the old flight would show, by
    // moving or scaling the item or by taking the target off the field.
    Run(1.5f);
    EXPECT_EQ(At(*striped), (engine::Vector2{0.0f, 2.0f})) << "the old flight does not move it";
    EXPECT_EQ(striped->transform()->localScale(), (engine::Vector3{1.0f, 1.0f, 1.0f}));
    EXPECT_TRUE(target->gameObject()->activeSelf()) << "nor land it";
}

// The striped items an opened gift box sends out land where the field rests, every time the
// pool hands the same copies out.
TEST_F(StripedTest, AGiftBoxsStripedItemsLandOnTheFieldsLayerAndKeepOneFlightPartAcrossLives) {
    StartLevel();
    // The second round is the real check, as it gets the copies that the first round put back,
    // flight component included.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        FieldItem({-3.0f, 1.0f}, 1);
        FieldItem({3.0f, 2.0f}, 2);
        engine::GameObject* object = engine::GameObject::Create("GiftBox");
        // The box is kept inactive while its layer, place, collider and health are set, so that it
        // comes to life complete.
        object->SetActive(false);
        object->SetLayer(game::GameLayers::kGiftBox);
        object->transform()->SetPosition({0.0f, 6.0f, 0.0f});
        object->AddComponent<engine::BoxCollider2D>();
        object->AddComponent<game::IHealthableComponent>()->health = 1;
        auto* box = object->AddComponent<game::GiftBox>();
        object->SetActive(true);
        Step();
        box->Hit({0.0f, 6.0f}, {});
        const std::vector<engine::GameObject*> released = Handed("striped");
        ASSERT_EQ(released.size(), 2u);
        Run(1.9f);
        for (engine::GameObject* item : released) {
            // Adding a new flight component on each release would leave two on a reused copy after
            // the second round.
            EXPECT_EQ(item->GetComponents<game::ItemFlyAnimation>().size(), 1u);
            // Passing true includes inactive children. Arrows that the current direction hides
            // must be on the resting layer too, because a later life may show them.
            for (auto* renderer : item->GetComponentsInChildren<engine::SpriteRenderer>(true))
                EXPECT_EQ(renderer->sortingLayerName, Striped::kRestLayer) << renderer->gameObject()->name();
            item->SetActive(false);  // back to the pool for the next box
        }
    }
}

// The chain resolution hits every chain item at the finger's item: a striped item in the chain
// sweeps the lines through that place.
TEST_F(StripedTest, AStripedItemInAReleasedChainSweepsItsLinesThroughTheFingersItem) {
    StartLevel();
    // A chain along y = 2 ending at the finger; a column of others under and over the finger.
    std::vector<engine::Ref<game::IDestroyableComponent>> chain;
    // The chain runs c0, c1, c2 at x = -3, -2 and -1, so the finger's item is c2 at (-1, 2).
    for (int i = 0; i < 3; ++i)
        chain.emplace_back(Piece("c" + std::to_string(i), {-3.0f + static_cast<float>(i), 2.0f})
                               ->GetComponent<game::IDestroyableComponent>());
    Piece("below", {-1.0f, 1.0f});
    Piece("over", {-1.0f, 3.0f});
    Piece("elsewhere", {3.0f, 5.0f});
    // Code 1 blasts a column. The item's own column is x = -4, where no other piece stands, so
    // "below" and "over" at x = -1 can be hit only if the blast is centred on the finger's item.
    Striped* striped = MakeStriped({-4.0f, 2.0f}, 1);
    // Put at the front so that c2 stays last, where the finger is. With four items the chain is
    // shorter than the six that leave a striped reward, so no new striped item mixes into the
    // result.
    chain.insert(chain.begin(), engine::Ref<game::IDestroyableComponent>(striped->GetComponent<game::IDestroyableComponent>()));
    Step();
    Controller().lastDraggedItem = pieces_.at("c2")->GetComponent<game::IColorableComponent>();
    Controller().ReleaseChain(chain);
    Run(1.5f);
    EXPECT_FALSE(striped->gameObject()->activeSelf());
    EXPECT_FALSE(OnField("below")) << "the column through the finger's item";
    EXPECT_FALSE(OnField("over"));
    EXPECT_TRUE(OnField("elsewhere"));
    EXPECT_EQ(Controller().counters.striped, 1);
}

}  // namespace
