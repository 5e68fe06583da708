/*
 * Runs ContentChecker over small content trees in a temporary directory and compares the problems
 * it returns by kind, file, path and reason. The first tests use the checker on its own with two
 * types made up here; the later ones call AddGameContentRules before Run() to bring in the rules
 * about levels, scenes and pools. SetUp leaves three valid files, and the tests write theirs on
 * top. Where a test loops over cases, it removes or overwrites the files of the last case, so that
 * the faults of one do not count in the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/serial/object_template.h"
#include "engine/serial/reflect.h"
#include "app/all_types.h"
#include "tools/content_check/content_check.h"
#include "tools/content_check/game_rules.h"
#include "tests/support/bad_levels.h"
#include "tests/support/sound_files.h"
#include "tests/support/temp_dir.h"

namespace check_test {
// A component with a field for each kind of reference the checker follows: prefab is a path to a
// template file, target a path to an object within the scene. The JSON calls it plain "Spawner",
// without the namespace.
struct Spawner : engine::Behaviour {
    std::shared_ptr<engine::ObjectTemplate> prefab;
    engine::Ref<engine::GameObject> target;
    int count = 1;
};
// Not a component but the type of a whole settings file, so references inside assets can be
// checked as well as those in scenes.
struct Tuning {
    float speed = 1;
    std::shared_ptr<engine::ObjectTemplate> effect;
};
}  // namespace check_test

// The names listed are the ones JSON may set. "sped" in a case below is not among them, which
// makes it an unknown field. The macro stands outside both namespaces, so the types are written
// with their full names.
REFLECT(check_test::Spawner, prefab, target, count)
REFLECT(check_test::Tuning, speed, effect)

namespace {

namespace fs = std::filesystem;

// Gives each test three valid files: a template, a settings asset that refers to it, and a scene
// that refers to both a template and an object.
class ContentCheckTest : public ::testing::Test {
protected:
    testing_support::TempDir root{"check"};
    void SetUp() override {
        // The result is dropped, as the call is made for its effect: Spawner belongs to this test,
        // so RegisterAllTypes does not cover it, and the scenes below use it by name.
        engine::ComponentTypeOf<check_test::Spawner>();
        app::RegisterAllTypes();
        engine::Log::SetStderrEnabled(false);
        fs::create_directories(root / "scenes");
        fs::create_directories(root / "templates");
        fs::create_directories(root / "Settings");
        Write("templates/Gem.json", R"({"name": "Gem"})");
        Write("Settings/Tuning.json", R"({"type": "Tuning", "fields": {"speed": 2, "effect": "templates/Gem"}})");
        // The target "A/B" is a path from parent to child, and B is there under A, so it resolves.
        Write("scenes/good.json", R"({"objects": [{"name": "A", "children": [{"name": "B"}],
            "components": [{"type": "Spawner", "fields": {"prefab": "templates/Gem", "target": "A/B"}}]}]})");
    }
    // The log switch and the runtime are single objects for the whole process, so they are put
    // back for the tests that run after this one.
    void TearDown() override {
        engine::Log::SetStderrEnabled(true);
        engine::Runtime::Get().Reset();
    }
    void Write(const std::string& relative, const std::string& text) { root.Write(relative, text); }
    // Runs the checker without the game's rules, so the small trees here need no camera, pool or
    // sounds.
    std::vector<tools::ContentProblem> Check() { return tools::ContentChecker({root.string()}).Run(); }
};

TEST_F(ContentCheckTest, GoodContentPasses) {
    // Kept in a variable, unlike in Check(), because the number of files is read from it after
    // Run().
    tools::ContentChecker checker({root.string()});
    auto problems = checker.Run();
    for (const auto& p : problems) ADD_FAILURE() << p.error.ToString();
    // The three files of SetUp: the template, the settings asset and the scene. The count guards
    // against a pass that comes from having looked at nothing.
    EXPECT_EQ(checker.filesChecked(), 3);
}

TEST_F(ContentCheckTest, EachKindOfBrokenFileIsReportedWithFilePathAndReason) {
    struct Case {
        const char* name;
        const char* file;
        const char* text;
        const char* kind;
        const char* path;
    };
    // Each file is written beside the valid three and must add exactly one problem. Nothing refers
    // to Prefabs/Effects/Bad.json, so it is found by looking through the directory and not by
    // following a reference. The state without a name also points to a clip that is not there, and
    // still one problem is expected.
    const Case cases[] = {
        {"missing template", "scenes/bad.json",
         R"({"objects": [{"components": [{"type": "Spawner", "fields": {"prefab": "templates/Nope"}}]}]})",
         "missing resource", "/objects/0/components/0/fields/prefab"},
        {"unknown field", "Settings/Bad.json", R"({"type": "Tuning", "fields": {"sped": 2}})", "unknown field",
         "/fields"},
        {"bad object path", "scenes/bad.json",
         R"({"objects": [{"name": "A", "components": [{"type": "Spawner", "fields": {"target": "A/Missing"}}]}]})",
         "bad object path", "/objects/0/components/0"},
        {"missing sprite", "templates/Bad.json",
         R"({"components": [{"type": "SpriteRenderer", "fields": {"sprite": "sprites/no_such_sprite"}}]})",
         "missing resource", "/components/0/fields/sprite"},
        {"malformed JSON", "templates/Bad.json", R"({"name": "X", )", "malformed JSON", ""},
        {"unknown type", "Settings/Bad.json", R"({"type": "Nope", "fields": {}})", "unknown type", "/type"},
        {"unknown component", "templates/Bad.json", R"({"components": [{"type": "Nope"}]})", "unknown type",
         "/components/0/type"},
        {"effect loaded by path with a missing sprite", "Prefabs/Effects/Bad.json",
         R"({"components": [{"type": "SpriteRenderer", "fields": {"sprite": "sprites/no_such_sprite"}}]})",
         "missing resource", "/components/0/fields/sprite"},
        {"animation of no animation type", "Animations/Bad.json", R"({"type": "Timeline"})", "bad value", "/type"},
        {"animator controller with a state of no name", "Animations/Bad.json",
         R"({"type": "AnimatorController", "states": [{"clip": "Animations/none"}]})", "bad value", "/states/0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.file, c.text);
        auto problems = Check();
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].kind, c.kind) << problems[0].error.ToString();
        // The file name alone is searched for, as the reported path has the temporary directory in
        // front.
        EXPECT_NE(problems[0].error.file.find(fs::path(c.file).filename().string()), std::string::npos);
        // With position 0, rfind matches at the very start or not at all, so this asks whether the
        // reported path begins with the expected one. "/fields" would accept "/fields/sped", and
        // an empty path accepts anything.
        EXPECT_EQ(problems[0].error.path.rfind(c.path, 0), 0u) << problems[0].error.ToString();
        EXPECT_FALSE(problems[0].error.reason.empty());
        // The cases use several directories, so a file left behind would not always be overwritten
        // by the next one and would add a second problem to it.
        fs::remove(root / c.file);
    }
}

TEST_F(ContentCheckTest, LevelsAreCheckedAsTheGameBuildsThemFromTheSharedScene) {
    // The shared scene lacks the pool, the player controller and the camera follower, so every
    // level built on it is missing them.
    Write("scenes/level.json", R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "SoundBase"}],
            "children": [{"name": "Background", "components": [{"type": "SpriteRenderer"}]}]},
        {"name": "EventsListener", "components": [{"type": "EventsListener"}]},
        {"name": "Level", "layer": "Border", "components": [{"type": "SpriteShapeController"},
            {"type": "EdgeCollider2D"}, {"type": "LevelSettings"}]},
        {"name": "Items"},
        {"name": "LevelManager", "components": [{"type": "LevelManager"}]}
    ]})");
    fs::create_directories(root / "Levels" / "layouts");
    testing_support::WriteLevelFlowSounds(root);
    // level1 has a layout below and is therefore built on the shared scene. level2 has none, so
    // just its values are checked: its second star score, 50, is lower than the first, 100, which
    // gives the path /fields/Stars/1.
    Write("Levels/level1.json", R"({"type": "LevelScriptable", "fields": {}})");
    Write("Levels/level2.json", R"({"type": "LevelScriptable", "fields": {"Stars": [100, 50, 300]}})");
    Write("Levels/layouts/level1.json",
          R"({"type": "LevelLayout", "fields": {"outline": [[-2, 0], [2, 0], [2, 3], [-2, 3]]}})");
    tools::ContentChecker checker({root.string()});
    tools::AddGameContentRules(checker);
    std::vector<std::string> found;
    for (const auto& p : checker.Run()) found.push_back(p.kind + " " + p.error.ToString());
    // The order in which the rules run does not matter to the test. Sorted, the bad level comes
    // first and the three parts the scene lacks follow by name, which is what the indexes below
    // rely on.
    std::sort(found.begin(), found.end());
    // One problem for the stars of level2 and three for level1. A problem for the scene on its
    // own, or for level2 as a built scene, would raise the count.
    ASSERT_EQ(found.size(), 4u) << testing::PrintToString(found);
    EXPECT_NE(found[0].find("bad level"), std::string::npos);
    EXPECT_NE(found[0].find("level2.json"), std::string::npos);
    EXPECT_NE(found[0].find("/fields/Stars/1"), std::string::npos);
    // The level, not the shared scene on its own: it names the level and only it is reported.
    for (size_t i = 1; i < found.size(); ++i) {
        EXPECT_NE(found[i].find("creation order scene level1"), std::string::npos) << found[i];
    }
    EXPECT_NE(found[1].find("Camera2DFollow"), std::string::npos);
    EXPECT_NE(found[2].find("InitScript"), std::string::npos);
    EXPECT_NE(found[3].find("ObjectPooler"), std::string::npos);
}

TEST_F(ContentCheckTest, AMapWithoutTheSoundPlayerOnItsCameraIsReportedNamingTheSceneFile) {
    // The camera has no SoundBase, unlike the one in the level scene above. The EventsListener is
    // present, so that its absence does not become a second problem.
    Write("scenes/map.json", R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera"},
        {"name": "EventsListener", "components": [{"type": "EventsListener"}]}
    ]})");
    tools::ContentChecker checker({root.string()});
    tools::AddGameContentRules(checker);
    const auto problems = checker.Run();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].kind, "missing component");
    EXPECT_NE(problems[0].error.file.find("map.json"), std::string::npos) << problems[0].error.ToString();
    // The path of this problem is the name of the scene object, not a place in the JSON as for a
    // broken field.
    EXPECT_EQ(problems[0].error.path, "Main Camera");
    EXPECT_NE(problems[0].error.reason.find("SoundBase"), std::string::npos) << problems[0].error.ToString();
}

TEST_F(ContentCheckTest, EachBrokenRuleOfALevelIsReportedOnceAsTheGameWouldRefuseIt) {
    testing_support::WriteLevelContent(root);
    for (const testing_support::BadLevel& c : testing_support::BadLevels()) {
        SCOPED_TRACE(c.name);
        // Writes the asset and layout of level 1 again for each case, which replaces those of the
        // case before, so nothing has to be removed in this loop.
        testing_support::WriteLevelFiles(root, 1, c.asset, c.layout);
        tools::ContentChecker checker({root.string()});
        tools::AddGameContentRules(checker);
        const auto problems = checker.Run();
        ASSERT_EQ(problems.size(), 1u) << "the level's own check and the refused build are one problem: "
                                       << problems.back().error.ToString();
        const engine::Error& e = problems[0].error;
        EXPECT_TRUE(e.file.ends_with(c.file)) << e.ToString();
        // The reported path may go deeper than the expected one, since just its beginning is
        // compared; the file above is compared by its end for the opposite reason.
        EXPECT_EQ(e.path.rfind(c.path, 0), 0u) << e.ToString();
        EXPECT_NE(e.reason.find(c.reason), std::string::npos) << e.ToString();
    }
}

TEST_F(ContentCheckTest, StripedItemsNeedArrowsThatKeepTheirDirectionAndTheirHitsEffectsMustGoBackByThemselves) {
    // Three children to choose from: Row and Column carry a StripedArrow and Plain does not. The
    // text ends with the brace that closes the whole template, so it has to come last in
    // striped().
    const std::string arrows = R"("children": [{"name": "Row", "components": [{"type": "StripedArrow"}]},
        {"name": "Column", "components": [{"type": "StripedArrow", "fields": {"angle": 90}}]},
        {"name": "Plain"}]})";
    const auto striped = [&](const std::string& list) {
        return R"({"name": "Striped", "components": [{"type": "Striped", "fields": {"Arrows": )" + list + "}}], " +
               arrows;
    };
    // The template under test goes second, after a harmless Gem, so the expected path has index 1
    // and shows that the problem names the right entry and not simply the first.
    const auto pool = [](const std::string& tmpl) {
        return R"({"type": "PoolerScriptable", "fields": {"itemsToPool": [{"objectToPool": "templates/Gem"},
            {"objectToPool": ")" + tmpl + R"("}]}})";
    };
    // Left without its closing brace: the loop adds either an AutoDestructor or just the brace.
    const std::string beam = R"({"name": "Beam", "tag": "striped_effect")";
    // Left open within the list of components, so that the loop can add the AutoDestructor. Two
    // swings of 1.5 seconds take 3 seconds: hiding after 2 is too soon, and after exactly 3 is
    // accepted.
    const std::string wave = R"({"name": "Wave", "tag": "explosion_wave", "components": [
        {"type": "ExplosionWaveEffect", "fields": {"duration": 1.5}})";
    struct Case {
        const char* name;
        std::string file;
        std::string text;
        std::string path;    // "" for no problem
        std::string reason;
    };
    // Cases with an empty path are the good counterparts: they show that a rule does not refuse
    // content that meets it. Some pairs have the same file and text and differ just in the beam or
    // wave that the loop writes.
    const Case cases[] = {
        {"a row and a column arrow", "templates/Striped.json", striped(R"(["Row", "Column"])"), "", ""},
        {"a single arrow", "templates/Striped.json", striped(R"(["Row"])"), "Striped", "at least 2"},
        {"an arrow that turns with the item", "templates/Striped.json", striped(R"(["Row", "Plain"])"), "Striped",
         "no StripedArrow"},
        {"beams that hide themselves", "Settings/PoolSettings.json", pool("templates/Beam"), "", ""},
        {"beams left on the field", "Settings/PoolSettings.json", pool("templates/Beam"),
         "/fields/itemsToPool/1/objectToPool", "AutoDestructor"},
        {"a wave that hides before its swings end", "Settings/PoolSettings.json", pool("templates/Wave"),
         "/fields/itemsToPool/1/objectToPool", "two swings"},
        {"a wave that waits for its swings", "Settings/PoolSettings.json", pool("templates/Wave"), "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        // The name of the case decides what is written into Beam.json here and into Wave.json
        // below, so renaming one of those cases changes what it tests unless the comparison is
        // changed too.
        const bool beamHides = name == "beams that hide themselves";
        Write("templates/Beam.json",
              beam + (beamHides ? R"(, "components": [{"type": "AutoDestructor", "fields": {"SecondsToDestroy": 0.5}}]})"
                                : "}"));
        Write("templates/Wave.json",
              wave + R"(, {"type": "AutoDestructor", "fields": {"SecondsToDestroy": )" +
                  (name == "a wave that waits for its swings" ? "3" : "2") + "}}]}");
        Write(c.file, c.text);
        tools::ContentChecker checker({root.string()});
        tools::AddGameContentRules(checker);
        std::vector<tools::ContentProblem> found;
        // This small tree may break other rules of the game as well, so problems of other kinds
        // are left out of the count.
        for (const auto& p : checker.Run())
            if (p.kind == "striped") found.push_back(p);
        // Removed before the checks, since the loop may go on early from them. A broken
        // Striped.json left in place would otherwise be reported again in the pool cases.
        fs::remove(root / c.file);
        if (c.path.empty()) {
            EXPECT_TRUE(found.empty()) << found.front().error.ToString();
            continue;
        }
        ASSERT_EQ(found.size(), 1u);
        EXPECT_NE(found[0].error.file.find(fs::path(c.file).filename().string()), std::string::npos);
        // The whole path is compared here. A problem in a template gives the object's name,
        // "Striped", while one in the pool gives the place of the entry in the JSON.
        EXPECT_EQ(found[0].error.path, c.path) << found[0].error.ToString();
        EXPECT_NE(found[0].error.reason.find(c.reason), std::string::npos) << found[0].error.ToString();
    }
}

TEST_F(ContentCheckTest, ALevelIsCheckedForEveryFaultAndALevelAssetWithoutALayoutForItsValues) {
    testing_support::WriteLevelContent(root);
    // Four faults in one level, two in the asset and two on the same item of the layout. All four
    // must be reported, so the check may not stop at the first.
    testing_support::WriteLevelFiles(root, 1, R"({"Moves": 0, "ColorLimit": 9})",
                                     testing_support::WithItem(R"({"kind": "Item", "color": 5, "position": [40, 1]})"));
    // No layout is written for level 2, so it cannot be built as a scene, but its values have to
    // be checked all the same.
    Write("Levels/level2.json", R"({"type": "LevelScriptable", "fields": {"ColorLimit": -1}})");
    tools::ContentChecker checker({root.string()});
    tools::AddGameContentRules(checker);
    std::vector<std::string> found;
    // Keeps the kind, the bare file name and the path. The reason is left out, and so is the
    // directory, which belongs to the temporary root.
    for (const auto& p : checker.Run()) found.push_back(p.kind + " " + fs::path(p.error.file).filename().string() + " " + p.error.path);
    std::sort(found.begin(), found.end());
    // The whole sorted list is compared, so a fault reported twice or a further problem of any
    // kind fails the test as surely as one that is not found.
    EXPECT_EQ(found, (std::vector<std::string>{"bad level level1.json /fields/ColorLimit",
                                               "bad level level1.json /fields/Moves",
                                               "bad level level1.json /fields/items/0/color",
                                               "bad level level1.json /fields/items/0/position",
                                               "bad level level2.json /fields/ColorLimit"}));
}

TEST_F(ContentCheckTest, ALevelWhoseWallsLeaveTheViewTheCameraGivesItIsAFramingProblem) {
    testing_support::WriteLevelContent(root);
    // A backdrop 8 units wide: the view is 8 by 14.2, and a level that fits is centred.
    Write("sprites/dot1.json", R"({"pivot": [0.5, 0.5], "pixelsPerUnit": 0.25})");
    // Has the camera with its follower and the level's walls, but no pool or level manager.
    // Problems that other rules may raise about that are dropped by the filter on "framing" below.
    Write("scenes/level.json", R"({"objects": [
        {"name": "Main Camera", "components": [{"type": "Camera"}, {"type": "Camera2DFollow"}],
         "children": [{"name": "Background", "components": [{"type": "SpriteRenderer"}]}]},
        {"name": "Level", "layer": "Border", "components": [{"type": "SpriteShapeController"},
            {"type": "EdgeCollider2D"}, {"type": "LevelSettings"}]},
        {"name": "Items"}
    ]})");
    // Ends with the brace that closes the layout, so it must be the last piece added to the
    // outlines below.
    const std::string backdrop = R"(, "background": "sprites/dot1"})";
    // A centred view 8 units wide reaches from -4 to 4. Walls at 3.4 leave 0.6 units on each side
    // and pass.
    testing_support::WriteLevelFiles(root, 1, testing_support::kGoodAsset,
                                     R"({"outline": [[-3.4, 0], [3.4, 0], [3.4, 6], [-3.4, 6]])" + backdrop);
    // Walls at 3.7 leave 0.3 units. The bare outline is still inside the view, yet the level must
    // be reported, so the rule asks for more room than the outline itself takes.
    testing_support::WriteLevelFiles(root, 2, testing_support::kGoodAsset,
                                     R"({"outline": [[-3.7, 0], [3.7, 0], [3.7, 6], [-3.7, 6]])" + backdrop);
    tools::ContentChecker checker({root.string()});
    tools::AddGameContentRules(checker);
    std::vector<std::string> framing;
    for (const auto& p : checker.Run())
        if (p.kind == "framing") framing.push_back(p.error.ToString());
    ASSERT_EQ(framing.size(), 1u) << testing::PrintToString(framing);
    EXPECT_NE(framing[0].find("scene level2"), std::string::npos) << framing[0];
    // Both side walls of level 2 stand equally far out, but the level gives one problem, which
    // names the first corner of its outline.
    EXPECT_NE(framing[0].find("(-3.7, 0)"), std::string::npos) << framing[0];
}

}  // namespace
