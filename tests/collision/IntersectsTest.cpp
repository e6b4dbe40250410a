// The pairwise overlap test: a table of cases per pair of kinds, each checked in both argument
// orders, plus the extremes of the coordinate range (run under the sanitizers for overflow).
#include "collision/Intersects.h"

#include "collision/ICircle.h"
#include "collision/ILine.h"
#include "collision/IPoint.h"
#include "collision/IRectangle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

using namespace QvCollision;

namespace {

constexpr int32_t MIN = INT32_MIN;
constexpr int32_t MAX = INT32_MAX;

// A shape written as its kind letter and its factory arguments.
struct S {
    char kind;
    int32_t a, b, c = 0, d = 0;

    std::shared_ptr<IShape> make() const
    {
        switch (kind) {
        case 'P': return createPoint(a, b);
        case 'L': return createLine(a, b, c, d);
        case 'C': return createCircle(a, b, c);
        default: return createRectangle(a, b, c, d);
        }
    }
    std::string text() const
    {
        return std::string(1, kind) + "(" + std::to_string(a) + ", " + std::to_string(b) + ", " +
               std::to_string(c) + ", " + std::to_string(d) + ")";
    }
};

struct Case {
    S first;
    S second;
    bool expected;
};

void check(const Case& c)
{
    SCOPED_TRACE(c.first.text() + " with " + c.second.text());
    auto a = c.first.make();
    auto b = c.second.make();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(intersects(a, b), c.expected);
    EXPECT_EQ(intersects(b, a), c.expected);
}

} // namespace

TEST(Intersects, PointPoint) {
    const Case cases[] = {
        {{'P', 3, 4}, {'P', 3, 4}, true},
        {{'P', 3, 4}, {'P', 4, 4}, false},
        {{'P', 3, 4}, {'P', 3, 5}, false},
        {{'P', MIN, MAX}, {'P', MIN, MAX}, true},
        {{'P', MIN, MIN}, {'P', MAX, MAX}, false},
    };
    for (const Case& c : cases) check(c);
}

TEST(Intersects, PointLine) {
    const Case cases[] = {
        {{'L', 0, 0, 10, 0}, {'P', 10, 0}, true},   // the end counts
        {{'L', 0, 0, 10, 0}, {'P', 5, 0}, true},
        {{'L', 0, 0, 10, 0}, {'P', 0, 0}, false},   // the start does not
        {{'L', 0, 0, 10, 0}, {'P', 11, 0}, false},
        {{'L', 0, 0, 10, 0}, {'P', -1, 0}, false},
        {{'L', 10, 0, 0, 0}, {'P', 0, 0}, true},    // reversed: now the end
        {{'L', 10, 0, 0, 0}, {'P', 10, 0}, false},
        {{'L', 0, 0, 10, 10}, {'P', 5, 5}, true},
        {{'L', 0, 0, 10, 10}, {'P', 5, 6}, false},
        {{'L', 0, 0, 1000, 0}, {'P', 999, 1}, true},  // within the cosine tolerance
        {{'L', 0, 0, 1000, 0}, {'P', 1000, 1}, false}, // in direction but beyond the end
        {{'L', 0, 0, 1000, 0}, {'P', 500, 5}, false},  // outside the tolerance
        {{'L', 5, 5, 5, 5}, {'P', 5, 5}, false},       // zero length holds no point
        {{'L', 5, 5, 5, 5}, {'P', 6, 5}, false},
        {{'L', MIN, MIN, MAX, MAX}, {'P', 0, 0}, true},
        {{'L', MIN, MIN, MAX, MAX}, {'P', MAX, MAX}, true},
        {{'L', MIN, MIN, MAX, MAX}, {'P', MAX, MIN}, false},
    };
    for (const Case& c : cases) check(c);
}

TEST(Intersects, PointCircle) {
    const Case cases[] = {
        {{'C', 0, 0, 5}, {'P', 3, 4}, true},  // on the rim
        {{'C', 0, 0, 4}, {'P', 3, 4}, false},
        {{'C', 7, 7, 0}, {'P', 7, 7}, true},  // radius 0 holds its centre
        {{'C', 7, 7, 0}, {'P', 7, 8}, false},
        {{'C', MIN, 0, MAX}, {'P', MAX, 0}, false},
        {{'C', MIN, MIN, MAX}, {'P', MIN, 0}, false},
        {{'C', 0, 0, MAX}, {'P', MAX - 200, 0}, true},
        {{'C', MIN, MIN, MAX}, {'P', -1000, MIN}, true},
        // The distance MAX rounds up to 2^31 in single precision, just beyond the radius.
        {{'C', 0, 0, MAX}, {'P', MAX, 0}, false},
    };
    for (const Case& c : cases) check(c);
}

TEST(Intersects, PointRectangle) {
    const Case cases[] = {
        {{'R', 0, 0, 10, 10}, {'P', 10, 10}, true},  // edges are inclusive
        {{'R', 0, 0, 10, 10}, {'P', 0, 0}, true},
        {{'R', 0, 0, 10, 10}, {'P', 11, 10}, false},
        {{'R', 0, 0, 10, 10}, {'P', 5, -1}, false},
        {{'R', 5, 5, 5, 5}, {'P', 5, 5}, true},      // a single cell
        {{'R', 5, 5, 5, 5}, {'P', 5, 6}, false},
        {{'R', MIN, MIN, MAX, MAX}, {'P', MAX, MIN}, true},
    };
    for (const Case& c : cases) check(c);
}

TEST(Intersects, LineLine) {
    const Case cases[] = {
        {{'L', 0, 0, 10, 10}, {'L', 0, 10, 10, 0}, true},
        {{'L', 0, 0, 1, 0}, {'L', 5, 0, 6, 0}, true},     // collinear, apart
        {{'L', 0, 0, 10, 0}, {'L', 0, 1, 10, 1}, false},  // parallel
        {{'L', 0, 0, 5, 5}, {'L', 5, 5, 10, 0}, true},    // touching ends
        {{'L', 0, 0, 10, 0}, {'L', 5, 0, 5, 10}, true},   // T junction
        {{'L', 0, 0, 10, 0}, {'L', 5, 1, 5, 10}, false},
        {{'L', 0, 0, 10, 0}, {'L', 5, 0, 5, 0}, true},    // zero length on the line
        {{'L', 0, 0, 10, 0}, {'L', 5, 1, 5, 1}, false},
        {{'L', 0, 0, 10, 0}, {'L', 20, 0, 20, 0}, true},  // zero length, collinear
        {{'L', 3, 3, 3, 3}, {'L', 4, 4, 4, 4}, true},     // two zero lengths never separate
        {{'L', MIN, MIN, MAX, MAX}, {'L', MIN, MAX, MAX, MIN}, true},
        {{'L', MIN, MIN, MAX, MAX}, {'L', MIN, MAX, MIN + 1, MAX}, false},
        {{'L', MIN, MIN, MAX, MAX}, {'L', MAX, MIN, MAX, MIN + 1}, false},
        {{'L', MIN, MIN, MAX, MAX - 1}, {'L', MIN, MIN + 1, MAX, MAX}, false},
    };
    for (const Case& c : cases) check(c);
}

TEST(Intersects, LineCircle) {
    const Case cases[] = {
        {{'L', 0, 0, 100, 0}, {'C', 50, 10, 10}, false},  // tangent between the ends
        {{'L', 0, 0, 100, 0}, {'C', 50, 10, 11}, true},
        {{'L', 0, 0, 100, 0}, {'C', 100, 10, 10}, true},  // tangent at the end
        {{'L', 0, 0, 100, 0}, {'C', 0, 10, 10}, true},    // tangent at the start
        {{'L', 0, 0, 100, 0}, {'C', -3, 0, 3}, true},
        {{'L', 0, 0, 100, 0}, {'C', -4, 0, 3}, false},
        {{'L', 0, 0, 100, 0}, {'C', 104, 0, 3}, false},
        {{'L', -10, 0, 10, 0}, {'C', 0, 0, 0}, false},    // through a radius-0 centre: strict
        {{'L', 5, 5, 5, 5}, {'C', 8, 9, 5}, true},        // zero length on the rim
        {{'L', 5, 5, 5, 5}, {'C', 8, 9, 4}, false},
        {{'L', MIN, MIN, MAX, MAX}, {'C', 0, 0, 1}, true},
        {{'L', MIN, MIN, MAX, MAX}, {'C', MAX, MIN, MAX}, false},
        {{'L', MIN, 0, MAX, 0}, {'C', 0, MAX, MAX}, false},
        {{'L', MIN, 0, MAX, 0}, {'C', 0, MIN / 2, MAX}, true},
        {{'L', MIN, 0, MAX, 0}, {'C', 0, MIN, MAX}, false},  // 2^31 away: one beyond the radius
    };
    for (const Case& c : cases) check(c);
}

TEST(Intersects, LineRectangle) {
    const Case cases[] = {
        {{'L', 2, 2, 8, 8}, {'R', 0, 0, 10, 10}, true},      // inside
        {{'L', -5, 5, 15, 5}, {'R', 0, 0, 10, 10}, true},    // through, ends outside
        {{'L', 10, -5, 10, 0}, {'R', 0, 0, 10, 10}, true},   // end on a corner
        {{'L', 20, 0, 30, 0}, {'R', 0, 0, 10, 10}, true},    // collinear with the top edge
        {{'L', 20, 5, 30, 5}, {'R', 0, 0, 10, 10}, false},
        {{'L', 11, 0, 20, -9}, {'R', 0, 0, 10, 10}, false},
        {{'L', 20, 0, 20, 0}, {'R', 0, 0, 10, 10}, true},    // zero length beside the top edge
        {{'L', 5, 5, 5, 5}, {'R', 0, 0, 10, 10}, true},
        {{'L', 0, 0, 10, 10}, {'R', 5, 5, 5, 5}, true},      // through a single cell
        {{'L', 0, 1, 10, 11}, {'R', 5, 5, 5, 5}, false},
        {{'L', MIN, MIN, MAX, MAX}, {'R', -1, -1, 1, 1}, true},
        {{'L', MIN, MAX, MIN + 1, MAX}, {'R', MAX - 1, MIN, MAX, MIN + 1}, false},
    };
    for (const Case& c : cases) check(c);
}

TEST(Intersects, CircleCircle) {
    const Case cases[] = {
        {{'C', 0, 0, 5}, {'C', 10, 0, 5}, true},  // touching
        {{'C', 0, 0, 5}, {'C', 11, 0, 5}, false},
        {{'C', 0, 0, 0}, {'C', 0, 0, 0}, true},
        {{'C', 0, 0, 1}, {'C', 0, 0, 100}, true}, // one inside the other
        {{'C', 0, 0, MAX}, {'C', MAX, 0, MAX}, true},  // the radius sum exceeds 32 bits
        {{'C', MIN, MIN, 0}, {'C', MAX, MAX, MAX}, false},
    };
    for (const Case& c : cases) check(c);
}

TEST(Intersects, CircleRectangle) {
    const Case cases[] = {
        {{'C', 5, 5, 0}, {'R', 0, 0, 10, 10}, true},     // centre inside
        {{'C', 50, 50, 100}, {'R', 0, 0, 10, 10}, true}, // rectangle inside the circle
        {{'C', 15, 5, 5}, {'R', 0, 0, 10, 10}, false},   // tangent to the middle of an edge
        {{'C', 15, 5, 6}, {'R', 0, 0, 10, 10}, true},
        {{'C', 13, 14, 5}, {'R', 0, 0, 10, 10}, true},   // reaches a corner exactly
        {{'C', 13, 14, 4}, {'R', 0, 0, 10, 10}, false},
        {{'C', 8, 9, 5}, {'R', 5, 5, 5, 5}, true},       // single cell on the rim
        {{'C', 8, 9, 4}, {'R', 5, 5, 5, 5}, false},
        {{'C', 0, 0, MAX}, {'R', MIN, MIN, MAX, MAX}, true},
        {{'C', MIN, MIN, MAX}, {'R', MAX - 1, MAX - 1, MAX, MAX}, false},
    };
    for (const Case& c : cases) check(c);
}

TEST(Intersects, RectangleRectangle) {
    const Case cases[] = {
        {{'R', 0, 0, 10, 10}, {'R', 10, 10, 20, 20}, true},  // touching corners
        {{'R', 0, 0, 10, 10}, {'R', 11, 0, 20, 10}, false},
        {{'R', 0, 0, 10, 10}, {'R', 0, 11, 10, 20}, false},
        {{'R', 0, 0, 10, 10}, {'R', 2, 2, 3, 3}, true},      // contained
        {{'R', 0, 5, 20, 5}, {'R', 5, 0, 5, 20}, true},      // two lines of cells crossing
        {{'R', 4, 4, 4, 4}, {'R', 4, 4, 4, 4}, true},
        {{'R', MIN, MIN, MAX, MAX}, {'R', MAX, MAX, MAX, MAX}, true},
        {{'R', MIN, MIN, MIN, MIN}, {'R', MAX, MAX, MAX, MAX}, false},
    };
    for (const Case& c : cases) check(c);
}

TEST(Intersects, InvertedRectangleContainsNothing) {
    auto r = createRectangle(0, 0, 10, 10);
    r->setLeft(11);
    EXPECT_FALSE(intersects(r, createPoint(10, 5)));
    EXPECT_FALSE(intersects(createPoint(5, 5), r));
}

namespace {

// A shape of no known kind, or one whose kind number belies its interface.
class ForeignShape : public IShape {
public:
    explicit ForeignShape(int type) : type_(type) {}
    int getType() const override { return type_; }
    std::shared_ptr<IPoint> asPoint() override { return {}; }
    std::shared_ptr<ILine> asLine() override { return {}; }
    std::shared_ptr<ICircle> asCircle() override { return {}; }
    std::shared_ptr<IRectangle> asRectangle() override { return {}; }
    std::shared_ptr<IShape> asGroup() override { return {}; }
    std::shared_ptr<IShape> clone() const override { return {}; }

private:
    int type_;
};

// A point of another class: read through its kind interface like the factory's points.
class OtherPoint : public IPoint {
public:
    int getType() const override { return POINT; }
    std::shared_ptr<IPoint> asPoint() override { return {}; }
    std::shared_ptr<ILine> asLine() override { return {}; }
    std::shared_ptr<ICircle> asCircle() override { return {}; }
    std::shared_ptr<IRectangle> asRectangle() override { return {}; }
    std::shared_ptr<IShape> asGroup() override { return {}; }
    std::shared_ptr<IShape> clone() const override { return {}; }
    bool setX(int32_t) override { return true; }
    int32_t getX() const override { return 3; }
    bool setY(int32_t) override { return true; }
    int32_t getY() const override { return 4; }
};

} // namespace

TEST(Intersects, OtherClassesAreReadThroughTheirKind) {
    std::shared_ptr<IShape> other = std::make_shared<OtherPoint>();
    std::shared_ptr<IShape> circle = createCircle(0, 0, 5);
    EXPECT_TRUE(intersects(other, circle));
    EXPECT_TRUE(intersects(circle, other));
    circle->asCircle()->setRadius(4);
    EXPECT_FALSE(intersects(other, circle));
}

TEST(Intersects, MissingOrUnknownShapesNeverIntersect) {
    std::shared_ptr<IShape> point = createPoint(0, 0);
    std::shared_ptr<IShape> none;
    EXPECT_FALSE(intersects(point, none));
    EXPECT_FALSE(intersects(none, point));
    EXPECT_FALSE(intersects(none, none));
    for (int type : {0, 1, 4, 5, -1}) {
        SCOPED_TRACE(type);
        std::shared_ptr<IShape> foreign = std::make_shared<ForeignShape>(type);
        EXPECT_FALSE(intersects(point, foreign));
        EXPECT_FALSE(intersects(foreign, point));
    }
}

// Every pair of kinds over coordinates at and near the ends of the 32-bit range: the
// sanitizer build fails on any overflow, and the order of the arguments never matters.
TEST(Intersects, ExtremeCoordinatesAreSafeAndSymmetric) {
    const int32_t values[] = {MIN, MIN + 1, -1, 0, 1, MAX - 1, MAX};
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> pick(0, 6);
    std::uniform_int_distribution<int> kind(0, 3);
    auto any = [&] {
        const int32_t v[4] = {values[pick(random)], values[pick(random)], values[pick(random)],
                              values[pick(random)]};
        switch (kind(random)) {
        case 0: return std::shared_ptr<IShape>(createPoint(v[0], v[1]));
        case 1: return std::shared_ptr<IShape>(createLine(v[0], v[1], v[2], v[3]));
        case 2: return std::shared_ptr<IShape>(createCircle(v[0], v[1], v[2] < 0 ? MAX : v[2]));
        default: return std::shared_ptr<IShape>(createRectangle(v[0], v[1], v[2], v[3]));
        }
    };
    for (int i = 0; i < 20000; ++i) {
        auto a = any();
        auto b = any();
        ASSERT_EQ(intersects(a, b), intersects(b, a)) << i;
    }
}
