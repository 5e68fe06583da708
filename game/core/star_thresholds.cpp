/*
 * Reads and checks a level's star thresholds, and turns scores and thresholds into positions on
 * the score bar. Reading tolerates a short list so that play can go on, while the checker reports
 * each fault for the content to be corrected. The two bar functions are pure arithmetic and accept
 * a third threshold of 0 or less.
 */
#include "game/core/star_thresholds.h"

#include <fmt/format.h>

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
    // A list of {100, 200} gives 100, 200 and INT_MAX.
    return {at(0), at(1), at(2)};
}

std::vector<engine::Error> CheckStarThresholds(const LevelScriptable& level, std::string_view file) {
    std::vector<engine::Error> errors;
    const auto& stars = level.Stars;
    if (stars.size() != 3)
        errors.push_back({std::string(file), "/fields/Stars",
                          fmt::format("Stars needs exactly 3 thresholds (first, second, third star), not {}",
                                      stars.size())});
    // A wrong count does not stop the checks of single entries. Each entry yields at most one
    // error: in {100, 100, 50} the second and the third are both reported, each against its
    // predecessor.
    for (size_t i = 0; i < stars.size() && i < 3; ++i) {
        const std::string path = fmt::format("/fields/Stars/{}", i);
        if (stars[i] <= 0)
            errors.push_back({std::string(file), path, fmt::format("a star threshold must be above 0, not {}", stars[i])});
        else if (i > 0 && stars[i] <= stars[i - 1])
            errors.push_back({std::string(file), path,
                              fmt::format("star thresholds must rise: {} does not exceed {}", stars[i], stars[i - 1])});
    }
    return errors;
}

float ScoreBarFill(int score, int star3) {
    if (star3 <= 0) return 1.0f;
    // Both sides become floats first; 500 / 2000 in ints would be 0, not 0.25.
    return engine::Mathf::Clamp01(static_cast<float>(score) / static_cast<float>(star3));
}

int StarMarkerPercent(int star, int star3) {
    if (star3 <= 0) return 0;
    // In 64 bits: a threshold near INT_MAX times 100 would overflow an int.
    const int64_t percent = static_cast<int64_t>(star) * 100 / star3;
    // Limited while still 64 bits wide, so the cast cannot lose anything: 1 of 3 gives 33, and 500
    // of 200 gives 100 instead of 250.
    return static_cast<int>(percent < 0 ? 0 : percent > 100 ? 100 : percent);
}

}  // namespace game
