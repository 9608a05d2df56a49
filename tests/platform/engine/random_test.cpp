/*
 * Checks the random generator's contract: which ends a range includes, what empty, reversed and
 * huge ranges give, and that a seed fixes the whole sequence. Seeds are constants, so each run
 * sees the same draws and a statistical check cannot fail by chance.
 */
#include "platform/engine/random.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <set>
#include <vector>

namespace vornik::engine {
namespace {

TEST(RandomTest, IntRangeStaysInHalfOpenRangeAndReachesEveryValue) {
    Random random(7);
    struct Case {
        int a;
        int b;
    };
    // Covers a range across zero, one with a single possible value and one wholly negative.
    for (const Case c : {Case{0, 3}, Case{-5, 5}, Case{10, 11}, Case{-3, -1}}) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int value = random.Range(c.a, c.b);
            ASSERT_GE(value, c.a);
            ASSERT_LT(value, c.b);
            seen.insert(value);
        }
        // As values are in range and distinct, the count proves full coverage: -5..5 must yield 10
        // values, -5 to 4.
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.b - c.a)) << c.a << ".." << c.b;
    }
    // The whole int range, where b - a overflows an int.
    for (int i = 0; i < 1000; ++i) {
        // Only the excluded upper end needs checking, since no int lies below INT_MIN.
        ASSERT_LT(random.Range(INT_MIN, INT_MAX), INT_MAX);
    }
}

TEST(RandomTest, EmptyRangesGiveTheirFirstEnd) {
    Random random(1);
    EXPECT_EQ(random.Range(4, 4), 4);
    // Reversed int ends count as empty and are not swapped, so 9 comes back.
    EXPECT_EQ(random.Range(9, 2), 9);
    EXPECT_EQ(random.Range(2.5f, 2.5f), 2.5f);
}

TEST(RandomTest, FloatRangeAndValueIncludeBothEnds) {
    Random random(3);
    // Start at the opposite extremes so that the draws replace both.
    float low = 1;
    float high = 0;
    for (int i = 0; i < 10000; ++i) {
        const float value = random.Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
        low = std::min(low, value);
        high = std::max(high, value);
    }
    EXPECT_LT(low, 0.001f);
    EXPECT_GT(high, 0.999f);

    struct Case {
        float a;
        float b;
    };
    // Unlike ints, reversed float ends are a usable range: 3 and -1 give values from -1 to 3. In
    // the last case b - a overflows to infinity, yet results must stay within the ends.
    for (const Case c :
         {Case{0.1f, 0.3f}, Case{-2.0f, 5.0f}, Case{3.0f, -1.0f}, Case{-FLT_MAX, FLT_MAX}}) {
        for (int i = 0; i < 2000; ++i) {
            const float value = random.Range(c.a, c.b);
            ASSERT_GE(value, std::min(c.a, c.b)) << c.a << ".." << c.b;
            ASSERT_LE(value, std::max(c.a, c.b)) << c.a << ".." << c.b;
        }
    }
}

// Mixes the three kinds of draw, so a sequence matches only if each consumes the generator's state
// identically. A double holds the int and float results exactly, which allows comparing with ==.
std::vector<double> Draws(Random& random) {
    std::vector<double> draws;
    for (int i = 0; i < 4; ++i) {
        draws.push_back(random.Range(0, 1000));
        draws.push_back(random.Range(-1.0f, 1.0f));
        draws.push_back(random.Value());
    }
    return draws;
}

TEST(RandomTest, SameSeedGivesTheSameSequenceEverywhere) {
    Random a(42);
    Random b(42);
    const std::vector<double> first = Draws(a);
    EXPECT_EQ(first, Draws(b));
    // Reseeding a used generator must discard all earlier state, as if newly made.
    a.Seed(42);
    EXPECT_EQ(Draws(a), first);
    Random other(43);
    EXPECT_NE(Draws(other), first);

    // Pinned: the generator's output is fixed by the language and the mapping is ours, so these
    // hold on every platform; a change here breaks seeded replays.
    Random pinned(2024);
    // The order of these two draws matters: the second value depends on the state the first leaves
    // behind.
    EXPECT_EQ(pinned.Range(0, 1000000), 361974);
    EXPECT_EQ(pinned.Range(0.0f, 100.0f), 79.471611f);
}

}  // namespace
}  // namespace vornik::engine
