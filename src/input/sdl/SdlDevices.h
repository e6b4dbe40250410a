// Keyboard, mouse and joysticks over SDL. Keys, buttons, the cursor, the wheel and the focus
// are kept from the SDL events as they enter the event queue (an event watch), not from SDL's
// own keyboard and mouse state: that state only follows the platform's devices, while the
// events are also what a test or another part of the program pushes. Joysticks are read
// through SDL's joystick API. Includes SDL; nothing outside src/input/sdl/ in this folder does.
#pragma once

#include "input/IDevices.h"

#include <SDL.h>

#include <array>
#include <atomic>
#include <bitset>
#include <cstdint>

namespace QvInput::Sdl {

class SdlDevices final : public IDevices {
public:
    SdlDevices();
    ~SdlDevices() override;
    SdlDevices(const SdlDevices&) = delete;
    SdlDevices& operator=(const SdlDevices&) = delete;

    void read(void* window, InputState& state) override;
    void warpCursor(void* window, int32_t x, int32_t y) override;
    void showCursor(bool shown) override;

private:
    static int SDLCALL watch(void* self, SDL_Event* event);
    void take(const SDL_Event& event);
    void takeWheel(const SDL_MouseWheelEvent& wheel);
    void trackCursor(Uint32 windowId, int x, int y);
    void readCursor(SDL_Window* window, InputState& state) const;
    // Closes unplugged joysticks and gives new ones the lowest free slot.
    void updateJoysticks();

    std::bitset<SDL_NUM_SCANCODES> keys_; // scancodes held
    uint32_t buttons_ = 0;                // bit b: SDL mouse button b + 1 held
    Uint32 focus_ = 0;                    // the window with the keyboard focus; 0 for none
    Uint32 cursorWindow_ = 0;             // the window the last cursor position is relative to
    int cursorX_ = 0;
    int cursorY_ = 0;
    bool cursorTracked_ = false;          // events follow the cursor (it is over or captured by a window)
    bool globalCursor_ = false;           // the platform tells the cursor's place anywhere on screen
    double wheelRemainder_ = 0;           // part of a notch not counted yet (high-resolution wheels)
    int32_t wheelNotches_ = 0;            // whole notches towards the user since the last read
    bool joystickReady_ = false;
    std::atomic<bool> joysticksChanged_{true}; // set by the event watch, on whichever thread
    std::array<SDL_Joystick*, JoystickCount> joysticks_{};
};

std::shared_ptr<IDevices> createSdlDevices();

} // namespace QvInput::Sdl
