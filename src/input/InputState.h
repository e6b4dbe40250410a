// What every input reads in one frame: taken once per frame from the devices or from a replay,
// and written to a recording as it is. Getters read nothing else, so a replayed frame reads
// exactly as the recorded one did.
#pragma once

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>
#include <limits>

namespace QvInput {

inline constexpr int JoystickCount = 4;

struct InputState {
    std::bitset<256> down;                      // virtual-key codes held: keys and mouse buttons
    std::array<uint16_t, JoystickCount> joysticks{}; // joystick N: bit t set when input type t reads 1
    int32_t cursorX = 0;                        // the cursor in client coordinates of the window
    int32_t cursorY = 0;
    int32_t screenX = 0;                        // the cursor in screen coordinates
    int32_t screenY = 0;
    int32_t wheel = 0;                          // whole notches since the previous frame; positive towards the user
    bool active = true;                         // the window has the keyboard focus

    // Whether a key or button (by virtual-key code) is held; false for a code out of range.
    bool isDown(int code) const { return code >= 0 && code < 256 && down.test(static_cast<size_t>(code)); }

    bool operator==(const InputState&) const = default;
};

// Coordinates and counts beyond 32 bits stop at the nearest end instead of wrapping.
inline int32_t saturate32(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

} // namespace QvInput
