// The shape classes: factories, setters, self handles and copies.
#include "collision/ICircle.h"
#include "collision/ILine.h"
#include "collision/IPoint.h"
#include "collision/IRectangle.h"

#include <gtest/gtest.h>

using namespace QvCollision;

// Shapes are built in kind order point, line, circle, rectangle, so index i must have kind number
// i + 1, exactly one non-null as* accessor (its own kind), and a null asGroup.
TEST(Shape, KindNumbersAndSelfHandles) {
    std::shared_ptr<IShape> shapes[] = {createPoint(1, 2), createLine(1, 2, 3, 4),
                                        createCircle(1, 2, 3), createRectangle(1, 2, 3, 4)};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        IShape& s = *shapes[i];
        EXPECT_EQ(s.getType(), i + 1);
        // Each as* gives the same object for its own kind only.
        EXPECT_EQ(s.asPoint().get() != nullptr, i == 0);
        EXPECT_EQ(s.asLine().get() != nullptr, i == 1);
        EXPECT_EQ(s.asCircle().get() != nullptr, i == 2);
        EXPECT_EQ(s.asRectangle().get() != nullptr, i == 3);
        EXPECT_EQ(s.asGroup(), nullptr);
    }
    // Being non-null is not enough: each own-kind handle must point at the very object the factory
    // returned, not at a copy.
    EXPECT_EQ(shapes[0]->asPoint().get(), shapes[0].get());
    EXPECT_EQ(shapes[1]->asLine().get(), shapes[1].get());
    EXPECT_EQ(shapes[2]->asCircle().get(), shapes[2].get());
    EXPECT_EQ(shapes[3]->asRectangle().get(), shapes[3].get());
}

TEST(Shape, PointAndLineStoreWhatTheyAreGiven) {
    auto p = createPoint(-3, 7);
    EXPECT_EQ(p->getX(), -3);
    EXPECT_EQ(p->getY(), 7);
    // Both int32 extremes are accepted as point coordinates, and each setter reports success.
    EXPECT_TRUE(p->setX(INT32_MIN));
    EXPECT_TRUE(p->setY(INT32_MAX));
    EXPECT_EQ(p->getX(), INT32_MIN);
    EXPECT_EQ(p->getY(), INT32_MAX);

    // The direction is kept: start and end are not swapped.
    auto l = createLine(10, 20, 0, 5);
    EXPECT_EQ(l->getStartX(), 10);
    EXPECT_EQ(l->getStartY(), 20);
    EXPECT_EQ(l->getEndX(), 0);
    EXPECT_EQ(l->getEndY(), 5);
    EXPECT_TRUE(l->setStartX(1));
    EXPECT_TRUE(l->setStartY(2));
    EXPECT_TRUE(l->setEndX(3));
    EXPECT_TRUE(l->setEndY(4));
    EXPECT_EQ(l->getStartX(), 1);
    EXPECT_EQ(l->getStartY(), 2);
    EXPECT_EQ(l->getEndX(), 3);
    EXPECT_EQ(l->getEndY(), 4);
}

// A negative radius makes the factory return null and makes the setter return false without
// changing anything: the radius is still 5 after the tries with -3 and INT32_MIN. A radius of zero
// is allowed.
TEST(Shape, CircleRefusesNegativeRadius) {
    EXPECT_EQ(createCircle(0, 0, -1), nullptr);
    auto c = createCircle(4, 5, 0);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getRadius(), 0);
    EXPECT_TRUE(c->setRadius(5));
    EXPECT_FALSE(c->setRadius(-3));
    EXPECT_FALSE(c->setRadius(INT32_MIN));
    EXPECT_EQ(c->getRadius(), 5);
    EXPECT_TRUE(c->setX(-1));
    EXPECT_TRUE(c->setY(-2));
    EXPECT_EQ(c->getX(), -1);
    EXPECT_EQ(c->getY(), -2);
}

// createRectangle(10, 20, 0, 5) orders its corners, giving left 0, right 10, top 5 and bottom 20.
// setLeft(30) then stores 30 as asked, leaving left beyond right at 10.
TEST(Shape, RectangleFactoryNormalisesSettersDoNot) {
    auto r = createRectangle(10, 20, 0, 5);
    EXPECT_EQ(r->getLeft(), 0);
    EXPECT_EQ(r->getTop(), 5);
    EXPECT_EQ(r->getRight(), 10);
    EXPECT_EQ(r->getBottom(), 20);

    EXPECT_TRUE(r->setLeft(30));
    EXPECT_EQ(r->getLeft(), 30);
    EXPECT_EQ(r->getRight(), 10);

    // The clone of that inverted rectangle comes back ordered again, with left 10 and right 30, as
    // the factory would order it.
    auto copy = r->clone()->asRectangle();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getLeft(), 10);
    EXPECT_EQ(copy->getTop(), 5);
    EXPECT_EQ(copy->getRight(), 30);
    EXPECT_EQ(copy->getBottom(), 20);
}

TEST(Shape, CloneIsAnIndependentCopy) {
    auto p = createPoint(1, 2);
    auto pc = p->clone()->asPoint();
    ASSERT_NE(pc, nullptr);
    EXPECT_NE(pc.get(), p.get());
    // After the original's x becomes 9, the clone still reads 1, so the two share no coordinates.
    p->setX(9);
    EXPECT_EQ(pc->getX(), 1);
    EXPECT_EQ(pc->getY(), 2);

    // The factory's result is a temporary that is gone at the end of the statement; the handle
    // from asLine is what keeps the clone alive.
    auto l = createLine(4, 3, 2, 1)->clone()->asLine();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->getStartX(), 4);
    EXPECT_EQ(l->getEndY(), 1);

    auto c = createCircle(1, 2, 3)->clone()->asCircle();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getX(), 1);
    EXPECT_EQ(c->getY(), 2);
    EXPECT_EQ(c->getRadius(), 3);
}
