// Tests that drive input the way the runtime meets it: a headless window, SDL's devices
// attached to the frame input, events pushed into SDL's real queue, and frames taken as the
// host takes them (the pump dispatches, then the frame input advances).
#pragma once

#include "frame/IWindow.h"
#include "frame/MessagePump.h"
#include "input/FrameInput.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

namespace QvTest {

class InputDevicesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { window() = QvFrame::createWindow(u"Input", 320, 240); }
    static void TearDownTestSuite() { window().reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(window());
        QvInput::frameInput().reset();
        QvInput::frameInput().attachDevices(QvInput::createDevices());
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        focus(true);
    }
    void TearDown() override
    {
        QvInput::frameInput().reset();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    static std::shared_ptr<QvFrame::IWindow>& window()
    {
        static std::shared_ptr<QvFrame::IWindow> instance;
        return instance;
    }
    static void* handle() { return window()->getHandle(); }
    static Uint32 windowId() { return SDL_GetWindowID(static_cast<SDL_Window*>(handle())); }

    // The host's frame boundary: dispatch what is queued, then take the frame.
    static void nextFrame()
    {
        int32_t code = 0;
        QvFrame::pumpMessages(window().get(), nullptr, code);
        QvInput::frameInput().advance(handle());
    }

    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); }
    static void focus(bool gained)
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = windowId();
        e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
        push(e);
    }
    static void key(SDL_Scancode code, bool down)
    {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = windowId();
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = code;
        push(e);
    }
    static void mouseButton(Uint8 which, bool down)
    {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = windowId();
        e.button.button = which;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        push(e);
    }
    static void motion(Sint32 x, Sint32 y)
    {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = windowId();
        e.motion.x = x;
        e.motion.y = y;
        push(e);
    }
    // amount: notches away from the user (SDL's sign), fractions for high-resolution wheels.
    static void wheel(float amount)
    {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = windowId();
        e.wheel.preciseY = amount;
        e.wheel.y = static_cast<Sint32>(amount);
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        push(e);
    }
};

} // namespace QvTest
