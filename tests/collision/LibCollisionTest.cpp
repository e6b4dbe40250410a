// The Collision library seen from scripts: constructor forms and their errors, properties,
// and intersects with shapes and with values that are not shapes.
#include "collision/LibCollision.h"

#include "io/Unicode.h"
#include "script/ScriptTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Quorvantis;

namespace {

// Each test gets its own library list on MachineTest's machine, with the Collision library loaded
// and the describe helper defined.
class LibCollision : public QvTest::MachineTest {
protected:
    void SetUp() override
    {
        MachineTest::SetUp();
        m_libraries = std::make_unique<LibraryList>(m_vm);
        // The library must load before the script below runs, because describe refers to the
        // Collision classes.
        ASSERT_TRUE(m_libraries->load(createCollisionLibrary()));
        // describe treats anything that is not a point, line or circle as a rectangle, so it only
        // means something for the four shape kinds.
        ASSERT_TRUE(Script::runText(m_vm, uR"(
            function describe(s) {
                if (s instanceof Collision.Point) return "P " + s.x + " " + s.y;
                if (s instanceof Collision.Line) return "L " + s.sx + " " + s.sy + " " + s.ex + " " + s.ey;
                if (s instanceof Collision.Circle) return "C " + s.x + " " + s.y + " " + s.radius;
                return "R " + s.left + " " + s.top + " " + s.right + " " + s.bottom;
            }
        )"));
    }

    void TearDown() override
    {
        // The list is unloaded and destroyed before MachineTest::TearDown, while the machine it
        // was made with still exists.
        m_libraries->unload();
        m_libraries.reset();
        MachineTest::TearDown();
    }

    // The result of a function body in text form.
    std::string value(const std::string& body)
    {
        const auto result = eval(QvIO::utf8ToUtf16(body));
        // A failed evaluation becomes the text "<failed>", so it shows up as an ordinary mismatch
        // in the comparison instead of an empty result.
        return result ? QvIO::utf16ToUtf8(*result) : "<failed>";
    }
    // What a statement threw; empty when it threw nothing.
    std::string thrown(const std::string& statement)
    {
        return QvIO::utf16ToUtf8(thrownBy(QvIO::utf8ToUtf16(statement)));
    }

    std::unique_ptr<LibraryList> m_libraries;
};

// A script expression and the text it should produce, either through describe or as a thrown
// message.
struct Case {
    const char* expression;
    const char* expected;
};

} // namespace

TEST_F(LibCollision, ConstructorForms) {
    // The rectangle forms show that the two corners are sorted into edges: from (10, 20, 0, 5),
    // left is 0, top 5, right 10 and bottom 20.
    const Case cases[] = {
        {"Collision.Point(3, 4)", "P 3 4"},
        {"Collision.Point([3, 4, 9])", "P 3 4"},      // extra elements are ignored
        {"Collision.Point(3.9, -4.9)", "P 3 -4"},     // floats truncate toward zero
        {"Collision.Point([3.9, 4])", "P 3 4"},
        {"Collision.Line(1, 2, 3, 4)", "L 1 2 3 4"},
        {"Collision.Line([1, 2], [3, 4])", "L 1 2 3 4"},
        {"Collision.Line([1, 2, 3, 4, 5])", "L 1 2 3 4"},
        {"Collision.Line(3, 4, 1, 2)", "L 3 4 1 2"},  // the direction is kept
        {"Collision.Circle(1, 2, 3)", "C 1 2 3"},
        {"Collision.Circle([0, 0], 5)", "C 0 0 5"},
        {"Collision.Circle([1, 2, 3])", "C 1 2 3"},
        {"Collision.Circle(1, 2, 0)", "C 1 2 0"},
        {"Collision.Rectangle(10, 20, 0, 5)", "R 0 5 10 20"},
        {"Collision.Rectangle([10, 20], [0, 5])", "R 0 5 10 20"},
        {"Collision.Rectangle([10, 20, 0, 5])", "R 0 5 10 20"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(value(std::string("return describe(") + c.expression + ");"), c.expected)
            << c.expression;
}

TEST_F(LibCollision, ConstructorErrors) {
    // A negative radius fails creation itself, while a wrong count, a non-number or a short array
    // fails earlier as a parameter error: [0, 0] alone gives the circle only two numbers.
    const Case cases[] = {
        {"Collision.Circle(0, 0, -1)", "failed create instance"},
        {"Collision.Circle([0, 0], -5)", "failed create instance"},
        {"Collision.Circle([0, 0, -5])", "failed create instance"},
        {"Collision.Circle([0, 0])", "wrong number of parameters"},
        {"Collision.Line([0, 0], [5])", "wrong number of parameters"},
        {"Collision.Point()", "wrong number of parameters"},
        {"Collision.Point(1)", "wrong number of parameters"},
        {"Collision.Point(1, 2, 3)", "wrong number of parameters"},
        {"Collision.Point(\"1\", 2)", "wrong number of parameters"},
        {"Collision.Point([1, \"2\"])", "wrong number of parameters"},
        {"Collision.Point([1], 2)", "wrong number of parameters"},
        {"Collision.Rectangle([0, 0, 1])", "wrong number of parameters"},
        {"Collision.Rectangle([0, 0], 1, 1)", "wrong number of parameters"},
    };
    for (const Case& c : cases) EXPECT_EQ(thrown(c.expression), c.expected) << c.expression;
}

TEST_F(LibCollision, PropertiesWriteThrough) {
    // Assigned floats truncate like constructor arguments, so p.y = 8.5 is read back as 8.
    EXPECT_EQ(value("local p = Collision.Point(1, 2); p.x = -7; p.y = 8.5; return describe(p);"),
              "P -7 8");
    EXPECT_EQ(value("local l = Collision.Line(1, 2, 3, 4); l.sx = 5; l.sy = 6; l.ex = 7; l.ey = 8;"
                    "return describe(l);"),
              "L 5 6 7 8");
    // A negative radius is ignored without an error.
    EXPECT_EQ(value("local c = Collision.Circle(0, 0, 5); c.radius = -3; c.x = 1; c.y = 2;"
                    "return describe(c);"),
              "C 1 2 5");
    // Edges are stored as written, not normalised.
    EXPECT_EQ(value("local r = Collision.Rectangle(10, 20, 0, 5); r.left = 30; r.top = 1;"
                    "r.right = 2; r.bottom = 3; return describe(r);"),
              "R 30 1 2 3");
    // Only that an unknown property throws is checked, not the message.
    EXPECT_NE(thrown("Collision.Point(1, 2).z = 1"), "");
}

TEST_F(LibCollision, IntersectsShapes) {
    // The point-circle pair is checked in both orders; (3, 4) lies exactly on the rim of radius 5
    // but outside radius 4.
    const Case cases[] = {
        {"Collision.intersects(Collision.Point(3, 4), Collision.Circle(0, 0, 5))", "true"},
        {"Collision.intersects(Collision.Point(3, 4), Collision.Circle(0, 0, 4))", "false"},
        {"Collision.intersects(Collision.Circle(0, 0, 5), Collision.Point(3, 4))", "true"},
        {"Collision.intersects(Collision.Line(0, 0, 10, 10), Collision.Line(0, 10, 10, 0))", "true"},
        {"Collision.intersects(Collision.Rectangle(0, 0, 10, 10), Collision.Rectangle(10, 10, 20, 20))", "true"},
        {"Collision.intersects(Collision.Rectangle(0, 0, 10, 10), Collision.Line(20, 5, 30, 5))", "false"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(value(std::string("return ") + c.expression + ";"), c.expected) << c.expression;
    // The test sees the shapes as they are now.
    EXPECT_EQ(value("local p = Collision.Point(3, 4); local c = Collision.Circle(0, 0, 5); c.x = 100;"
                    "return Collision.intersects(p, c);"),
              "false");
}

TEST_F(LibCollision, IntersectsRefusesOtherValues) {
    // Each value must be refused whether it comes first or second, even one shaped like a point or
    // a native instance that is not a shape.
    const char* others[] = {
        "5", "null", "{}", "[1, 2]", "\"point\"",
        "(class { x = 3; y = 4; })()",  // a script instance with the right members
        "blob(4)",                      // an instance of another native class
        "Collision.Point.instance()",   // an instance whose constructor never ran
    };
    for (const char* other : others) {
        SCOPED_TRACE(other);
        EXPECT_NE(thrown(std::string("Collision.intersects(") + other + ", Collision.Circle(0, 0, 5))"), "");
        EXPECT_NE(thrown(std::string("Collision.intersects(Collision.Circle(0, 0, 5), ") + other + ")"), "");
    }
    // With a single argument the count is checked first, giving the parameter error instead of a
    // type error.
    EXPECT_EQ(thrown("Collision.intersects(Collision.Point(0, 0))"), "wrong number of parameters");
}

TEST_F(LibCollision, ScriptSubclassesAreShapes) {
    // The subclass reaches Point's constructor with (3, 4) and is accepted as a point: it lies on
    // the rim of radius 5, and moved reads the inherited x to return 4.
    EXPECT_EQ(value("class Marker extends Collision.Point { function moved() { return x + 1; } }"
                    "local m = Marker(3, 4);"
                    "return Collision.intersects(m, Collision.Circle(0, 0, 5)) + \" \" + m.moved();"),
              "true 4");
}
