#include "game/selection/tip_show.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/log.h"
#include "engine/storage/player_prefs.h"

namespace game {
namespace {

constexpr int kMaxCount = std::numeric_limits<int>::max();

std::string SettingsFile() { return engine::PlayerPrefs::store().filePath().string(); }

void ReportCount(std::string_view key, std::string_view stored, int counted) {
    engine::Log::Warning("{}: values/{}: {} is no count of openings; counting {}", SettingsFile(), key, stored,
                         counted);
}

}  // namespace

int TipShow::ReadOpenings(std::string_view key) {
    if (!engine::PlayerPrefs::HasKey(key)) return 0;
    // An int reads the same whatever the default; any other type reads as the default.
    const int asInt = engine::PlayerPrefs::GetInt(key, 0);
    if (asInt == engine::PlayerPrefs::GetInt(key, 1)) {
        if (asInt >= 0) return asInt;
        ReportCount(key, std::to_string(asInt), 0);
        return 0;
    }
    const float asFloat = engine::PlayerPrefs::GetFloat(key, std::numeric_limits<float>::quiet_NaN());
    if (std::isfinite(asFloat)) {
        const double whole = std::floor(static_cast<double>(asFloat));
        const int counted = whole <= 0.0 ? 0 : whole >= static_cast<double>(kMaxCount) ? kMaxCount : static_cast<int>(whole);
        ReportCount(key, std::to_string(asFloat), counted);
        return counted;
    }
    ReportCount(key, "a text", 0);
    return 0;
}

void TipShow::OnEnable() {
    const int openings = ReadOpenings(tipCode);
    if (objTip) objTip->SetActive(showTimes >= openings);
    // In 64 bits: neither an authored showTimes near the int limit nor a huge stored count
    // may wrap around into "count on".
    const int64_t stopAt = int64_t{showTimes} + kCountBeyondShows;
    if (openings < stopAt && openings < kMaxCount) {
        engine::PlayerPrefs::SetInt(tipCode, openings + 1);
        engine::PlayerPrefs::Save();
    }
}

void TipShow::OnDisable() {
    if (objTip) objTip->SetActive(false);
    engine::Log::Info("Tip Disable!");
}

}  // namespace game
