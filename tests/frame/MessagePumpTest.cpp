/*
 * Tests the message pump by pushing raw SDL events and checking which window messages reach a
 * handler, in what order and with which parameters. The fixture creates a window, drains whatever
 * its creation queued, and installs a handler that records each message and its wParam. The
 * handler answers notHandled, so default handling such as destroying on close still runs. The
 * cases cover where an end request falls among queued events, closing, the translation of window,
 * mouse and text events, a missing window, a system quit, and a restore request passed between two
 * monitors. TearDown flushes the queue so no leftover event reaches the next case.
 */
#include "frame/IMonitor.h"
#include "frame/Message.h"
#include "frame/MessagePump.h"
#include "frame/Window.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

using namespace QvFrame;

namespace {

class MessagePumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = createWindow(u"Pump", 320, 240);
        ASSERT_TRUE(window);
        // What creation queued (shown, exposed, ...) is not part of any case.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        window->addMessageHandler([this](IComponent&, NativeHandle, uint32_t message, uint32_t wParam, int32_t) {
            received.push_back({message, wParam});
            return EventResult::notHandled();
        });
    }
    void TearDown() override { SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT); }

    // The native handle is read as an SDL_Window, so pushed events carry this window's id. The
    // elsewhere case shows that an event with any other id is dropped.
    Uint32 windowId() { return SDL_GetWindowID(static_cast<SDL_Window*>(window->getHandle())); }
    void pushWindowEvent(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = windowId();
        e.window.event = event;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    void pushKey(SDL_Scancode code) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = windowId();
        e.key.keysym.scancode = code;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }

    struct Seen {
        uint32_t message, wParam;
        bool operator==(const Seen&) const = default;
    };
    std::shared_ptr<IWindow> window;
    std::vector<Seen> received;
};

} // namespace

TEST_F(MessagePumpTest, EndRequestComesAfterTheEventsAlreadyQueued) {
    int closes = 0;
    window->addCloseHandler([&](IComponent&) {
        ++closes;
        return EventResult::handled();
    });
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.windowID = windowId();
    wheel.wheel.y = -2;
    ASSERT_EQ(SDL_PushEvent(&wheel), 1);
    pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    // postQuitMessage(7) queues the end request behind the focus, wheel and close events. One pass
    // then delivers those three, returns false and sets code to 7, and the key pushed afterwards
    // stays queued.
    ASSERT_TRUE(postQuitMessage(7));
    pushKey(SDL_SCANCODE_A);  // queued behind the end request

    EXPECT_TRUE(hasPendingMessage());
    EXPECT_TRUE(hasPendingMessage());  // looking removes nothing
    int32_t code = 0;
    EXPECT_FALSE(pumpMessages(window.get(), nullptr, code));
    EXPECT_EQ(code, 7);
    // The wheel's y of -2 becomes -2 * WHEEL_DELTA, cut to 16 bits and shifted into the high word
    // of wParam. The low word stays zero.
    const uint32_t twoNotchesDown = static_cast<uint32_t>(static_cast<uint16_t>(-2 * Message::WHEEL_DELTA)) << 16;
    const std::vector<Seen> before = {{Message::SETFOCUS, 0},
                                      {Message::MOUSEWHEEL, twoNotchesDown},
                                      {Message::CLOSE, 0}};
    EXPECT_EQ(received, before);
    // The close handler returns handled, so CLOSE is counted once and the window is not destroyed,
    // which is why the next pass can still return true.
    EXPECT_EQ(closes, 1);

    // The event behind the end request waits for the next pass.
    EXPECT_TRUE(pumpMessages(window.get(), nullptr, code));
    ASSERT_EQ(received.size(), 4u);
    EXPECT_EQ(received.back(), (Seen{Message::KEYDOWN, SDL_SCANCODE_A}));
    EXPECT_FALSE(hasPendingMessage());
    EXPECT_TRUE(pumpMessages(window.get(), nullptr, code));  // an empty queue returns at once
}

TEST_F(MessagePumpTest, ClosedWindowEndsThePumpWithZeroAfterQueuedEvents) {
    pushKey(SDL_SCANCODE_B);
    pushWindowEvent(SDL_WINDOWEVENT_CLOSE);  // no confirmation: the default destroys
    int32_t code = 99;
    // This pass delivers the key and the close and still returns true. Only the next pass, finding
    // the window closed, returns false and overwrites the 99 with 0.
    EXPECT_TRUE(pumpMessages(window.get(), nullptr, code));
    EXPECT_TRUE(window->isClosed());
    EXPECT_EQ(received.front(), (Seen{Message::KEYDOWN, SDL_SCANCODE_B}));

    EXPECT_FALSE(pumpMessages(window.get(), nullptr, code));
    EXPECT_EQ(code, 0);
}

TEST_F(MessagePumpTest, EventsBecomeWindowMessages) {
    struct Full {
        uint32_t message, wParam;
        int32_t lParam;
        bool operator==(const Full&) const = default;
    };
    std::vector<Full> full;
    window->addMessageHandler([&](IComponent&, NativeHandle, uint32_t message, uint32_t wParam, int32_t lParam) {
        full.push_back({message, wParam, lParam});
        return EventResult::notHandled();
    });
    auto windowEvent = [&](Uint8 event, Sint32 a, Sint32 b) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        // The brace list fills SDL_WindowEvent in field order: type, timestamp, windowID, event,
        // three padding bytes, then data1 and data2 as a and b.
        e.window = {SDL_WINDOWEVENT, 0, windowId(), event, 0, 0, 0, a, b};
        return e;
    };
    SDL_Event button{};
    button.type = SDL_MOUSEBUTTONDOWN;
    button.button.windowID = windowId();
    button.button.button = SDL_BUTTON_RIGHT;
    button.button.x = 12;
    button.button.y = 34;
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = windowId();
    motion.motion.state = SDL_BUTTON_LMASK | SDL_BUTTON_MMASK;
    motion.motion.x = -5;
    motion.motion.y = 7;
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.windowID = windowId();
    std::strcpy(text.text.text, "a\xF0\x9F\x98\x80");  // one pair for the emoji
    SDL_Event elsewhere = button;
    elsewhere.button.windowID = windowId() + 100;  // no such window: dropped

    for (SDL_Event e : {windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 320, 240), windowEvent(SDL_WINDOWEVENT_MOVED, 8, 9),
                        windowEvent(SDL_WINDOWEVENT_HIDDEN, 0, 0), windowEvent(SDL_WINDOWEVENT_MINIMIZED, 0, 0),
                        windowEvent(SDL_WINDOWEVENT_FOCUS_LOST, 0, 0), button, motion, text, elsewhere})
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    int32_t code = 0;
    EXPECT_TRUE(pumpMessages(window.get(), nullptr, code));

    using namespace Message;
    // SIZE_CHANGED must become SIZE with SIZE_RESTORED and the size in lParam. HIDDEN must become
    // SHOWWINDOW with zeros, and MINIMIZED must become SIZE with SIZE_MINIMIZED. Mouse positions
    // are packed by makeLParam, held buttons turn into MK_ flags in wParam, and the event for the
    // unknown window produces nothing.
    const std::vector<Full> expected = {
        {SIZE, SIZE_RESTORED, makeLParam(320, 240)},
        {MOVE, 0, makeLParam(8, 9)},
        {SHOWWINDOW, 0, 0},
        {SIZE, SIZE_MINIMIZED, 0},
        {KILLFOCUS, 0, 0},
        {RBUTTONDOWN, 0, makeLParam(12, 34)},  // held buttons come from SDL, which saw no real press
        {MOUSEMOVE, MK_LBUTTON | MK_MBUTTON, makeLParam(-5, 7)},
        {CHAR, u'a', 0},
        {CHAR, 0xD83D, 0},
        {CHAR, 0xDE00, 0},
    };
    EXPECT_EQ(full, expected);
    // lowWord and highWord read the halves back as signed values, so the packed x of -5 comes back
    // as -5 and not as a large unsigned number.
    EXPECT_EQ(lowWord(makeLParam(-5, 7)), -5);
    EXPECT_EQ(highWord(makeLParam(-5, 7)), 7);
}

TEST_F(MessagePumpTest, NoWindowMeansNoPump) {
    int32_t code = 5;
    // With no window the pump returns false at once and leaves code at 5.
    EXPECT_FALSE(pumpMessages(nullptr, nullptr, code));
    EXPECT_EQ(code, 5);
}

TEST_F(MessagePumpTest, QuitFromTheSystemIsACloseRequest) {
    int closes = 0;
    window->addCloseHandler([&](IComponent&) {
        ++closes;
        return EventResult::handled();
    });
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    int32_t code = 0;
    // SDL_QUIT carries no window id, yet it reaches this window's close handler once. Because the
    // handler answers handled, the window stays open.
    EXPECT_TRUE(pumpMessages(window.get(), nullptr, code));
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(window->isClosed());
}

TEST_F(MessagePumpTest, RestoreRequestBringsTheWindowBack) {
    // The process id is part of the monitor name, so runs of this test in separate processes never
    // share a name.
    const std::string pid = std::to_string(getpid());
    const std::u16string name = u"pump_" + std::u16string(pid.begin(), pid.end());
    auto first = createMonitor(name);
    ASSERT_TRUE(first->isFirst());
    window->setVisible(false);
    int32_t code = 0;
    EXPECT_TRUE(pumpMessages(window.get(), first.get(), code));
    EXPECT_FALSE(window->isVisible());  // nobody asked

    // A second monitor under the same name asks for a restore. The next pass, given the first
    // monitor, makes the hidden window visible again.
    ASSERT_TRUE(createMonitor(name)->requestRestore());
    EXPECT_TRUE(pumpMessages(window.get(), first.get(), code));
    EXPECT_TRUE(window->isVisible());
}
