// The desktop the window lives on: the size of the primary display.
#pragma once

#include <cstdint>

namespace QvFrame {

struct DisplaySize {
    int32_t width = 0;
    int32_t height = 0;
};

// The primary display's desktop size in pixels; 0 x 0 when no display can be asked.
DisplaySize getPrimaryDisplaySize();

} // namespace QvFrame
