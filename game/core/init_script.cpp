/*
 * Brings the player controller up and keeps lives, gems and boosts in step with PlayerPrefs. Awake
 * runs in a fixed order: settings fields, stored values, the first-launch grant, then sound and
 * popups. Lifes and Coins are static, so they outlast any one instance, and each life call that
 * changes the stock writes it back at once.
 */
#include "game/core/init_script.h"

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/serial/field_io.h"
#include "engine/storage/player_prefs.h"
#include "game/core/game_settings_scriptable.h"
#include "game/core/music_base.h"
#include "game/core/sound_base.h"
#include "game/core/stored_settings.h"

namespace game {
namespace {

constexpr const char* kCanvasGlobal = "CanvasGlobal";
// The one child of CanvasGlobal that is no popup and stays as the scene authored it.
constexpr const char* kMessageToast = "MessageToast";

}  // namespace

// A second controller leaves before it touches any shared state, so the first keeps its values.
void InitScript::Awake() {
    if (Instance && Instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    // Must precede the reads below: CapOfLife from the asset bounds ReadLives and sets the
    // first-launch lives.
    if (auto settings = LoadGameSettings()) engine::CopyFieldsByName(*settings, *this);
    engine::Application::SetTargetFrameRate(60);
    Instance = this;

    // The settings file is the player's to edit: both reads bring the value into range.
    Coins = prefs::ReadGems();
    Lifes = prefs::ReadLives(CapOfLife);
    if (prefs::ReadSwitch(prefs::kLauched) == 0) GrantFirstLaunch();

    if (engine::GameObject* canvas = engine::Runtime::Get().Find(kCanvasGlobal))
        if (engine::Transform* found = canvas->transform()->Find("Rate")) rate = found->gameObject();

    // Applied after the grant, which may just have switched both settings on.
    if (MusicBase::Instance) MusicBase::Instance->ApplyMusicSetting();
    if (SoundBase::Instance) SoundBase::Instance->ApplySoundSetting();
    CloseAllPopups();
}

void InitScript::OnDestroy() {
    // A duplicate destroyed in Awake also ends up here and must not clear the live controller.
    if (Instance.get() == this) Instance.Reset();
}

void InitScript::GrantFirstLaunch() {
    Lifes = CapOfLife < 0 ? 0 : CapOfLife;
    engine::PlayerPrefs::SetInt(prefs::kLifes, Lifes);
    Coins = FirstGems;
    engine::PlayerPrefs::SetInt(prefs::kGems, Coins);
    engine::PlayerPrefs::SetInt(prefs::kMusic, 1);
    engine::PlayerPrefs::SetInt(prefs::kSound, 1);
    // This flag is what keeps Awake from granting again and overwriting the player's stock.
    engine::PlayerPrefs::SetInt(prefs::kLauched, 1);
    engine::PlayerPrefs::Save();
}

void InitScript::CloseAllPopups() {
    engine::GameObject* canvas = engine::Runtime::Get().Find(kCanvasGlobal);
    if (!canvas) return;
    // A copy: deactivating runs callbacks that may reorder the children.
    const std::vector<engine::Transform*> children = canvas->transform()->children();
    for (engine::Transform* child : children)
        if (child->gameObject()->name() != kMessageToast) child->gameObject()->SetActive(false);
}

int InitScript::GetLife() {
    // With 5 lives stored and a cap now at 3, this stores and returns 3; a negative cap counts as
    // 0.
    if (Lifes > CapOfLife) {
        Lifes = CapOfLife < 0 ? 0 : CapOfLife;
        engine::PlayerPrefs::SetInt(prefs::kLifes, Lifes);
    }
    return Lifes;
}

void InitScript::AddLife(int count) {
    Lifes += count;
    // Cap first, floor second, so even a negative cap ends at 0. With a cap of 5, 4 lives plus 3
    // gives 5.
    if (Lifes > CapOfLife) Lifes = CapOfLife;
    if (Lifes < 0) Lifes = 0;
    engine::PlayerPrefs::SetInt(prefs::kLifes, Lifes);
}

void InitScript::RestoreLifes() {
    Lifes = CapOfLife < 0 ? 0 : CapOfLife;
    engine::PlayerPrefs::SetInt(prefs::kLifes, Lifes);
}

void InitScript::SpendLife(int count) {
    if (Lifes < 1) return;
    Lifes -= count;
    if (Lifes < 0) Lifes = 0;
    engine::PlayerPrefs::SetInt(prefs::kLifes, Lifes);
}

// The enumerator's name is the storage key, so renaming one loses its saved stock.
int InitScript::BoostStock(BoostType boostType) { return engine::PlayerPrefs::GetInt(engine::EnumName(boostType), 0); }

void InitScript::SpendBoost(BoostType boostType) {
    // Stored before the event, so a listener that calls BoostStock sees the reduced count.
    engine::PlayerPrefs::SetInt(engine::EnumName(boostType), BoostStock(boostType) - 1);
    OnBoostSpent.Invoke(boostType);
}

void InitScript::CheckAdsEvents(GameState state) {
    engine::Log::Debug("ads check: {}", engine::EnumName(state));
    OnAdsStateEntered.Invoke(state);
}

void InitScript::ShowRate() {
    if (rate) {
        rate->SetActive(true);
        return;
    }
    if (!reportedNoRate_)
        engine::Log::Warning("InitScript on '{}': the scene has no 'Rate' popup under '{}'", gameObject()->name(),
                             kCanvasGlobal);
    reportedNoRate_ = true;
}

}  // namespace game
