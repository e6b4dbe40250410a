// The thresholds are a third of the way in from either end, so that a range that does not start
// at 0 (SDL's axes run from -32768 to 32767) is split as evenly as one that does.
#include "input/JoystickInputs.h"

namespace QvInput {

AxisThresholds axisThresholds(int64_t min, int64_t max)
{
    return {(max + 2 * min) / 3, (2 * max + min) / 3};
}

uint16_t joystickInputs(int64_t x, int64_t y, const AxisThresholds& xAxis, const AxisThresholds& yAxis,
                        uint32_t buttonMask)
{
    uint16_t inputs = static_cast<uint16_t>((buttonMask & 0xFFFu) << 4);
    if (x < xAxis.low)
        inputs |= 1u << 0;
    if (y < yAxis.low)
        inputs |= 1u << 1;
    if (x > xAxis.high)
        inputs |= 1u << 2;
    if (y > yAxis.high)
        inputs |= 1u << 3;
    return inputs;
}

} // namespace QvInput
