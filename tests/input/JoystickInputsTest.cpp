// Directions at a third of an axis's range, and the twelve buttons.
#include "input/JoystickInputs.h"

#include <gtest/gtest.h>

namespace {

// Each case pairs an axis range with the low and high thresholds that axisThresholds is expected
// to return for it.
struct RangeCase {
    int64_t min, max, low, high;
};

// Worked example: for 0..65535 the expected low is 21845 and the expected high is 43690, a third
// and two thirds of the span. The 0..0 case expects both thresholds to collapse to 0.
TEST(JoystickInputs, ThresholdsSplitTheRangeInThirds)
{
    const RangeCase cases[] = {
        {0, 65535, 21845, 43690},       // a range that starts at 0
        {-32768, 32767, -10923, 10922}, // SDL's axes
        {0, 0, 0, 0},
        {-3, 3, -1, 1},
    };
    for (const RangeCase& c : cases) {
        const QvInput::AxisThresholds t = QvInput::axisThresholds(c.min, c.max);
        EXPECT_EQ(t.low, c.low) << c.min << ".." << c.max;
        EXPECT_EQ(t.high, c.high) << c.min << ".." << c.max;
    }
}

// x and y are raw axis positions, buttons is a mask of pressed buttons, and inputs holds the
// expected result bits.
struct StickCase {
    int64_t x, y;
    uint32_t buttons;
    uint16_t inputs;
};

// Per the cases, bits 0 to 3 are left, up, right and down, and bits 4 to 15 are buttons 1 to 12.
// Button bit 0 maps to input bit 4 and bit 0x800 maps to bit 15.
TEST(JoystickInputs, DirectionsPastTheThresholdsAndButtons)
{
    const QvInput::AxisThresholds axis = QvInput::axisThresholds(0, 65535);
    const StickCase cases[] = {
        {32767, 32767, 0, 0},
        {21844, 32767, 0, 1 << 0},  // left below 21845
        {21845, 32767, 0, 0},
        {43691, 32767, 0, 1 << 2},  // right above 43690
        {43690, 32767, 0, 0},
        {32767, 0, 0, 1 << 1},
        {32767, 65535, 0, 1 << 3},
        {0, 0, 0, (1 << 0) | (1 << 1)},
        {32767, 32767, 0x1, 1 << 4},
        {32767, 32767, 0x800, 1 << 15},
        {32767, 32767, 0xF000, 0},  // only twelve buttons
    };
    for (const StickCase& c : cases)
        EXPECT_EQ(QvInput::joystickInputs(c.x, c.y, axis, axis, c.buttons), c.inputs) << c.x << "," << c.y;
}

} // namespace
