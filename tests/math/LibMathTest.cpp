// The Math library seen from scripts: the native conversions and classes with their
// constructor forms and errors, and the built-in script's functions.
#include "script/LibMath.h"

#include "MathScriptFixture.h"

#include <gtest/gtest.h>

using namespace Quorvantis;
using QvTest::ExpressionCase;

namespace {

class LibMath : public QvTest::LibraryMachineTest {
protected:
    void SetUp() override
    {
        LibraryMachineTest::SetUp();
        // Only the Math library is loaded, together with the fixture's show helper.
        load({createMathLibrary()});
    }
};

class LibMathValue : public LibMath, public ::testing::WithParamInterface<ExpressionCase> {};

TEST_P(LibMathValue, Shows)
{
    // The expression is wrapped in show, so arrays read like [1,2].
    EXPECT_EQ(value(GetParam().expression), GetParam().expected);
}

// Floats show six significant digits, as in 3.14159. Seed 5489's first draw is about 0.8147 of
// 2^32. nextInt(0, 9) truncates 10 * 0.8147 to 8. nextInt() takes 0.8147 of 2^31, which is half
// the draw, 1749605806. nextFloat(2, 4) is 2 + 2 * 0.81472 = 3.62945. Bezier drops a point's third
// element, 99, and get(2) extrapolates to [4,-8].
INSTANTIATE_TEST_SUITE_P(
    Native, LibMathValue,
    ::testing::Values(
        ExpressionCase{"Math.toRadian(180)", "3.14159"},
        ExpressionCase{"Math.toRadian(90.0) == PI / 2", "true"},
        ExpressionCase{"Math.toDegree(1)", "57.2958"},
        ExpressionCase{"typeof Math.toDegree(1)", "float"},
        ExpressionCase{"Math.Random(5489).getSeed()", "5489"},
        ExpressionCase{"Math.Random(-7).getSeed()", "-7"},
        // The first reference draw, 3499211612, through each overload.
        ExpressionCase{"Math.Random(5489).nextInt(0, 9)", "8"},
        ExpressionCase{"Math.Random(5489).nextInt(9)", "8"},
        ExpressionCase{"Math.Random(5489).nextInt()", "1749605806"},
        ExpressionCase{"Math.Random(5489).nextInt(5, 5)", "5"},
        ExpressionCase{"Math.Random(5489).nextFloat() == 3499211612.0 / 4294967297.0", "true"},
        ExpressionCase{"Math.Random(5489).nextFloat(10)", "8.14724"},
        ExpressionCase{"Math.Random(5489).nextFloat(2, 4)", "3.62945"},
        ExpressionCase{"typeof Math.Random()", "instance"},
        ExpressionCase{"Math.Bezier([[0, 0], [1, 2], [2, 0]]).get(0.5)", "[1,1]"},
        ExpressionCase{"Math.Bezier([[0, 0], [1, 2], [2, 0]]).get(1)", "[2,0]"},
        ExpressionCase{"Math.Bezier([[0, 0], [1, 2], [2, 0]]).get(2)", "[4,-8]"},
        ExpressionCase{"Math.Bezier([[0.5, 1.5, 99], [2, 3]]).get(0)", "[0.5,1.5]"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// A scalar applies to each element, equal-length arrays pair up, and unequal lengths give null.
// Integer div truncates, so 7 / 2 is 3. rclamp wraps: below the minimum gives the maximum, and
// above it gives the minimum. With an array first, min and max use only its elements, so -100 is
// ignored. range counts down when the start is higher and ignores the step's sign, so range(1, 5,
// -2) gives [1,3,5]. 4000000000 squared exceeds the 64-bit integer range, yet distance gives
// 5e+09. Angles are in radians: (1,1) to (0,1) is pi.
INSTANTIATE_TEST_SUITE_P(
    Script, LibMathValue,
    ::testing::Values(
        ExpressionCase{"Math.add([1, 2], [3])", "null"},
        ExpressionCase{"Math.add([1, 2], 1)", "[2,3]"},
        ExpressionCase{"Math.add([1, 2], [10, 20])", "[11,22]"},
        ExpressionCase{"Math.add(1, 2.5)", "3.5"},
        ExpressionCase{"Math.sub(10, [1, 2])", "[9,8]"},
        ExpressionCase{"Math.mul([2, 3], 2)", "[4,6]"},
        ExpressionCase{"Math.div(7, 2)", "3"},
        ExpressionCase{"Math.div(7.0, 2)", "3.5"},
        ExpressionCase{"Math.div(12, [2, 3])", "[6,4]"},
        ExpressionCase{"Math.mod([7, 8], 3)", "[1,2]"},
        ExpressionCase{"Math.mod(7.5, 2)", "1.5"},
        // The smallest integer over -1 would end the process; it wraps like negation instead.
        ExpressionCase{"Math.div(-9223372036854775807 - 1, -1)", "-9223372036854775808"},
        ExpressionCase{"Math.mod(-9223372036854775807 - 1, [-1, 3])", "[0,-2]"},
        ExpressionCase{"Math.lerp_v(0, 10, 0.25)", "2.5"},
        ExpressionCase{"Math.lerp([0, 10], [10, 20], 0.5)", "[5,15]"},
        ExpressionCase{"Math.lerp([0], [10, 20], 0.5)", "null"},
        ExpressionCase{"Math.clamp(5, 0, 3)", "3"},
        ExpressionCase{"Math.clamp(-1, 0, 3)", "0"},
        ExpressionCase{"Math.clamp([-1, 2, 9], 0, 3)", "[0,2,3]"},
        ExpressionCase{"Math.rclamp(-1, 0, 3)", "3"},
        ExpressionCase{"Math.rclamp(4, 0, 3)", "0"},
        ExpressionCase{"Math.rclamp([-1, 2, 4], 0, 3)", "[3,2,0]"},
        ExpressionCase{"Math.min(3, 1, 2)", "1"},
        ExpressionCase{"Math.min([4, 2, 8], -100)", "2"},
        ExpressionCase{"Math.max(3, 7.5, 2)", "7.5"},
        ExpressionCase{"Math.max([4, 2, 8])", "8"},
        ExpressionCase{"Math.max([])", "null"},
        ExpressionCase{"Math.range(3, 1)", "[3,2,1]"},
        ExpressionCase{"Math.range(1, 2, 0.5)", "[1,1.5,2]"},
        ExpressionCase{"Math.range(1, 5, -2)", "[1,3,5]"},
        ExpressionCase{"Math.range(5, 0, 2)", "[5,3,1]"},
        ExpressionCase{"Math.range(4, 4)", "[4]"},
        // A step that never advances stops at once instead of running for ever.
        ExpressionCase{"Math.range(1, 5, 0)", "[1]"},
        ExpressionCase{"Math.range(16777216.0, 16777220.0, 1).len()", "1"},
        ExpressionCase{"Math.range(9223372036854775806, 9223372036854775807, 5)",
                       "[9223372036854775806]"},
        ExpressionCase{"Math.between(2, 3, 1)", "true"},
        ExpressionCase{"Math.between(3, 3, 1)", "true"},
        ExpressionCase{"Math.between(0, 1, 3)", "false"},
        ExpressionCase{"Math.distance([0, 0], [3, 4])", "5"},
        ExpressionCase{"Math.distance(1, 1, 4, 5)", "5"},
        ExpressionCase{"Math.distance(0, 0, 3000000000, 4000000000)", "5e+09"},
        ExpressionCase{"Math.angle(0, 0, 0, 1)", "1.5708"},
        ExpressionCase{"Math.angle([1, 1], [0, 1])", "3.14159"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

class LibMathError : public LibMath, public ::testing::WithParamInterface<ExpressionCase> {};

TEST_P(LibMathError, Throws)
{
    EXPECT_EQ(thrown(GetParam().expression), GetParam().expected);
}

// A string seed and a second seed get the argument-count error. Bezier with fewer than two points
// gets "failed create instance", while a malformed point gets the argument-count error. get needs
// its t. min and max with no arguments, distance with one point and angle with three numbers are
// refused as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, LibMathError,
    ::testing::Values(
        ExpressionCase{"Math.Random(\"1\")", "wrong number of parameters"},
        ExpressionCase{"Math.Random(1, 2)", "wrong number of parameters"},
        ExpressionCase{"Math.Random(5).nextInt(1, 2, 3)", "No overload matching this argument list found"},
        ExpressionCase{"Math.Random(5).nextFloat(1, 2, 3)", "No overload matching this argument list found"},
        ExpressionCase{"Math.Bezier([[0, 0]])", "failed create instance"},
        ExpressionCase{"Math.Bezier([])", "failed create instance"},
        ExpressionCase{"Math.Bezier([[0, 0], 5])", "wrong number of parameters"},
        // A point without two numbers is refused like a point that is not an array.
        ExpressionCase{"Math.Bezier([[0, 0], [1]])", "wrong number of parameters"},
        ExpressionCase{"Math.Bezier([[0, 0], [1, \"2\"]])", "wrong number of parameters"},
        ExpressionCase{"Math.Bezier(\"points\")", "wrong number of parameters"},
        ExpressionCase{"Math.Bezier([[0, 0], [1, 1]]).get()", "wrong number of parameters"},
        // Integer % 0 would give an undefined value; it throws like integer / 0.
        ExpressionCase{"Math.mod(7, 0)", "division by zero"},
        ExpressionCase{"Math.mod([7], 0)", "division by zero"},
        ExpressionCase{"Math.div(7, 0)", "division by zero"},
        ExpressionCase{"Math.min()", "wrong number of parameters"},
        ExpressionCase{"Math.max()", "wrong number of parameters"},
        ExpressionCase{"Math.distance([0, 0])", "wrong number of parameters"},
        ExpressionCase{"Math.angle(1, 2, 3)", "wrong number of parameters"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(LibMath, ShuffleWithOneSeedGivesOneOrder)
{
    // The same seed gives the same order, and seed 77 also moves at least one of the eight
    // elements.
    EXPECT_EQ(value("Math.shuffle([1, 2, 3, 4, 5, 6, 7, 8], 77)"),
              value("Math.shuffle([1, 2, 3, 4, 5, 6, 7, 8], 77)"));
    EXPECT_NE(value("Math.shuffle([1, 2, 3, 4, 5, 6, 7, 8], 77)"), "[1,2,3,4,5,6,7,8]");
}

TEST_F(LibMath, ShuffleSwapsEachIndexWithADrawFromTheRest)
{
    // The same steps by hand: swap i with nextInt(i, len - 1) for every i.
    EXPECT_EQ(value(R"((function() {
        local r = Math.Random(5489);
        local a = [1, 2, 3, 4, 5];
        for (local i = 0; i < 5; ++i) {
            local j = r.nextInt(i, 4);
            local t = a[i]; a[i] = a[j]; a[j] = t;
        }
        return a;
    })())"),
              value("Math.shuffle([1, 2, 3, 4, 5], 5489)"));
}

TEST_F(LibMath, ShuffleWorksInPlaceAndShuffledOnACopy)
{
    // shuffled leaves a as it was and returns the order that shuffle gives a clone with seed 3;
    // shuffle returns the array it shuffled.
    EXPECT_EQ(value("(function() { local a = [1, 2, 3, 4]; local b = Math.shuffled(a, 3); "
                    "return [a, b, Math.shuffle(clone a, 3)]; })()"),
              value("(function() { local a = [1, 2, 3, 4]; local b = clone a; Math.shuffle(b, 3); "
                    "return [[1, 2, 3, 4], b, b]; })()"));
    // Without a seed the order is unknown, so only the elements are checked: sorting must give
    // back 1, 2, 3.
    EXPECT_EQ(value("(function() { local a = [1, 2, 3]; Math.shuffle(a); a.sort(); return a; })()"),
              "[1,2,3]");
}

TEST_F(LibMath, RandomIsAClassWithItsOwnSequence)
{
    // Two instances with seed 11 advance separately, so draws taken in turn from each stay equal.
    EXPECT_EQ(value("(function() { local a = Math.Random(11), b = Math.Random(11); local s = [];"
                    " for (local i = 0; i < 5; ++i) s.append(a.nextInt(100) == b.nextInt(100));"
                    " return s; })()"),
              "[true,true,true,true,true]");
    // Instances answer instanceof against Math.Random.
    EXPECT_EQ(value("Math.Random(1) instanceof Math.Random"), "true");
}

} // namespace
