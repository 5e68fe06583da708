/*
 * Runs the real game windowless for the fill benchmark. The constructor sets up the engine's
 * process-wide state, LoadLevel resets it and opens a level, Frame advances that level, and the
 * item count and digest are read from the live scene. Nearly everything lives in those globals,
 * not in the object, so use one GameFill at a time: destroying one takes the scene loader,
 * settings and content roots from any other.
 */
#include "bench/fill_level/game_fill.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/all_types.h"
#include "engine/audio/audio_resources.h"
#include "engine/audio/audio_system.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_2d.h"
#include "engine/serial/object_template.h"
#include "engine/serial/resources.h"
#include "engine/storage/player_prefs.h"
#include "engine/storage/settings_store.h"
#include "engine/systems/standard_systems.h"
#include "game/core/level_manager.h"
#include "game/core/level_scene_loader.h"
#include "game/core/stored_settings.h"
#include "game/items/item_physics_manger.h"
#include "game/items/visibility_listener.h"
#include "game/playfield/camera_2d_follow.h"

namespace fill_bench {
namespace {

constexpr int kSeed = 20240611;

}  // namespace

GameFill::GameFill() {
    engine::Runtime::Get().Reset();
    app::RegisterAllTypes();
    // No data folder to keep settings in: nothing is saved with the frame.
    engine::InstallStandardSystems({.saveSettings = false});
    engine::Application::state().playing = true;
    engine::Application::state().headless = true;
    engine::AudioSystem::Start({.headless = true});
    // Resources cached under earlier roots must not be served once the roots change.
    engine::Resources::ClearCache();
    // Authored JSON from the source tree, generated art and sound from the build tree, as the
    // game finds them.
    engine::Resources::SetRoots({CHAINFALL_SOURCE_CONTENT_DIR, CHAINFALL_BUILD_CONTENT_DIR});
    engine::InstallContentLoaders();
    engine::RegisterAudioResources();
    game::InstallLevelSceneLoader();
}

GameFill::~GameFill() {
    engine::Runtime::Get().Reset();
    engine::SceneManager::SetLoader({});
    // Drops the settings store while its folder still exists, as folder_ is destroyed only after
    // this body ends.
    engine::PlayerPrefs::Use(nullptr);
    engine::Resources::SetRoots({});
    engine::Resources::ClearCache();
}

void GameFill::UseFreshSettings() {
    // The counter rises first, so loads use settings-1, settings-2 and so on, and none reads what
    // an earlier one saved.
    const std::filesystem::path folder = folder_ / ("settings-" + std::to_string(++settingsRound_));
    std::filesystem::create_directories(folder);
    auto store = std::make_unique<engine::SettingsStore>(folder);
    store->SetInt(game::prefs::kLauched, 1);
    store->SetInt(game::prefs::kLifes, 5);
    engine::PlayerPrefs::Use(std::move(store));
}

bool GameFill::LoadLevel(int number) {
    // The old scene goes before the settings and counters are replaced, so its teardown cannot
    // touch the new ones. A failed load therefore leaves the previous level gone too.
    engine::Runtime::Get().Reset();
    UseFreshSettings();
    // The game's process-wide counters as a fresh start has them, so each load is the first.
    game::Camera2DFollow::direction = 1.0f;
    game::ItemPhysicsManger::activeBodies = 0;
    game::VisibilityListener::visibleItems = 0;
    game::LevelManager::Score = 0;
    game::LevelManager::passLevelCounter = 0;
    engine::Physics2D::SetAutoSimulation(true);
    // Seeded right before the load, so draws made while the scene is built repeat as well.
    engine::Random::InitState(kSeed);
    const engine::Status loaded = engine::Runtime::Get().LoadSceneNow("level" + std::to_string(number));
    if (!loaded.ok()) {
        std::fprintf(stderr, "cannot open level %d: %s\n", number, loaded.error().ToString().c_str());
        return false;
    }
    return true;
}

void GameFill::Frame() { engine::Runtime::Get().Frame(kFrameSeconds); }

int GameFill::ItemCount() const {
    return static_cast<int>(engine::FindObjectsOfType<game::ItemPhysicsManger>().size());
}

// Compares exact bits: 0.0 and -0.0 give different digests, and so does another item order. Depth
// is ignored.
unsigned long long GameFill::ItemPositionsDigest() const {
    // FNV-1a over the bits of every item's position, in scene order.
    unsigned long long digest = 1469598103934665603ull;
    for (const game::ItemPhysicsManger* item : engine::FindObjectsOfType<game::ItemPhysicsManger>()) {
        const engine::Vector3 p = item->transform()->position();
        for (float v : {p.x, p.y}) {
            unsigned int bits = 0;
            std::memcpy(&bits, &v, sizeof bits);
            for (int i = 0; i < 4; ++i) {
                // Takes the low byte first whatever the machine's byte order: 1.0f (0x3F800000)
                // feeds 00, 00, 80, 3F.
                digest ^= (bits >> (8 * i)) & 0xFFu;
                digest *= 1099511628211ull;
            }
        }
    }
    return digest;
}

}  // namespace fill_bench
