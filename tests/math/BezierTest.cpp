// The curve: de Casteljau evaluation inside and outside 0 to 1, and the refusal of fewer
// than two points.
#include "script/Bezier.h"

#include <gtest/gtest.h>

using Quorvantis::Bezier;

namespace {

// One evaluation: the parameter t and the point the quadratic curve must give there.
struct CurveCase {
    float t;
    float x;
    float y;
};

class BezierQuadratic : public ::testing::TestWithParam<CurveCase> {};

TEST_P(BezierQuadratic, GivesThePointAtT)
{
    const CurveCase c = GetParam();
    // Every case uses the control points (0,0), (1,2) and (2,0). At t = 0.5 the first pass gives
    // (0.5,1) and (1.5,1), and their midpoint is (1,1).
    std::optional<Bezier> curve = Bezier::create({{0, 0}, {1, 2}, {2, 0}});
    ASSERT_TRUE(curve);
    const Bezier::Point p = curve->get(c.t);
    EXPECT_FLOAT_EQ(p.x, c.x);
    EXPECT_FLOAT_EQ(p.y, c.y);
}

// Traced for t = 2: (0,0)-(1,2) gives (2,4), (1,2)-(2,0) gives (3,-2), and between those the point
// is (4,-8).
INSTANTIATE_TEST_SUITE_P(Cases, BezierQuadratic,
                         ::testing::Values(CurveCase{0.0f, 0, 0}, CurveCase{0.5f, 1, 1},
                                           CurveCase{1.0f, 2, 0}, CurveCase{0.25f, 0.5f, 0.75f},
                                           // Not clamped: outside 0 to 1 the curve extrapolates.
                                           CurveCase{2.0f, 4, -8}, CurveCase{-1.0f, -2, -8}));

TEST(Bezier, TwoPointsAreALine)
{
    std::optional<Bezier> line = Bezier::create({{0, 0}, {10, 20}});
    ASSERT_TRUE(line);
    // Two points interpolate linearly: a quarter of (10,20) is (2.5,5).
    const Bezier::Point p = line->get(0.25f);
    EXPECT_FLOAT_EQ(p.x, 2.5f);
    EXPECT_FLOAT_EQ(p.y, 5.0f);
}

TEST(Bezier, EvaluationLeavesTheControlPoints)
{
    std::optional<Bezier> curve = Bezier::create({{0, 0}, {1, 2}, {2, 0}, {5, 5}});
    ASSERT_TRUE(curve);
    const Bezier::Point first = curve->get(0.3f);
    // A draw in between must leave the points unchanged, so the repeat at 0.3 is compared bit for
    // bit.
    curve->get(0.9f);
    const Bezier::Point again = curve->get(0.3f);
    EXPECT_EQ(first.x, again.x);
    EXPECT_EQ(first.y, again.y);
    EXPECT_EQ(curve->points()[1].y, 2.0f);
}

TEST(Bezier, FewerThanTwoPointsMakeNoCurve)
{
    // An empty list and a single point both give an empty optional.
    EXPECT_FALSE(Bezier::create({}));
    EXPECT_FALSE(Bezier::create({{1, 1}}));
}

} // namespace
