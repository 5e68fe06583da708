#pragma once
#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace bench_support {

// Timings of the sides of a comparison taken in turns: in each turn every side runs once, the
// side that goes first rotating from turn to turn, so that a slow spell of a shared machine
// (its speed drifts by a third within seconds) falls on all sides of a turn. A ratio is the
// median over turns of the ratio within each turn. Each side returns the seconds it took.
class Turns {
public:
    explicit Turns(std::vector<std::function<double()>> sides)
        : sides_(std::move(sides)), seconds_(sides_.size()) {}

    // One turn; returns the seconds of each side in it.
    std::vector<double> Take() {
        std::vector<double> taken(sides_.size());
        for (size_t i = 0; i < sides_.size(); ++i) {
            const size_t side = (turns_ + i) % sides_.size();
            taken[side] = sides_[side]();
        }
        for (size_t side = 0; side < sides_.size(); ++side) seconds_[side].push_back(taken[side]);
        ++turns_;
        return taken;
    }

    size_t count() const { return turns_; }
    double Median(size_t side) const { return MedianOf(seconds_[side]); }
    double MedianRatio(size_t side, size_t against) const {
        std::vector<double> ratios;
        for (size_t t = 0; t < turns_; ++t)
            if (seconds_[against][t] > 0.0) ratios.push_back(seconds_[side][t] / seconds_[against][t]);
        return MedianOf(ratios);
    }
    // The lowest and highest ratio of a turn.
    std::pair<double, double> RatioRange(size_t side, size_t against) const {
        double low = 0.0, high = 0.0;
        for (size_t t = 0; t < turns_; ++t) {
            if (seconds_[against][t] <= 0.0) continue;
            const double r = seconds_[side][t] / seconds_[against][t];
            low = (low == 0.0 || r < low) ? r : low;
            high = std::max(high, r);
        }
        return {low, high};
    }

private:
    static double MedianOf(std::vector<double> values) {
        if (values.empty()) return 0.0;
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    }

    std::vector<std::function<double()>> sides_;
    std::vector<std::vector<double>> seconds_;
    size_t turns_ = 0;
};

}  // namespace bench_support
