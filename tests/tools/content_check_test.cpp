#include <gtest/gtest.h>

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

namespace check_test {
struct Spawner : engine::Behaviour {
    std::shared_ptr<engine::ObjectTemplate> prefab;
    engine::Ref<engine::GameObject> target;
    int count = 1;
};
struct Tuning {
    float speed = 1;
    std::shared_ptr<engine::ObjectTemplate> effect;
};
}  // namespace check_test

REFLECT(check_test::Spawner, prefab, target, count)
REFLECT(check_test::Tuning, speed, effect)

namespace {

namespace fs = std::filesystem;

class ContentCheckTest : public ::testing::Test {
protected:
    fs::path root;
    void SetUp() override {
        engine::ComponentTypeOf<check_test::Spawner>();
        app::RegisterAllTypes();
        engine::Log::SetStderrEnabled(false);
        root = fs::temp_directory_path() / ("chainfall-check-" + std::to_string(::getpid()));
        fs::create_directories(root / "scenes");
        fs::create_directories(root / "templates");
        fs::create_directories(root / "Settings");
        Write("templates/Gem.json", R"({"name": "Gem"})");
        Write("Settings/Tuning.json", R"({"type": "Tuning", "fields": {"speed": 2, "effect": "templates/Gem"}})");
        Write("scenes/good.json", R"({"objects": [{"name": "A", "children": [{"name": "B"}],
            "components": [{"type": "Spawner", "fields": {"prefab": "templates/Gem", "target": "A/B"}}]}]})");
    }
    void TearDown() override {
        engine::Log::SetStderrEnabled(true);
        fs::remove_all(root);
        engine::Runtime::Get().Reset();
    }
    void Write(const std::string& relative, const std::string& text) { std::ofstream(root / relative) << text; }
    std::vector<tools::ContentProblem> Check() { return tools::ContentChecker({root.string()}).Run(); }
};

TEST_F(ContentCheckTest, GoodContentPasses) {
    tools::ContentChecker checker({root.string()});
    auto problems = checker.Run();
    for (const auto& p : problems) ADD_FAILURE() << p.error.ToString();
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.file, c.text);
        auto problems = Check();
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].kind, c.kind) << problems[0].error.ToString();
        EXPECT_NE(problems[0].error.file.find(fs::path(c.file).filename().string()), std::string::npos);
        EXPECT_EQ(problems[0].error.path.rfind(c.path, 0), 0u) << problems[0].error.ToString();
        EXPECT_FALSE(problems[0].error.reason.empty());
        fs::remove(root / c.file);
    }
}

}  // namespace
