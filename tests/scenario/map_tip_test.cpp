// The map's one-off tip as it ships: shown on the first openings of the map, counted in the
// stored settings, and placed where it covers nothing else the map shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/selection/tip_show.h"
#include "tests/support/shipped_level_fixture.h"

namespace {

// Loads the real map scene and checks its tip from two sides: whether it is visible over repeated
// openings, against the count kept in the stored settings, and whether its screen rectangle is
// clear of the other graphics. For the second, world corners are reduced to upright boxes that are
// compared pairwise.
struct ScreenBox {
    float left, bottom, right, top;
    bool Overlaps(const ScreenBox& other) const {
        // Strict comparisons let boxes share an edge: spans 0 to 10 and 10 to 20 do not overlap.
        return left < other.right && other.left < right && bottom < other.top && other.bottom < top;
    }
};

// Taking the minimum and maximum over all four corners makes the result independent of their
// order; a rotated rect yields its enclosing upright box.
ScreenBox BoxOf(const engine::RectTransform& rect) {
    engine::Vector3 corners[4];
    rect.GetWorldCorners(corners);
    ScreenBox box{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const engine::Vector3& c : corners) {
        box.left = std::min(box.left, c.x);
        box.right = std::max(box.right, c.x);
        box.bottom = std::min(box.bottom, c.y);
        box.top = std::max(box.top, c.y);
    }
    return box;
}

// The walk starts at the object itself, so a root counts as within itself.
bool Within(const engine::GameObject& object, const engine::GameObject& root) {
    for (const engine::Transform* t = object.transform(); t; t = t->parent())
        if (t == root.transform()) return true;
    return false;
}

class MapTip : public testing_support::ShippedLevelTest {
protected:
    static game::TipShow* OpenTheMap() {
        // An ASSERT cannot be used in a function that returns a value, so callers check the
        // pointer themselves.
        EXPECT_TRUE(engine::Runtime::Get().LoadSceneNow("map").ok());
        return engine::FindObjectOfType<game::TipShow>();
    }
};

TEST_F(MapTip, ShowsOnTheFirstThreeOpeningsOfTheMapAndCountsThemUnderItsOwnKey) {
    std::vector<bool> shown;
    for (int opening = 0; opening < 5; ++opening) {
        game::TipShow* tip = OpenTheMap();
        ASSERT_NE(tip, nullptr);
        ASSERT_TRUE(tip->objTip);
        EXPECT_EQ(tip->tipCode, "tip_map");
        EXPECT_NE(tip->objTip.get(), tip->gameObject()) << "the tip is a part of its own, switched on and off";
        // Visibility is read straight after the load, before any frame is stepped.
        shown.push_back(tip->objTip->activeInHierarchy());
        Step();
    }
    EXPECT_EQ(shown, (std::vector<bool>{true, true, true, false, false})) << "showTimes 2";
    EXPECT_EQ(engine::PlayerPrefs::GetInt("tip_map"), 5) << "the count stops at showTimes + 3";
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(game::TipShow::kDefaultTipCode));
}

TEST_F(MapTip, CoversNothingElseTheMapShows) {
    game::TipShow* tip = OpenTheMap();
    ASSERT_NE(tip, nullptr);
    ASSERT_TRUE(tip->objTip && tip->objTip->activeInHierarchy());
    Step();
    const auto* panel = tip->objTip->GetComponent<engine::RectTransform>();
    ASSERT_NE(panel, nullptr);
    const ScreenBox tipBox = BoxOf(*panel);
    int others = 0;
    for (engine::Graphic* graphic : engine::FindObjectsOfType<engine::Graphic>()) {
        engine::GameObject* object = graphic->gameObject();
        const auto* rect = object->GetComponent<engine::RectTransform>();
        // The tip's own graphics would overlap its box, so everything under the TipShow object is
        // left out.
        if (!rect || Within(*object, *tip->gameObject())) continue;
        ++others;
        SCOPED_TRACE(object->name());
        EXPECT_FALSE(tipBox.Overlaps(BoxOf(*rect)));
    }
    // Without this floor, a map that yielded no graphics would pass with nothing compared.
    EXPECT_GE(others, 12) << "the title and the level buttons at least";
}

}  // namespace
