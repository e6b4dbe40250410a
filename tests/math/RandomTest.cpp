// The generator: the MT19937 reference sequence, and the fixed arithmetic of the integer and
// float draws checked against the first reference draw.
#include "script/Random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>

using Quorvantis::Random;

namespace {

// The first reference draw for seed 5489, as a fraction of 2^32.
constexpr double kFirstDraw = 3499211612.0;

TEST(Random, Seed5489GivesTheReferenceSequence)
{
    Random random(5489);
    const uint32_t expected[] = {3499211612u, 581869302u, 3890346734u, 3586334585u, 545404204u,
                                 4161255391u, 3922919429u, 949333985u,  2715962298u, 1323567403u};
    for (uint32_t value : expected)
        EXPECT_EQ(random.next(), value);
    // The 10000th draw of the reference generator (its standard check value).
    for (int i = 10; i < 9999; ++i)
        random.next();
    EXPECT_EQ(random.next(), 4123659995u);
}

TEST(Random, SameSeedSameSequence)
{
    Random a(-123456), b(-123456);
    EXPECT_EQ(a.getSeed(), -123456);
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ(a.next(), b.next());
}

TEST(Random, NegativeSeedUsesItsThirtyTwoBits)
{
    Random random(-1);
    std::mt19937 reference(0xFFFFFFFFu);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(random.next(), reference());
}

struct IntCase {
    int64_t min;
    int64_t max;
    int64_t expected;
};

class RandomFirstInt : public ::testing::TestWithParam<IntCase> {};

// min + 0.8147... * (max - min + 1), max when reached, else truncated toward zero.
TEST_P(RandomFirstInt, FollowsTheArithmetic)
{
    const IntCase c = GetParam();
    Random random(5489);
    EXPECT_EQ(random.nextInt(c.min, c.max), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RandomFirstInt,
    ::testing::Values(IntCase{0, 9, 8}, IntCase{5, 5, 5}, IntCase{-10, 10, 7},
                      // -5.11 truncates toward zero to the maximum -5.
                      IntCase{-10, -5, -5},
                      // A minimum above the maximum always gives the maximum.
                      IntCase{5, 3, 3}, IntCase{0, 2147483647, 1749605806}));

TEST(Random, OverloadsUseTheirDefaults)
{
    Random a(5489), b(5489), c(5489);
    EXPECT_EQ(a.nextInt(), b.nextInt(0, 2147483647));
    EXPECT_EQ(c.nextInt(9), 8);
}

TEST(Random, WidestRangeStaysInRange)
{
    constexpr int64_t lo = std::numeric_limits<int64_t>::min();
    constexpr int64_t hi = std::numeric_limits<int64_t>::max();
    Random random(7);
    for (int i = 0; i < 1000; ++i) {
        const int64_t value = random.nextInt(lo, hi);
        ASSERT_GE(value, lo);
        ASSERT_LE(value, hi);
    }
}

TEST(Random, NextIntZeroOneIsEven)
{
    Random random(42);
    int ones = 0;
    for (int i = 0; i < 10000; ++i) {
        const int64_t value = random.nextInt(0, 1);
        ASSERT_TRUE(value == 0 || value == 1);
        ones += static_cast<int>(value);
    }
    EXPECT_NEAR(ones, 5000, 300);
}

TEST(Random, NegativeMinimumComesOnlyFromAZeroDraw)
{
    // Over [-1, 0] every draw but 0 lands in (-1, 1) and truncates to 0.
    Random random(5489);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(random.nextInt(-1, 0), 0);
}

TEST(Random, FloatsFollowTheArithmetic)
{
    const float first = static_cast<float>(kFirstDraw / 4294967297.0);
    Random a(5489), b(5489), c(5489);
    EXPECT_EQ(a.nextFloat(), first);
    EXPECT_EQ(b.nextFloat(10.0f), first * 10.0f);
    EXPECT_EQ(c.nextFloat(2.0f, 4.0f), 2.0f + 2.0f * first);
}

TEST(Random, FloatsStayBetweenZeroAndOne)
{
    Random random(99);
    for (int i = 0; i < 10000; ++i) {
        const float value = random.nextFloat();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
    }
}

} // namespace
