/*
 * These tests load a scene as JSON, edit it in memory and then build it into live objects. A
 * fixture writes a small base scene and a template into a temporary folder and points Resources at
 * it. Tests get a fresh description from Base, look up component fields or add children by path,
 * and call Build once the edits are finished. Lookup failures are expected to leave the JSON
 * untouched, and a failed build to leave no objects in the runtime.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/behaviour.h"
#include "engine/core/runtime.h"
#include "engine/serial/object_template.h"
#include "engine/serial/reflect.h"
#include "engine/serial/resources.h"
#include "engine/serial/scene_description.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace description_test {
// A component with one plain field and one object reference. sawWatchedInAwake is left out of the
// REFLECT line because Awake sets it, recording whether the reference was already resolved at that
// moment.
struct Wall : engine::Behaviour {
    std::vector<float> heights;
    engine::Ref<engine::GameObject> watched;
    bool sawWatchedInAwake = false;
    void Awake() override { sawWatchedInAwake = static_cast<bool>(watched); }
};
}  // namespace description_test

REFLECT(description_test::Wall, heights, watched)

using namespace engine;
using description_test::Wall;

namespace {

class SceneDescriptionTest : public testing_support::EngineTest {
protected:
    testing_support::TempDir root{"description"};

    void SetUp() override {
        EngineTest::SetUp();
        // The result is dropped; the call is made for its effect, before any scene refers to the
        // component by the name "Wall".
        ComponentTypeOf<Wall>();
        std::filesystem::create_directories(root / "scenes");
        std::filesystem::create_directories(root / "templates");
        Resources::SetRoots({root.string()});
        InstallContentLoaders();
        Write("templates/Box.json", R"({"name": "Box", "children": [{"name": "Lid"}]})");
        // Each object covers a different case: Backdrop is nested and its Wall has no fields,
        // Level has fields but no children, Box comes from a template, and Items has no
        // components. The tests rely on these gaps, so filling one in changes what they check.
        Write("scenes/base.json", R"({"objects": [
            {"name": "Camera", "children": [{"name": "Backdrop", "components": [{"type": "Wall"}]}]},
            {"name": "Level", "components": [{"type": "Wall", "fields": {"heights": [1]}}]},
            {"template": "templates/Box", "name": "Box"},
            {"name": "Items"}
        ]})");
    }
    // The engine goes down first, while the resource roots still point at the test folder; the
    // roots are then emptied so that later tests do not search it.
    void TearDown() override {
        EngineTest::TearDown();
        Resources::SetRoots({});
    }
    void Write(const std::string& relative, const std::string& text) { root.Write(relative, text); }
    // Uses EXPECT because the fatal ASSERT macros need a function that returns void. The value is
    // moved out, so the caller owns its own description and can edit it freely.
    SceneDescription Base() {
        auto scene = SceneDescription::Load("base");
        EXPECT_TRUE(scene.ok()) << scene.error().ToString();
        return std::move(scene).value();
    }
};

TEST_F(SceneDescriptionTest, EditedFieldsAndAddedObjectsAreBuiltInOneLoadWithReferencesAcrossThem) {
    SceneDescription scene = Base();
    // The result holds a pointer into the description's own JSON, so writing through it edits the
    // scene directly and no step is needed to store the fields back.
    auto fields = scene.ComponentFields("Level", "Wall");
    ASSERT_TRUE(fields.ok()) << fields.error().ToString();
    (*fields.value())["heights"] = {2, 3};
    // An existing object may point at one that is only added by the edit.
    (*fields.value())["watched"] = "Items/Added";
    ASSERT_TRUE(scene.AddChild("Items", {{"name", "Added"}}).ok());
    auto backdrop = scene.ComponentFields("Camera/Backdrop", "Wall");
    ASSERT_TRUE(backdrop.ok()) << backdrop.error().ToString();
    EXPECT_TRUE(backdrop.value()->is_object()) << "a component without fields gets an empty set to edit";

    ASSERT_TRUE(scene.Build().ok());
    GameObject* level = Runtime::Get().Find("Level");
    ASSERT_NE(level, nullptr);
    auto* wall = level->GetComponent<Wall>();
    // Assigning the key replaces the list from the file: the result is 2 and 3, with the original
    // 1 gone.
    EXPECT_EQ(wall->heights, (std::vector<float>{2, 3}));
    ASSERT_TRUE(wall->watched);
    EXPECT_EQ(wall->watched->name(), "Added");
    EXPECT_TRUE(wall->sawWatchedInAwake) << "added objects exist before any Awake of the scene";
    EXPECT_NE(Runtime::Get().Find("Box/Lid"), nullptr) << "template instances still build";
}

TEST_F(SceneDescriptionTest, PathsThatNameNothingAreErrorsAndChangeNothing) {
    struct Case {
        std::string path;
        std::string type;
        std::string reason;
    };
    const Case cases[] = {
        {"Nope", "Wall", "no object at this path"},
        {"Camera/Nope", "Wall", "no object at this path"},
        {"Level/Child", "Wall", "no object at this path"},  // Level has no children at all
        {"Box/Lid", "Wall", "template instance"},
        {"Items", "Wall", "has no Wall component"},
        {"", "Wall", "empty object path"},
    };
    // Loads the scene anew for each case, so a change made by one failed lookup cannot affect the
    // next. Box/Lid fails here although it exists after a build, because the description holds
    // just the template reference and not its children.
    for (const Case& c : cases) {
        SceneDescription scene = Base();
        // Non-const operator[] on a JSON object inserts a missing key. Comparing with this
        // snapshot catches a lookup that creates entries while it searches.
        const nlohmann::json before = scene.json();
        auto fields = scene.ComponentFields(c.path, c.type);
        ASSERT_FALSE(fields.ok()) << c.path;
        EXPECT_NE(fields.error().reason.find(c.reason), std::string::npos) << c.path << ": " << fields.error().reason;
        EXPECT_EQ(fields.error().path, c.path);
        EXPECT_EQ(scene.json(), before) << c.path << ": a failed lookup must not add keys to the description";
    }
}

TEST_F(SceneDescriptionTest, ErrorsWhileBuildingNameTheSourceTheEditsCameFrom) {
    SceneDescription scene = Base();
    scene.SetSource("base.json + level.json");
    // Adding the child succeeds although no component type is called Nope: component types are
    // checked in Build, not during editing.
    ASSERT_TRUE(scene.AddChild("Items", {{"name", "Bad"}, {"components", {{{"type", "Nope"}}}}}).ok());
    Status built = scene.Build();
    ASSERT_FALSE(built.ok());
    EXPECT_EQ(built.error().file, "base.json + level.json");
    // Level comes before Items in the scene and is valid itself, yet it must be absent too: one
    // bad component fails the whole build.
    EXPECT_EQ(Runtime::Get().Find("Level"), nullptr) << "a failed build leaves nothing behind";
}

// Covers two ways to fail: no file of that name, and a file that parses as JSON but has no
// "objects" list.
TEST_F(SceneDescriptionTest, AMissingOrMalformedSceneIsAnError) {
    EXPECT_FALSE(SceneDescription::Load("absent").ok());
    Write("scenes/flat.json", R"({"things": []})");
    EXPECT_FALSE(SceneDescription::Load("flat").ok());
}

}  // namespace
