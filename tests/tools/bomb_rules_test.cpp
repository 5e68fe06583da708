/*
 * Checks the rules that AddBombContentRules adds to a ContentChecker, using a handful of JSON
 * files written to a temporary directory. SetUp writes a set that breaks no rule; one test expects
 * no problem from it, and the other spoils one file at a time and expects exactly one. Types are
 * registered before any check, because the JSON refers to components by type name. Log output and
 * the runtime are shared by the whole process, so TearDown puts them back.
 */
#include "tools/content_check/bomb_rules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/all_types.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "tools/content_check/content_check.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Multicolor stands before Item on purpose: a rule wants it ahead of the other hit behaviours.
// RandomColorOnAwake is false because an item that draws a colour when handed out is refused.
constexpr const char* kMulticolor = R"({"name": "Multicolor", "components": [
    {"type": "Multicolor", "fields": {"LightningTemplate": "templates/Lightning"}}, {"type": "Item"},
    {"type": "IColorableComponent", "fields": {"color": -1, "RandomColorOnAwake": false}},
    {"type": "IPoolableComponent"}]})";
// Ten points and the Additive blend mode are both demanded by the rules, and a case below breaks
// each of them alone.
constexpr const char* kLightning = R"({"name": "Lightning", "components": [
    {"type": "LineRenderer", "fields": {"blendMode": "Additive",
        "positions": [[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0]]}},
    {"type": "Lightning"}]})";
// The event functions have to be methods of ColorMix, the component that sits beside the Animator
// in templates/BoostColorMix.json.
constexpr const char* kController = R"({"type": "AnimatorController", "states": [{"name": "ColorMix",
    "clip": {"type": "AnimationClip", "length": 1.2, "events": [{"time": 0.2, "function": "StartAction"},
        {"time": 0.6, "function": "Explosion"}, {"time": 1.2, "function": "OnFinish"}]}}]})";

// The multicolour item, its bolt and the colour-mix boost as small content of the test's own.
class BombRulesTest : public ::testing::Test {
protected:
    testing_support::TempDir root{"bomb-rules"};
    // Also called by hand between the cases of a loop to restore the files, so everything in it
    // must bear being repeated.
    void SetUp() override {
        app::RegisterAllTypes();
        engine::Log::SetStderrEnabled(false);
        Write("templates/Multicolor.json", kMulticolor);
        Write("templates/Lightning.json", kLightning);
        Write("templates/BoostColorMix.json", R"({"name": "BoostColorMix", "components": [
            {"type": "Animator", "fields": {"runtimeAnimatorController": "Animations/ColorMix"}}, {"type": "ColorMix"}]})");
        Write("Animations/ColorMix.json", kController);
        // The colour-mix rules look at these two effects: the ring must carry BombSelection, and
        // the boom has to be there at all.
        Write("Prefabs/Effects/bomb_selection.json", R"({"name": "Ring", "components": [{"type": "BombSelection"}]})");
        Write("Prefabs/Effects/boom.json", R"({"name": "Boom", "components": [{"type": "BombExplosion"}]})");
    }
    void TearDown() override {
        engine::Log::SetStderrEnabled(true);
        engine::Runtime::Get().Reset();
    }
    void Write(const std::string& relative, const std::string& text) { root.Write(relative, text); }
    // Builds a new checker for each call, so the answer reflects the files as they stand now. The
    // rules have to be added before Run().
    std::vector<tools::ContentProblem> Check() {
        tools::ContentChecker checker({root.string()});
        tools::AddBombContentRules(checker);
        return checker.Run();
    }
};

TEST_F(BombRulesTest, WellMadeContentPasses) {
    // Each problem becomes its own failure, so a broken rule shows its kind and reason and not
    // just a wrong count.
    for (const auto& p : Check()) ADD_FAILURE() << p.kind << ": " << p.error.ToString();
}

TEST_F(BombRulesTest, EachBrokenRuleIsReportedOnceWithItsFile) {
    struct Case {
        const char* what;
        const char* file;
        std::string text;  // empty: the file is removed
        const char* kind;
        const char* reported;  // the file the problem names
        const char* reason;
    };
    // Each case replaces or removes one whole file and keeps the rest valid; the bolt that is not
    // additive, for instance, still has its ten points. The file at fault and the file reported
    // can differ: with boom.json gone, the problem names BoostColorMix.json, which needs it.
    const Case cases[] = {
        {"the item's Item takes the hits first", "templates/Multicolor.json",
         R"({"name": "Multicolor", "components": [{"type": "Item"},
            {"type": "Multicolor", "fields": {"LightningTemplate": "templates/Lightning"}},
            {"type": "IColorableComponent", "fields": {"color": -1, "RandomColorOnAwake": false}}]})",
         "multicolour", "Multicolor.json", "before every other hit behaviour"},
        {"the item draws a colour when handed out", "templates/Multicolor.json",
         R"({"name": "Multicolor", "components": [
            {"type": "Multicolor", "fields": {"LightningTemplate": "templates/Lightning"}},
            {"type": "IColorableComponent", "fields": {"color": -1, "RandomColorOnAwake": true}},
            {"type": "IPoolableComponent"}]})",
         "multicolour", "Multicolor.json", "once handed out and set up"},
        {"a bolt of four points", "templates/Lightning.json",
         R"({"name": "Lightning", "components": [{"type": "LineRenderer", "fields": {"blendMode": "Additive",
            "positions": [[0,0,0],[0,0,0],[0,0,0],[0,0,0]]}}, {"type": "Lightning"}]})",
         "lightning", "Lightning.json", "it draws 10"},
        {"a bolt that is not additive", "templates/Lightning.json",
         R"({"name": "Lightning", "components": [{"type": "LineRenderer", "fields": {
            "positions": [[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0],[0,0,0]]}},
            {"type": "Lightning"}]})",
         "lightning", "Lightning.json", "additively"},
        {"an event ColorMix does not have", "Animations/ColorMix.json",
         R"({"type": "AnimatorController", "states": [{"name": "ColorMix",
            "clip": {"type": "AnimationClip", "length": 1.2, "events": [{"time": 1.2, "function": "OnFinished"}]}}]})",
         "colour mix", "ColorMix.json", "\"OnFinished\" is no method of ColorMix"},
        {"no boom to show", "Prefabs/Effects/boom.json", "", "colour mix", "BoostColorMix.json",
         "Prefabs/Effects/boom"},
        {"a selection ring without its marker", "Prefabs/Effects/bomb_selection.json", R"({"name": "Ring"})",
         "colour mix", "bomb_selection.json", "BombSelection"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts back the file that the case before spoiled or removed. Without this the faults
        // would pile up, and the count of one would fail from the second case on.
        SetUp();
        if (c.text.empty())
            fs::remove(root / c.file);
        else
            Write(c.file, c.text);
        const auto problems = Check();
        std::string all;
        for (const auto& p : problems) all += p.kind + ": " + p.error.ToString() + "\n";
        // Stops here unless there is exactly one problem, as the lines below read the first entry.
        // The joined list shows what was reported instead.
        ASSERT_EQ(problems.size(), 1u) << all;
        EXPECT_EQ(problems[0].kind, c.kind) << problems[0].error.ToString();
        // The problem gives a longer path than the bare file name in the case, so just the end is
        // compared.
        EXPECT_TRUE(problems[0].error.file.ends_with(c.reported)) << problems[0].error.ToString();
        EXPECT_NE(problems[0].error.reason.find(c.reason), std::string::npos) << problems[0].error.ToString();
    }
}

}  // namespace
