#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <map>
#include <vector>

#include "engine/core/random.h"

using namespace engine;

namespace {

std::vector<uint32_t> Draw(RandomStream& stream, int count) {
    std::vector<uint32_t> out;
    for (int i = 0; i < count; ++i) out.push_back(stream.NextBits());
    return out;
}

TEST(RandomStream, ProducesTheReferenceGeneratorSequence) {
    // Published xoshiro128** outputs from the state {1, 2, 3, 4}. Saved replays depend on
    // these bits: any change of generator shows up here.
    RandomStream stream;
    ASSERT_TRUE(stream.SetState(RandomState{{1, 2, 3, 4}}));
    const uint32_t expected[] = {11520, 0, 5927040, 70819200, 2031721883, 1637235492};
    for (uint32_t e : expected) EXPECT_EQ(stream.NextBits(), e);
}

TEST(RandomStream, SameSeedGivesTheSameSequenceAndOtherSeedsDiffer) {
    RandomStream a, b, c;
    a.InitState(42);
    b.InitState(42);
    c.InitState(43);
    auto fromA = Draw(a, 1000);
    EXPECT_EQ(fromA, Draw(b, 1000));
    EXPECT_NE(fromA, Draw(c, 1000));

    // Reseeding restarts the sequence; negative seeds are seeds too.
    a.InitState(42);
    EXPECT_EQ(Draw(a, 1000), fromA);
    RandomStream negative;
    negative.InitState(-42);
    EXPECT_NE(Draw(negative, 1000), fromA);
}

TEST(RandomStream, IntRangeExcludesTheUpperBoundAndReachesBothEnds) {
    RandomStream stream(7);
    std::map<int, int> counts;
    for (int i = 0; i < 100000; ++i) {
        int n = stream.Range(0, 10);
        ASSERT_GE(n, 0);
        ASSERT_LT(n, 10);
        ++counts[n];
    }
    ASSERT_EQ(counts.size(), 10u);
    // Uniform: each value near a tenth (the deviation allowed is about ten standard deviations).
    for (auto [value, count] : counts) EXPECT_NEAR(count, 10000, 1000) << value;
}

TEST(RandomStream, IntRangeEdgeCases) {
    RandomStream stream(11);
    struct Case { int a, b, lowest, highest; };
    const Case cases[] = {
        {5, 5, 5, 5},
        {3, 4, 3, 3},
        {-3, 2, -3, 1},
        // Reversed bounds mirror the range: the first argument is included, the second never.
        {5, 2, 3, 5},
        {0, -1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "Range(" << c.a << ", " << c.b << ")");
        int lowest = INT_MAX, highest = INT_MIN;
        for (int i = 0; i < 2000; ++i) {
            int n = stream.Range(c.a, c.b);
            lowest = std::min(lowest, n);
            highest = std::max(highest, n);
        }
        EXPECT_EQ(lowest, c.lowest);
        EXPECT_EQ(highest, c.highest);
    }

    // Spans wider than int do not overflow.
    for (int i = 0; i < 1000; ++i) {
        EXPECT_NE(stream.Range(INT_MIN, INT_MAX), INT_MAX);
        EXPECT_NE(stream.Range(INT_MAX, INT_MIN), INT_MIN);
    }
}

TEST(RandomStream, UnitValuesIncludeBothEnds) {
    // The bits-to-float step can reach exactly 0 and exactly 1 and only ever grows.
    EXPECT_EQ(RandomStream::UnitFromBits(0), 0.0f);
    EXPECT_EQ(RandomStream::UnitFromBits(0xFFFFFFFFu), 1.0f);
    EXPECT_EQ(RandomStream::UnitFromBits(0xFFFFFF00u), 1.0f);
    EXPECT_LT(RandomStream::UnitFromBits(0xFFFFFE00u), 1.0f);
    EXPECT_GT(RandomStream::UnitFromBits(0x100u), 0.0f);
    float previous = -1.0f;
    for (uint32_t top = 0; top < (1u << 24); top += 4099) {
        float v = RandomStream::UnitFromBits(top << 8);
        ASSERT_GT(v, previous);
        previous = v;
    }

    RandomStream stream(3);
    double sum = 0;
    for (int i = 0; i < 100000; ++i) {
        float v = stream.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
    }
    EXPECT_NEAR(sum / 100000, 0.5, 0.01);
}

TEST(RandomStream, FloatRangeStaysWithinItsBoundsInEitherOrder) {
    RandomStream stream(5);
    struct Case { float a, b; };
    const Case cases[] = {{-2.5f, 7.0f}, {7.0f, -2.5f}, {1.0f, 1.0f}, {0.1f, 0.3f}, {-3.4e38f, 3.4e38f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "Range(" << c.a << ", " << c.b << ")");
        float lo = std::fmin(c.a, c.b), hi = std::fmax(c.a, c.b);
        float lowest = hi, highest = lo;
        for (int i = 0; i < 20000; ++i) {
            float x = stream.Range(c.a, c.b);
            ASSERT_GE(x, lo);
            ASSERT_LE(x, hi);
            lowest = std::fmin(lowest, x);
            highest = std::fmax(highest, x);
        }
        // Spread over the whole range, not bunched up at one end.
        EXPECT_LE(lowest - lo, (hi - lo) * 0.01f);
        EXPECT_LE(hi - highest, (hi - lo) * 0.01f);
    }
}

TEST(RandomStream, InsideUnitCircleIsUniformOverTheDisc) {
    RandomStream stream(9);
    const int n = 100000;
    double sumX = 0, sumY = 0;
    int innerHalf = 0, rightHalf = 0;
    for (int i = 0; i < n; ++i) {
        Vector2 v = stream.insideUnitCircle();
        ASSERT_LE(v.sqrMagnitude(), 1.0f);
        sumX += v.x;
        sumY += v.y;
        if (v.magnitude() < 0.5f) ++innerHalf;
        if (v.x > 0) ++rightHalf;
    }
    EXPECT_NEAR(sumX / n, 0.0, 0.01);
    EXPECT_NEAR(sumY / n, 0.0, 0.01);
    // Uniform by area: a quarter of the points lie within radius 0.5 (a sampler uniform in
    // radius would put half of them there).
    EXPECT_NEAR(static_cast<double>(innerHalf) / n, 0.25, 0.01);
    EXPECT_NEAR(static_cast<double>(rightHalf) / n, 0.5, 0.01);
}

TEST(RandomStream, SavedStateContinuesTheSameSequence) {
    RandomStream stream(21);
    Draw(stream, 17);
    RandomState saved = stream.state();
    auto next = Draw(stream, 100);
    ASSERT_TRUE(stream.SetState(saved));
    EXPECT_EQ(Draw(stream, 100), next);

    // A copy of the state on another stream continues identically, too.
    RandomStream other(99);
    ASSERT_TRUE(other.SetState(saved));
    EXPECT_EQ(Draw(other, 100), next);
}

TEST(RandomStream, RefusesTheAllZeroState) {
    RandomStream stream(1);
    RandomState before = stream.state();
    EXPECT_FALSE(stream.SetState(RandomState{}));
    EXPECT_EQ(stream.state(), before);
}

// ---- The engine generator and named streams -----------------------------------------------

TEST(Random, MainGeneratorIsReproducibleFromItsSeed) {
    Random::InitState(1234);
    EXPECT_EQ(Random::seed(), 1234);
    std::vector<float> first;
    for (int i = 0; i < 50; ++i) first.push_back(Random::Range(-1.0f, 1.0f));
    Random::InitState(1234);
    for (size_t i = 0; i < 50; ++i) EXPECT_EQ(Random::Range(-1.0f, 1.0f), first[i]) << i;

    RandomState saved = Random::state();
    int a = Random::Range(0, 1000);
    float b = Random::value();
    Vector2 c = Random::insideUnitCircle();
    ASSERT_TRUE(Random::SetState(saved));
    EXPECT_EQ(Random::Range(0, 1000), a);
    EXPECT_EQ(Random::value(), b);
    Vector2 again = Random::insideUnitCircle();
    EXPECT_EQ(again.x, c.x);
    EXPECT_EQ(again.y, c.y);
}

TEST(Random, NamedStreamsAreIndependentOfMainDraws) {
    Random::InitState(77);
    auto quiet = Draw(Random::Stream("crosspromo"), 20);

    // The same seed with main draws in between (and interleaved) gives the stream the same
    // numbers: network-timed picks cannot be shifted by gameplay, nor shift it.
    Random::InitState(77);
    std::vector<int> mainQuiet;
    for (int i = 0; i < 20; ++i) mainQuiet.push_back(Random::Range(0, 1 << 30));

    Random::InitState(77);
    std::vector<uint32_t> busy;
    std::vector<int> mainBusy;
    for (int i = 0; i < 20; ++i) {
        mainBusy.push_back(Random::Range(0, 1 << 30));
        busy.push_back(Random::Stream("crosspromo").NextBits());
    }
    EXPECT_EQ(busy, quiet);
    EXPECT_EQ(mainBusy, mainQuiet);
}

TEST(Random, NamedStreamsDependOnNameAndMainSeed) {
    Random::InitState(5);
    RandomStream& promo = Random::Stream("crosspromo");
    EXPECT_EQ(&promo, &Random::Stream("crosspromo"));  // one stream per name, kept for the run
    auto promoFive = Draw(promo, 20);
    auto adsFive = Draw(Random::Stream("ads"), 20);
    EXPECT_NE(promoFive, adsFive);

    Random::InitState(5);
    EXPECT_NE(Draw(Random::main(), 20), promoFive);  // not a copy of the main sequence
    Random::InitState(6);
    EXPECT_NE(Draw(Random::Stream("crosspromo"), 20), promoFive);
    Random::InitState(5);
    EXPECT_EQ(Draw(Random::Stream("crosspromo"), 20), promoFive);
    EXPECT_EQ(Draw(Random::Stream("ads"), 20), adsFive);
}

TEST(Random, AStreamSeedsTheSameWhetherCreatedBeforeOrAfterInitState) {
    // Created after seeding: seeded on first use from the current main seed.
    Random::InitState(31);
    auto createdAfter = Draw(Random::Stream("first-used-late"), 10);
    // Existing by now: reseeded by InitState.
    Random::InitState(31);
    EXPECT_EQ(Draw(Random::Stream("first-used-late"), 10), createdAfter);
}

}  // namespace
