// Frames as lines of text: the form a recording holds.
#include "input/FrameText.h"

#include <gtest/gtest.h>

namespace {

// Sets a value in every field kind. 1 << 15 is bit 15 of joystick 1, which is btn12.
QvInput::InputState busyFrame()
{
    QvInput::InputState state;
    state.down.set(0x41);  // key.a
    state.down.set(0xA0);  // key.lshift
    state.down.set(0x01);  // mouse.left
    state.cursorX = 3;
    state.cursorY = -4;
    state.screenX = 100;
    state.screenY = 200;
    state.wheel = -2;
    state.joysticks[1] = 1 << 15; // joy1.btn12
    state.joysticks[3] = 1 << 0;  // joy3.left
    state.active = false;
    return state;
}

// Fields at their defaults are not written: wheel 0, no buttons and active all give an empty line.
// Keys and buttons follow the name table, then the cursor values, the wheel, joystick bits, and
// inactive last.
TEST(FrameText, FormatsInTheOrderOfTheNameTable)
{
    EXPECT_EQ(QvInput::formatFrame(busyFrame()),
              "key.a key.lshift mouse.left mouse.gx=100 mouse.gy=200 mouse.x=3 mouse.y=-4 mouse.wheel=-2 "
              "joy1.btn12 joy3.left inactive");
    EXPECT_EQ(QvInput::formatFrame(QvInput::InputState{}), "");
}

// extreme sets every third code from 0 to 255. Codes with no name are lost when formatting, so
// named can differ from extreme, but formatting named again is stable. The cursor extremes and all
// 16 bits of each joystick survive intact.
TEST(FrameText, ParsesWhatItFormats)
{
    QvInput::InputState extreme;
    extreme.cursorX = INT32_MIN;
    extreme.screenY = INT32_MAX;
    extreme.joysticks = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    for (int code = 0; code < 256; code += 3)
        extreme.down.set(static_cast<size_t>(code));
    for (const QvInput::InputState& state : {busyFrame(), QvInput::InputState{}, extreme}) {
        // Only named codes survive: a frame of the devices never holds any other.
        QvInput::InputState named;
        std::string error;
        ASSERT_TRUE(QvInput::parseFrame(QvInput::formatFrame(state), named, error)) << error;
        QvInput::InputState again;
        ASSERT_TRUE(QvInput::parseFrame(QvInput::formatFrame(named), again, error)) << error;
        EXPECT_EQ(again, named);
        EXPECT_EQ(named.cursorX, state.cursorX);
        EXPECT_EQ(named.joysticks, state.joysticks);
    }
    QvInput::InputState parsed;
    std::string error;
    // busyFrame uses only named codes, so it comes back unchanged.
    ASSERT_TRUE(QvInput::parseFrame(QvInput::formatFrame(busyFrame()), parsed, error));
    EXPECT_EQ(parsed, busyFrame());
}

// Tokens may come in any order and be split by tabs or several spaces. A trailing \r is ignored.
TEST(FrameText, AcceptsAnyOrderBlanksTabsAndCarriageReturn)
{
    QvInput::InputState state;
    std::string error;
    ASSERT_TRUE(QvInput::parseFrame("\tinactive  mouse.y=-4 joy3.left\tmouse.gy=200 key.lshift mouse.x=3 "
                                    "mouse.gx=100 mouse.wheel=-2 key.a joy1.btn12 mouse.left\r",
                                    state, error))
        << error;
    EXPECT_EQ(state, busyFrame());
}

struct BadLine {
    const char* line;
    const char* error;
};

TEST(FrameText, RefusesWhatIsNotAFrame)
{
    // The cases cover: names are case-sensitive, a flag given a value, a value left out, numbers
    // that are empty, decimal, signed with + or out of range, the wheel name given a value, a
    // comma that is no separator, and a missing name.
    const BadLine cases[] = {
        {"key.A", "unknown input 'key.A'"},
        {"key.a=1", "no value can be given to 'key.a=1'"},
        {"mouse.x", "a value is needed in 'mouse.x'"},
        {"mouse.x=", "not a 32-bit integer in 'mouse.x='"},
        {"mouse.x=1.5", "not a 32-bit integer in 'mouse.x=1.5'"},
        {"mouse.x=+1", "not a 32-bit integer in 'mouse.x=+1'"},
        {"mouse.y=2147483648", "not a 32-bit integer in 'mouse.y=2147483648'"},
        {"mouse.wheelu=1", "the wheel is written as mouse.wheel=N, not 'mouse.wheelu=1'"},
        {"key.a,key.b", "unknown input 'key.a,key.b'"},
        {"=3", "unknown input '=3'"},
    };
    for (const BadLine& c : cases) {
        QvInput::InputState state;
        std::string error;
        EXPECT_FALSE(QvInput::parseFrame(c.line, state, error)) << c.line;
        EXPECT_EQ(error, c.error);
    }
}

} // namespace
