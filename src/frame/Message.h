// The window messages handlers receive. The pump turns SDL events into these values, which
// keep the numbers of the desktop messages they stand for; parameters are packed as noted.
#pragma once

#include <cstdint>

namespace QvFrame::Message {

constexpr uint32_t DESTROY = 0x0002;     // the native window is going away; no parameters
constexpr uint32_t MOVE = 0x0003;        // lParam: client x (low 16 bits), y (high 16 bits)
constexpr uint32_t SIZE = 0x0005;        // wParam: SIZE_*; lParam: client width (low), height (high)
constexpr uint32_t SETFOCUS = 0x0007;    // keyboard focus gained
constexpr uint32_t KILLFOCUS = 0x0008;   // keyboard focus lost
constexpr uint32_t PAINT = 0x000F;       // the window was exposed
constexpr uint32_t CLOSE = 0x0010;       // close request (close box, window manager, SIGINT/SIGTERM, IWindow::close)
constexpr uint32_t SHOWWINDOW = 0x0018;  // wParam: 1 shown, 0 hidden
constexpr uint32_t KEYDOWN = 0x0100;     // wParam: SDL scancode; lParam: 1 for an auto-repeat, else 0
constexpr uint32_t KEYUP = 0x0101;       // wParam: SDL scancode
constexpr uint32_t CHAR = 0x0102;        // wParam: one UTF-16 code unit of typed text
constexpr uint32_t MOUSEMOVE = 0x0200;   // wParam: MK_* buttons held; lParam: client x (low), y (high)
constexpr uint32_t LBUTTONDOWN = 0x0201; // wParam and lParam as MOUSEMOVE, for each button message
constexpr uint32_t LBUTTONUP = 0x0202;
constexpr uint32_t RBUTTONDOWN = 0x0204;
constexpr uint32_t RBUTTONUP = 0x0205;
constexpr uint32_t MBUTTONDOWN = 0x0207;
constexpr uint32_t MBUTTONUP = 0x0208;
constexpr uint32_t MOUSEWHEEL = 0x020A;  // wParam: notches * WHEEL_DELTA as signed 16 bits in the high
                                         // half, MK_* in the low half; lParam: client x, y
constexpr uint32_t MOUSEHWHEEL = 0x020E; // as MOUSEWHEEL, positive to the right

constexpr int32_t WHEEL_DELTA = 120;

// wParam of SIZE.
constexpr uint32_t SIZE_RESTORED = 0;
constexpr uint32_t SIZE_MINIMIZED = 1;
constexpr uint32_t SIZE_MAXIMIZED = 2;

// Button bits in wParam of the mouse messages.
constexpr uint32_t MK_LBUTTON = 0x0001;
constexpr uint32_t MK_RBUTTON = 0x0002;
constexpr uint32_t MK_MBUTTON = 0x0010;

// Packs two signed 16-bit values the way lParam carries points and sizes.
constexpr int32_t makeLParam(int32_t low, int32_t high) {
    return static_cast<int32_t>((static_cast<uint32_t>(high) << 16) | (static_cast<uint32_t>(low) & 0xFFFFu));
}
constexpr int16_t lowWord(int64_t value) { return static_cast<int16_t>(value & 0xFFFF); }
constexpr int16_t highWord(int64_t value) { return static_cast<int16_t>((value >> 16) & 0xFFFF); }

} // namespace QvFrame::Message
