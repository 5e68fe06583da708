/*
 * Checks how JSON scenes, object templates and settings files become live objects and assets. Each
 * test writes its content into a temporary root that Resources is pointed at, then loads it
 * through the Runtime, SceneManager or Resources and looks at the objects that result. The small
 * behaviours at the top record what happened to them, such as the order of their callbacks or the
 * methods called on them. References in the content are paths, and they may name objects listed
 * later, so the tests check them after loading has finished.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/behaviour.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/event_list.h"
#include "engine/serial/event_list_codec.h"
#include "engine/serial/object_template.h"
#include "engine/serial/reflect.h"
#include "engine/serial/resources.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace loader_test {

// Its REFLECT line lists speed, label and target, so those are the members that scene JSON can
// set; foundLater is written by Awake alone.
struct Mover : engine::Behaviour {
    float speed = 1.0f;
    std::string label;
    engine::Ref<engine::GameObject> target;
    std::vector<std::string>* seen = nullptr;
    bool foundLater = false;
    void Awake() override {
        // Objects later in the scene already exist when an Awake runs.
        foundLater = engine::Runtime::Get().Find("Last") != nullptr;
    }
};

// Holds a reference to a component, not to an object. The JSON still gives an object path, and the
// Mover on that object is what gets assigned.
struct Counter : engine::Behaviour {
    int count = 0;
    engine::Ref<Mover> mover;
};

// Records the order of Awake and Update across a scene load.
inline std::vector<std::string>& Order() {
    // A single list shared by all tests in the process, so the fixture clears it before each one.
    static std::vector<std::string> order;
    return order;
}
// The negative order puts it ahead of Late, which sets no order of its own.
struct Early : engine::Behaviour {
    static constexpr int kExecutionOrder = -50;
    void Awake() override { Order().push_back("Early.Awake"); }
    void Update() override { Order().push_back("Early.Update"); }
};
struct Late : engine::Behaviour {
    void Awake() override { Order().push_back("Late.Awake"); }
    void Update() override { Order().push_back("Late.Update"); }
};

struct Button : engine::Behaviour {
    engine::EventList<> onClick;
};
// Has no REFLECT line, as no field is set from JSON. Its methods are reached by name through
// MethodRegistry, and calls keeps their order and arguments.
struct Menu : engine::Behaviour {
    std::vector<std::string> calls;
    void Open() { calls.push_back("Open"); }
    void Show(int n) { calls.push_back("Show " + std::to_string(n)); }
};

// A plain struct and not a Behaviour: it is loaded as a shared asset through Resources and is
// never attached to an object.
struct GameSettings {
    int lives = 5;
    float speed = 1.5f;
    std::string title;
};

}  // namespace loader_test

REFLECT(loader_test::Mover, speed, label, target)
REFLECT(loader_test::Counter, count, mover)
REFLECT(loader_test::GameSettings, lives, speed, title)
REFLECT(loader_test::Button, onClick)

using namespace engine;
using loader_test::Counter;
using loader_test::Mover;

namespace {

class SceneLoaderTest : public testing_support::EngineTest {
protected:
    testing_support::TempDir root{"loader"};

    void SetUp() override {
        EngineTest::SetUp();
        // The scenes below name these types as strings, and the results of these calls are not
        // used. Button and Menu get the same call in the one test that needs them.
        ComponentTypeOf<Mover>();
        ComponentTypeOf<Counter>();
        ComponentTypeOf<loader_test::Early>();
        ComponentTypeOf<loader_test::Late>();
        loader_test::Order().clear();
        std::filesystem::create_directories(root / "scenes");
        std::filesystem::create_directories(root / "templates");
        std::filesystem::create_directories(root / "Settings");
        // The roots are static state that outlives the fixture, so TearDown sets them back to
        // none.
        Resources::SetRoots({root.string()});
        InstallContentLoaders();
    }
    void TearDown() override {
        EngineTest::TearDown();
        Resources::SetRoots({});
    }
    void Write(const std::string& relative, const std::string& text) { root.Write(relative, text); }
    int LiveObjects() const { return static_cast<int>(Runtime::Get().objects().size()); }
};

// Player comes first but points at an object under UI, which is listed after it. The path can only
// be resolved once the whole tree has been built, and it must also find an object that is
// inactive.
TEST_F(SceneLoaderTest, BuildsTheWholeSceneThenWakesItAndResolvesPaths) {
    Write("scenes/test.json", R"({"objects": [
        {"name": "Player", "position": [1, 2],
         "components": [{"type": "Mover", "fields": {"speed": 3, "label": "p", "target": "UI/Canvas/Hidden"}}]},
        {"name": "UI", "children": [{"name": "Canvas", "children": [{"name": "Hidden", "active": false}]}]},
        {"name": "Last", "components": [{"type": "Counter", "fields": {"count": 2, "mover": "Player"}}]}
    ]})");
    // Loads at once, unlike SceneManager::LoadScene, which waits for the end of the frame.
    ASSERT_TRUE(Runtime::Get().LoadSceneNow("test").ok());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "test");
    auto* mover = FindObjectOfType<Mover>();
    ASSERT_NE(mover, nullptr);
    EXPECT_FLOAT_EQ(mover->speed, 3);
    EXPECT_EQ(mover->label, "p");
    // Set during Awake, so this proves that "Last", the final object in the file, had been created
    // before the first Mover woke.
    EXPECT_TRUE(mover->foundLater);
    EXPECT_FLOAT_EQ(mover->transform()->position().y, 2);
    ASSERT_TRUE(mover->target);
    EXPECT_EQ(mover->target->name(), "Hidden");
    EXPECT_FALSE(mover->target->activeInHierarchy());
    auto* counter = FindObjectOfType<Counter>();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->mover.get(), mover);
}

TEST_F(SceneLoaderTest, ContentErrorsNameFilePathAndReasonAndLeaveNothingBehind) {
    struct Case {
        std::string text;
        std::string path;
        std::string reason;
    };
    // An empty path or reason means that part is not checked for the case. The first entry has a
    // valid object and a valid Mover ahead of the unknown type, so there is something to clean up
    // when the load fails.
    const Case cases[] = {
        {R"({"objects": [{"name": "A"}, {"components": [{"type": "Mover"}, {"type": "Nope"}]}]})",
         "/objects/1/components/1/type", "unknown component type 'Nope'"},
        {R"({"objects": [{"components": [{"type": "Mover", "fields": {"speeed": 1}}]}]})",
         "/objects/0/components/0/fields", "speeed"},
        {R"({"objects": [{"components": [{"type": "Mover", "fields": {"speed": "fast"}}]}]})",
         "/objects/0/components/0/fields/speed", ""},
        {R"({"objects": [{"name": "A", "layer": "NoSuchLayer"}]})", "/objects/0/layer", "unknown layer"},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "colour": 1}]}]})", "/objects/0/children/0/colour",
         "unknown key"},
        {R"({"objects": [{"name": "A",)", "", "malformed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The same file is overwritten for each case, so each load has to read it again from disk.
        Write("scenes/bad.json", c.text);
        int before = LiveObjects();
        Status s = Runtime::Get().LoadSceneNow("bad");
        ASSERT_FALSE(s.ok());
        EXPECT_NE(s.error().file.find("bad.json"), std::string::npos);
        if (!c.path.empty()) {
            // Compares just the beginning, since the reported path may go deeper than the one
            // given here, for example down to the field's own name.
            EXPECT_EQ(s.error().path.substr(0, c.path.size()), c.path) << s.error().ToString();
        }
        if (!c.reason.empty()) {
            EXPECT_NE(s.error().ToString().find(c.reason), std::string::npos) << s.error().ToString();
        }
        // Runs a frame before counting, so objects that are removed at the end of a frame are not
        // counted as left behind.
        Runtime::Get().Frame(0);
        EXPECT_LE(LiveObjects(), before);
        EXPECT_EQ(FindObjectOfType<Mover>(), nullptr);
    }
}

// Both instances sit under the same parent and each has a child named "Glow". A lookup by name
// across the scene could give both movers the same one, so each reference has to be resolved
// inside its own instance.
TEST_F(SceneLoaderTest, TemplatesInstantiateWithLocalReferencesAtTheGivenPose) {
    Write("templates/Item.json", R"({"name": "Item", "components": [{"type": "Mover", "fields": {"target": "Glow"}}],
                                     "children": [{"name": "Glow"}]})");
    auto t = Resources::Load<ObjectTemplate>("templates/Item");
    ASSERT_TRUE(t);
    GameObject* parent = GameObject::Create("Pool");
    GameObject* a = Instantiate(*t, {5, 0, 0}, Quaternion::identity(), parent->transform());
    GameObject* b = Instantiate(*t, {-5, 0, 0}, Quaternion::identity(), parent->transform());
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->transform()->parent(), parent->transform());
    EXPECT_FLOAT_EQ(b->transform()->position().x, -5);
    auto* ma = a->GetComponent<Mover>();
    auto* mb = b->GetComponent<Mover>();
    ASSERT_TRUE(ma->target && mb->target);
    EXPECT_EQ(ma->target->transform()->parent(), a->transform());
    EXPECT_EQ(mb->target->transform()->parent(), b->transform());
}

// The file lists Late before Early, so following file order would give the wrong result. Order has
// to hold across different objects too, and both Awake calls come before the first Update.
TEST_F(SceneLoaderTest, ExecutionOrderHoldsAcrossASceneLoadEvenWhenTheSceneListsLaterTypesFirst) {
    Write("scenes/ordered.json", R"({"objects": [
        {"name": "A", "components": [{"type": "Late"}]},
        {"name": "B", "components": [{"type": "Early"}]}]})");
    ASSERT_TRUE(Runtime::Get().LoadSceneNow("ordered").ok());
    // Loading alone runs the Awake calls; one frame is needed for the Update calls.
    Step(1);
    EXPECT_EQ(loader_test::Order(),
              (std::vector<std::string>{"Early.Awake", "Late.Awake", "Early.Update", "Late.Update"}));
}

TEST_F(SceneLoaderTest, LoadSceneWaitsForTheEndOfTheFrameAndKeepsDontDestroyOnLoadObjects) {
    Write("scenes/first.json", R"({"objects": [{"name": "Old"}]})");
    Write("scenes/second.json", R"({"objects": [{"name": "New"}]})");
    ASSERT_TRUE(Runtime::Get().LoadSceneNow("first").ok());
    GameObject* keeper = GameObject::Create("Music");
    DontDestroyOnLoad(keeper);
    // A Ref and not a raw pointer, because it turns false once the object is destroyed and can
    // still be tested after the scene change.
    Ref<GameObject> old(Runtime::Get().Find("Old"));
    ASSERT_TRUE(old);

    // Lives on the object that survives the change, so it can be read afterwards. It is added
    // directly in code, so no scene has to know it by name.
    struct Loader : Behaviour {
        bool sawOldAfterRequest = false;
        void Update() override {
            // Makes the request in a single frame; without this check it would ask for the scene
            // again on each Update.
            if (Time::frameCount() != 2) return;
            SceneManager::LoadScene("second");
            // Looks for the old object right after the request, to show that the current scene
            // stays whole for the rest of the frame.
            sawOldAfterRequest = Runtime::Get().Find("Old") != nullptr;
        }
    };
    auto* loader = keeper->AddComponent<Loader>();
    Step(2);
    EXPECT_TRUE(loader->sawOldAfterRequest);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "second");
    EXPECT_FALSE(old);
    EXPECT_NE(Runtime::Get().Find("New"), nullptr);
    EXPECT_NE(Runtime::Get().Find("Music"), nullptr);
}

TEST_F(SceneLoaderTest, AuthoredEventListsCallComponentMethodsByName) {
    ComponentTypeOf<loader_test::Button>();
    ComponentTypeOf<loader_test::Menu>();
    // Ties the name used in the JSON to a member function. The two methods have different
    // signatures: Open takes nothing, while Show takes an int that comes from "argument" in the
    // file.
    MethodRegistry::Register("Open", &loader_test::Menu::Open);
    MethodRegistry::Register("Show", &loader_test::Menu::Show);
    Write("scenes/ui.json", R"({"objects": [
        {"name": "Play", "components": [{"type": "Button", "fields": {"onClick": [
            {"target": "Menus/Pause", "component": "Menu", "method": "Open"},
            {"target": "Menus/Pause", "component": "Menu", "method": "Show", "argument": 12}]}}]},
        {"name": "Menus", "children": [{"name": "Pause", "components": [{"type": "Menu"}]}]}]})");
    ASSERT_TRUE(Runtime::Get().LoadSceneNow("ui").ok());
    auto* button = FindObjectOfType<loader_test::Button>();
    auto* menu = FindObjectOfType<loader_test::Menu>();
    ASSERT_TRUE(button && menu);
    // Invoke passes no arguments itself. The 12 was stored with the second entry, and the entries
    // run in the order they were written.
    button->onClick.Invoke();
    EXPECT_EQ(menu->calls, (std::vector<std::string>{"Open", "Show 12"}));
}

TEST_F(SceneLoaderTest, ResourcesLoadsTypedAssetsAndRefusesWhatItShouldNot) {
    Write("Settings/Game.json", R"({"type": "GameSettings", "fields": {"lives": 3, "title": "x"}})");
    Write("Settings/Other.json", R"({"type": "Mover", "fields": {}})");
    // The path is relative to the root and has no extension, although the file on disk is
    // Game.json.
    auto settings = Resources::Load<loader_test::GameSettings>("Settings/Game");
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->lives, 3);
    // The file leaves speed out, so the default from the struct stays.
    EXPECT_FLOAT_EQ(settings->speed, 1.5f);
    EXPECT_EQ(Resources::Load<loader_test::GameSettings>("Settings/Game"), settings);  // cached, shared

    LogCapture log;
    // A failed load returns null and does not throw. The next check wants exactly one log line for
    // it, so the log has to be read before the other failing loads run.
    EXPECT_EQ(Resources::Load<loader_test::GameSettings>("Settings/Missing"), nullptr);
    EXPECT_EQ(log.lines().size(), 1u);
    // This file exists and parses, but it declares the type "Mover", which is not the type asked
    // for.
    EXPECT_EQ(Resources::Load<loader_test::GameSettings>("Settings/Other"), nullptr);
    // Paths that climb above the root or start at the top of the file system give null, like any
    // asset that cannot be loaded.
    EXPECT_EQ(Resources::Load<loader_test::GameSettings>("../etc/passwd"), nullptr);
    EXPECT_EQ(Resources::Load<loader_test::GameSettings>("/etc/passwd"), nullptr);
}

}  // namespace
