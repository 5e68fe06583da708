#pragma once

namespace game {

// What a chain is worth to the greedy bot: the diamonds it is expected to bring closer (a
// diamond's progress to the goal line, a box's hits towards opening, each as a fraction of
// one diamond) and its score. More progress wins; equal progress (in hundredths of a
// diamond) leaves it to the score.
struct ChainWorth {
    // A chain long enough to leave a striped item (TouchCounter::kOneLine, six) is worth
    // this much score on top of its own, for the line the striped item clears later.
    static constexpr int kStripedItemWorth = 100;

    float diamonds = 0.0f;
    int score = 0;

    // Progress in hundredths of a diamond, the unit chains are compared in.
    int ProgressKey() const;
    bool BetterThan(const ChainWorth& other) const;
};

}  // namespace game
