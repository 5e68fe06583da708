#include "game/core/star_thresholds.h"

#include <cstdint>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/mathf.h"

namespace game {

StarThresholds ReadStarThresholds(const LevelScriptable& level, std::string_view levelName) {
    constexpr int kUnreachable = std::numeric_limits<int>::max();
    const auto& stars = level.Stars;
    auto at = [&](size_t i) { return i < stars.size() ? stars[i] : kUnreachable; };
    if (stars.size() < 3)
        engine::Log::Error("{}: Stars has {} of its 3 thresholds; the missing stars cannot be earned", levelName,
                           stars.size());
    return {at(0), at(1), at(2)};
}

float ScoreBarFill(int score, int star3) {
    if (star3 <= 0) return 1.0f;
    return engine::Mathf::Clamp01(static_cast<float>(score) / static_cast<float>(star3));
}

int StarMarkerPercent(int star, int star3) {
    if (star3 <= 0) return 100;
    // In 64 bits: a threshold near INT_MAX times 100 would overflow an int.
    const int64_t percent = static_cast<int64_t>(star) * 100 / star3;
    return static_cast<int>(percent < 0 ? 0 : percent > 100 ? 100 : percent);
}

}  // namespace game
