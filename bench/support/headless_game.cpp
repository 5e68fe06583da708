/*
 * Sets up the engine and the game inside the benchmark's process, without a window, and advances
 * them frame by frame. The constructor registers types and content, installs the systems and
 * audio, and opens the platform. LoadLevel then clears the world and the game's static state,
 * seeds the random generator and opens the scene, which Frame advances by a fixed time. Nearly all
 * this state is process-wide, so two instances alive at once would reset each other's.
 */
#include "bench/support/headless_game.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/all_types.h"
#include "bench/support/bench_levels.h"
#include "engine/anim/animation_resources.h"
#include "engine/audio/audio_resources.h"
#include "engine/audio/audio_system.h"
#include "engine/core/application.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_2d.h"
#include "engine/platform/platform.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_system.h"
#include "engine/serial/object_template.h"
#include "engine/serial/resources.h"
#include "engine/storage/player_prefs.h"
#include "engine/storage/settings_store.h"
#include "engine/systems/standard_systems.h"
#include "game/core/boost_type.h"
#include "game/core/counter.h"
#include "game/core/init_script.h"
#include "game/core/level_manager.h"
#include "game/core/level_scene_loader.h"
#include "game/items/item_physics_manger.h"
#include "game/items/visibility_listener.h"
#include "game/playfield/camera_2d_follow.h"
#include "game/specials/touch_counter.h"

namespace bench_support {

HeadlessGame::HeadlessGame() {
    engine::Runtime::Get().Reset();
    engine::Application::state().headless = true;
    engine::Application::state().playing = true;
    app::RegisterAllTypes();
    // Authored JSON from the source tree, generated art and sound from the build tree, as the
    // game finds them; then the benchmarks' own levels.
    engine::Resources::ClearCache();
    engine::Resources::SetRoots({CHAINFALL_SOURCE_CONTENT_DIR, CHAINFALL_BUILD_CONTENT_DIR, BenchLevelsRoot()});
    engine::InstallContentLoaders();
    game::InstallLevelSceneLoader();
    engine::SceneManager::SetFallbackScene("map");
    engine::RegisterAnimationResources();
    // No data folder: nothing is saved with the frame.
    engine::InstallStandardSystems({.saveSettings = false});
    engine::AudioSystem::Start({.headless = true});
    engine::RegisterAudioResources();

    engine::PlatformOptions options;
    options.headless = true;
    std::string error;
    platform_ = engine::Platform::Create(options, error);
    if (!platform_) {
        // platform_ stays null here, which is what ready() reports; the render backend is not set
        // either.
        std::fprintf(stderr, "cannot open the headless platform: %s\n", error.c_str());
        return;
    }
    platform_->SetClearColor({0.13f, 0.16f, 0.26f, 1.0f});
    engine::RenderSystem::Get().SetBackend(platform_->CreateRenderBackend());
    SetDrawing(false);
}

HeadlessGame::~HeadlessGame() {
    // The world is cleared first, while the backend and platform still exist. The backend came
    // from platform_, so it is detached before the platform is destroyed. The remaining calls undo
    // the process-wide settings made by the constructor and LoadLevel.
    engine::Runtime::Get().Reset();
    engine::RenderSystem::Get().SetBackend(nullptr);
    engine::RenderSystem::Get().SetDrawing(true);
    platform_.reset();
    engine::SceneManager::SetLoader({});
    engine::PlayerPrefs::Use(nullptr);
    engine::Resources::SetRoots({});
    engine::Resources::ClearCache();
}

// The 64-bit seed is folded to 32 bits by XOR of its halves, so the upper half matters too: 7
// stays 7, while 0x100000007 gives 7 ^ 1 = 6. Cutting it to 32 bits would make both 7.
bool HeadlessGame::LoadLevel(int number, unsigned long long seed) {
    // Comes before the static fields are set, so anything the old level's objects change in them
    // while being destroyed is overwritten below.
    engine::Runtime::Get().Reset();
    // A new store for each load, so what one run saved does not reach the next.
    engine::PlayerPrefs::Use(engine::SettingsStore::InMemory());
    // The game's class-wide state as a fresh process has it, so each load is the first.
    game::Camera2DFollow::direction = 1.0f;
    game::ItemPhysicsManger::activeBodies = 0;
    game::ItemPhysicsManger::LowerDinamicTreshold = {};
    game::VisibilityListener::visibleItems = 0;
    game::LevelManager::Score = 0;
    game::LevelManager::passLevelCounter = 0;
    game::TouchCounter::type = 0;
    game::Counter_::totalCount = 0;
    game::InitScript::Lifes = 0;
    game::InitScript::Coins = 0;
    game::SaveBoost::boostType.clear();
    engine::Physics2D::SetAutoSimulation(true);
    // As the headless run folds its seed into the generator's.
    engine::Random::InitState(static_cast<int>(static_cast<uint32_t>(seed ^ (seed >> 32))));
    // The statics and the seed are set by now, so whatever the scene counts or draws at random
    // while loading starts from the same state each time.
    const engine::Status loaded = engine::Runtime::Get().LoadSceneNow("level" + std::to_string(number));
    if (!loaded.ok()) {
        std::fprintf(stderr, "cannot open level %d: %s\n", number, loaded.error().ToString().c_str());
        return false;
    }
    return true;
}

// Keeps two flags in step: drawing_ makes Frame clear and present the screen, the render system's
// own flag governs the drawing between. Turn it on only when ready(), because Frame then uses
// platform_ unchecked.
void HeadlessGame::SetDrawing(bool drawing) {
    drawing_ = drawing;
    engine::RenderSystem::Get().SetDrawing(drawing);
}

void HeadlessGame::Frame() {
    if (drawing_) platform_->Clear();
    engine::Runtime::Get().Frame(kFrameSeconds);
    if (drawing_) platform_->Present();
}

int HeadlessGame::ItemCount() {
    return static_cast<int>(engine::FindObjectsOfType<game::ItemPhysicsManger>().size());
}

// Works on exact bits, so a difference in the last bit of one coordinate, or the same items found
// in another order, changes the digest.
unsigned long long HeadlessGame::PlayDigest() {
    // FNV-1a over the bits of every item's position, in scene order, and the score.
    unsigned long long digest = 1469598103934665603ull;
    // Feeds the low byte first by shifting, whatever the machine's byte order: 0x01020304 goes in
    // as 04, 03, 02, 01. The multiplication is meant to wrap at 64 bits, which unsigned arithmetic
    // defines.
    auto mix = [&](uint32_t bits) {
        for (int i = 0; i < 4; ++i) {
            digest ^= (bits >> (8 * i)) & 0xFFu;
            digest *= 1099511628211ull;
        }
    };
    for (const game::ItemPhysicsManger* item : engine::FindObjectsOfType<game::ItemPhysicsManger>()) {
        const engine::Vector3 p = item->transform()->position();
        for (float v : {p.x, p.y}) {
            uint32_t bits = 0;
            // Copying the bytes is the defined way to read a float's bits; a pointer cast would
            // break the aliasing rules.
            std::memcpy(&bits, &v, sizeof bits);
            mix(bits);
        }
    }
    mix(static_cast<uint32_t>(game::LevelManager::Score));
    return digest;
}

}  // namespace bench_support
