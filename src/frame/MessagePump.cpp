// The message pump over SDL's event queue. SDL events become the window messages of
// Message.h and go to the window they belong to; the end request is an SDL user event.
#include "frame/MessagePump.h"

#include "frame/IMonitor.h"
#include "frame/Message.h"
#include "frame/Window.h"
#include "io/Unicode.h"

#include <SDL.h>


namespace QvFrame {
namespace {

// Registered on the first call only and then cached, so postQuitMessage and pumpMessages compare
// against the same type. SDL_RegisterEvents gives (Uint32)-1 when no event numbers are left.
Uint32 quitEventType() {
    static const Uint32 type = SDL_RegisterEvents(1);
    return type;
}

bool eventsReady() {
    return SDL_WasInit(SDL_INIT_EVENTS) != 0 || SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
}

// Maps SDL's button state to the MK_* bits. With left and middle held, the result is 0x0001 |
// 0x0010 = 0x0011.
uint32_t buttonMask(Uint32 state) {
    uint32_t mask = 0;
    if (state & SDL_BUTTON_LMASK) mask |= Message::MK_LBUTTON;
    if (state & SDL_BUTTON_RMASK) mask |= Message::MK_RBUTTON;
    if (state & SDL_BUTTON_MMASK) mask |= Message::MK_MBUTTON;
    return mask;
}

struct Routed {
    uint32_t message = 0;
    uint32_t wParam = 0;
    int32_t lParam = 0;
};

void send(IWindow* window, const Routed& m) {
    if (!window || window->isClosed()) return;
    window->windowProc(window->getHandle(), m.message, m.wParam, m.lParam);
}

// Delivers to the window the event names, keeping the object alive while it runs.
void sendTo(Uint32 windowId, const Routed& m) {
    // Events whose window id yields no Core::Window are dropped here.
    Core::Window* target = Core::Window::fromNative(SDL_GetWindowFromID(windowId));
    if (!target) return;
    std::shared_ptr<Core::Window> keep = target->weak_from_this().lock();
    send(target, m);
}

void dispatchWindowEvent(const SDL_WindowEvent& e) {
    Routed m;
    switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE: m.message = Message::CLOSE; break;
    case SDL_WINDOWEVENT_SHOWN: m = {Message::SHOWWINDOW, 1, 0}; break;
    case SDL_WINDOWEVENT_HIDDEN: m = {Message::SHOWWINDOW, 0, 0}; break;
    case SDL_WINDOWEVENT_EXPOSED: m.message = Message::PAINT; break;
    // Positions are packed as signed 16-bit halves. A move to (100, -20) gives 0xFFEC0064, which
    // lowWord and highWord read back as 100 and -20.
    case SDL_WINDOWEVENT_MOVED: m = {Message::MOVE, 0, Message::makeLParam(e.data1, e.data2)}; break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        m = {Message::SIZE, Message::SIZE_RESTORED, Message::makeLParam(e.data1, e.data2)};
        break;
    // Minimise and maximise send SIZE with lParam 0. Client sizes come only from SIZE_CHANGED,
    // tagged SIZE_RESTORED.
    case SDL_WINDOWEVENT_MINIMIZED: m = {Message::SIZE, Message::SIZE_MINIMIZED, 0}; break;
    case SDL_WINDOWEVENT_MAXIMIZED: m = {Message::SIZE, Message::SIZE_MAXIMIZED, 0}; break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: m.message = Message::SETFOCUS; break;
    case SDL_WINDOWEVENT_FOCUS_LOST: m.message = Message::KILLFOCUS; break;
    default: return;
    }
    sendTo(e.windowID, m);
}

void dispatchWheel(const SDL_MouseWheelEvent& e) {
    int x = 0, y = 0;
    // No position is read from the wheel event, so the current mouse state supplies both the
    // pointer position and the held buttons.
    const uint32_t buttons = buttonMask(SDL_GetMouseState(&x, &y));
    const int sign = e.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
    const int32_t lParam = Message::makeLParam(x, y);
    // Notches times 120, cut to 16 bits, go in the high half, with the button bits below. For e.y
    // = -1 the high half is 0xFF88, which highWord reads back as -120.
    auto deltaParam = [&](int notches) {
        return (static_cast<uint32_t>(static_cast<uint16_t>(notches * sign * Message::WHEEL_DELTA)) << 16) | buttons;
    };
    // An event that scrolls both ways produces two messages, vertical first.
    if (e.y != 0) sendTo(e.windowID, {Message::MOUSEWHEEL, deltaParam(e.y), lParam});
    if (e.x != 0) sendTo(e.windowID, {Message::MOUSEHWHEEL, deltaParam(e.x), lParam});
}

void dispatchButton(const SDL_MouseButtonEvent& e) {
    const bool down = e.type == SDL_MOUSEBUTTONDOWN;
    uint32_t message = 0;
    switch (e.button) {
    case SDL_BUTTON_LEFT: message = down ? Message::LBUTTONDOWN : Message::LBUTTONUP; break;
    case SDL_BUTTON_RIGHT: message = down ? Message::RBUTTONDOWN : Message::RBUTTONUP; break;
    case SDL_BUTTON_MIDDLE: message = down ? Message::MBUTTONDOWN : Message::MBUTTONUP; break;
    default: return;
    }
    // The held buttons come from the mouse state at dispatch time; the position comes from the
    // event.
    sendTo(e.windowID, {message, buttonMask(SDL_GetMouseState(nullptr, nullptr)), Message::makeLParam(e.x, e.y)});
}

void dispatchText(const SDL_TextInputEvent& e) {
    // Sends one CHAR per UTF-16 unit, so a character outside the Basic Multilingual Plane arrives
    // as two messages.
    for (char16_t unit : QvIO::utf8ToUtf16(e.text)) sendTo(e.windowID, {Message::CHAR, unit, 0});
}

void dispatch(const SDL_Event& e, IWindow* window) {
    switch (e.type) {
    case SDL_QUIT:
        // A signal or the session asks the program to end: the same path as the close box.
        send(window, {Message::CLOSE, 0, 0});
        break;
    case SDL_WINDOWEVENT: dispatchWindowEvent(e.window); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // wParam is the physical scancode, not the layout's key code. lParam is 1 for key repeat.
        sendTo(e.key.windowID, {e.type == SDL_KEYDOWN ? Message::KEYDOWN : Message::KEYUP,
                                static_cast<uint32_t>(e.key.keysym.scancode), e.key.repeat ? 1 : 0});
        break;
    case SDL_TEXTINPUT: dispatchText(e.text); break;
    case SDL_MOUSEMOTION:
        sendTo(e.motion.windowID, {Message::MOUSEMOVE, buttonMask(e.motion.state), Message::makeLParam(e.motion.x, e.motion.y)});
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: dispatchButton(e.button); break;
    case SDL_MOUSEWHEEL: dispatchWheel(e.wheel); break;
    default: break;
    }
}

} // namespace

bool hasPendingMessage() {
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) return false;
    // Pumping first moves platform events into SDL's queue so the peek sees them. With a null
    // buffer the peek only counts them.
    SDL_PumpEvents();
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
}

bool postQuitMessage(int32_t exitCode) {
    if (!eventsReady()) return false;
    const Uint32 type = quitEventType();
    if (type == static_cast<Uint32>(-1)) return false;
    // Gather what the platform already has, so that it queues before the end request.
    SDL_PumpEvents();
    // Zero-filled so that the fields the user event leaves unset are defined.
    SDL_Event e{};
    e.type = type;
    e.user.code = exitCode;
    return SDL_PushEvent(&e) == 1;
}

bool pumpMessages(IWindow* window, IMonitor* monitor, int32_t& exitCode) {
    if (!window) return false;
    // Restore requests are served before events. A closed window queues the end request behind
    // what is already waiting, so those events still go out in this pass.
    if (monitor && monitor->takeRestoreRequest()) window->restore();
    if (window->isClosed()) postQuitMessage(0);
    const Uint32 quitType = quitEventType();
    while (hasPendingMessage()) {
        SDL_Event e;
        // Takes one event at a time, so the end request stops the pass and anything behind it
        // stays queued.
        if (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1) break;
        if (e.type == quitType) {
            exitCode = e.user.code;
            return false;
        }
        dispatch(e, window);
    }
    return true;
}

} // namespace QvFrame
