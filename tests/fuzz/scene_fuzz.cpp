// Scene files come from disk and may be anything: building one must fail cleanly, never crash,
// and leave no half-built objects behind.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/serial/object_template.h"
#include "engine/serial/reflect.h"
#include "engine/serial/resources.h"
#include "tests/support/temp_dir.h"

namespace scene_fuzz {
enum class Mode { Slow, Fast = 5 };
struct Part {
    int count = 0;
    std::string label;
};
struct Probe : engine::Behaviour {
    float speed = 1;
    Mode mode = Mode::Slow;
    std::vector<Part> parts;
    engine::Ref<engine::GameObject> other;
};
}  // namespace scene_fuzz

REFLECT_ENUM(scene_fuzz::Mode, Slow, Fast)
REFLECT(scene_fuzz::Part, count, label)
REFLECT(scene_fuzz::Probe, speed, mode, parts, other)

namespace {

// The scratch folder is removed when the process ends, so repeated runs leave nothing in the temp directory.
const std::filesystem::path& Folder() {
    static const testing_support::TempDir folder("scene-fuzz");
    static const bool ready = [] {
        folder.Write("templates/T.json", R"({"name": "T", "components": [{"type": "Probe"}]})");
        engine::Log::SetStderrEnabled(false);
        engine::ComponentTypeOf<scene_fuzz::Probe>();
        engine::Resources::SetRoots({folder.string()});
        engine::InstallContentLoaders();
        return true;
    }();
    (void)ready;
    return folder.path();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto file = Folder() / "scene.json";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    auto& runtime = engine::Runtime::Get();
    size_t before = runtime.objects().size();
    engine::Status status = engine::LoadSceneFile(file.string());
    runtime.Frame(0.0f);
    if (!status.ok() && runtime.objects().size() > before) {
        std::fprintf(stderr, "a failed scene load left objects behind\n");
        std::abort();
    }
    runtime.Reset();
    return 0;
}
