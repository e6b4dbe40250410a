// From a joystick's stick and buttons to the sixteen inputs joyN.* read: a direction counts
// once the stick is more than a third of its way from the centre, buttons 1 to 12 as they are.
#pragma once

#include <cstdint>

namespace QvInput {

// The points on an axis's range that a direction must pass.
struct AxisThresholds {
    int64_t low;  // below: left or up
    int64_t high; // above: right or down
};

// Thresholds at a third and two thirds of the range [min, max].
AxisThresholds axisThresholds(int64_t min, int64_t max);

// The inputs that read 1, as bits by input type (0 left, 1 up, 2 right, 3 down, 4 + b button b
// + 1), for a stick at (x, y) and the buttons in buttonMask (bit b: button b + 1).
uint16_t joystickInputs(int64_t x, int64_t y, const AxisThresholds& xAxis, const AxisThresholds& yAxis,
                        uint32_t buttonMask);

} // namespace QvInput
