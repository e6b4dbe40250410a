// The devices over SDL: the event watch keeps the keyboard, mouse and focus state, read()
// turns it into a frame. Keys map from SDL scancodes (USB HID usage ids) through the name
// table, so a key is found by its place on the keyboard, not by what the layout prints on it.
#include "input/sdl/SdlDevices.h"

#include "input/InputNames.h"
#include "input/JoystickInputs.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace QvInput::Sdl {

namespace {

static_assert(SDL_SCANCODE_A == 4 && SDL_SCANCODE_KP_ENTER == 88 && SDL_SCANCODE_INTERNATIONAL3 == 137,
              "SDL scancodes are USB HID usage ids");

// Virtual-key codes of SDL's mouse buttons 1 to 5 (left, middle, right, first and second extra).
constexpr int kButtonCodes[] = {0x01, 0x04, 0x02, 0x05, 0x06};

const AxisThresholds kAxis = axisThresholds(SDL_JOYSTICK_AXIS_MIN, SDL_JOYSTICK_AXIS_MAX);

uint16_t readJoystick(SDL_Joystick* joystick)
{
    if (!joystick || !SDL_JoystickGetAttached(joystick))
        return 0;
    const int axes = SDL_JoystickNumAxes(joystick);
    const Sint16 x = axes > 0 ? SDL_JoystickGetAxis(joystick, 0) : 0;
    const Sint16 y = axes > 1 ? SDL_JoystickGetAxis(joystick, 1) : 0;
    const int buttons = std::min(SDL_JoystickNumButtons(joystick), 12);
    uint32_t mask = 0;
    for (int b = 0; b < buttons; ++b)
        if (SDL_JoystickGetButton(joystick, b))
            mask |= 1u << b;
    return joystickInputs(x, y, kAxis, kAxis, mask);
}

} // namespace

SdlDevices::SdlDevices()
{
    // What SDL saw before the watch existed: the focus, keys and buttons held, the cursor.
    SDL_Window* focus = SDL_GetKeyboardFocus();
    focus_ = focus ? SDL_GetWindowID(focus) : 0;
    int count = 0;
    const Uint8* held = SDL_GetKeyboardState(&count);
    for (int code = 0; held && code < std::min(count, static_cast<int>(SDL_NUM_SCANCODES)); ++code)
        keys_.set(static_cast<size_t>(code), held[code] != 0);
    if (SDL_Window* over = SDL_GetMouseFocus()) {
        buttons_ = SDL_GetMouseState(&cursorX_, &cursorY_);
        cursorWindow_ = SDL_GetWindowID(over);
        cursorTracked_ = true;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    globalCursor_ = driver && std::strcmp(driver, "x11") == 0;
    // Joysticks read the same with or without the focus; controllers decide what that means.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    joystickReady_ = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
    SDL_AddEventWatch(&SdlDevices::watch, this);
}

SdlDevices::~SdlDevices()
{
    SDL_DelEventWatch(&SdlDevices::watch, this);
    for (SDL_Joystick*& joystick : joysticks_) {
        if (joystick)
            SDL_JoystickClose(joystick);
        joystick = nullptr;
    }
    if (joystickReady_)
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

int SDLCALL SdlDevices::watch(void* self, SDL_Event* event)
{
    static_cast<SdlDevices*>(self)->take(*event);
    return 0;
}

// Keyboard, mouse and window events come from the host thread; device events may come from
// SDL's own threads, so they only raise a flag.
void SdlDevices::take(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (e.key.keysym.scancode >= 0 && e.key.keysym.scancode < SDL_NUM_SCANCODES)
            keys_.set(static_cast<size_t>(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.button >= 1 && e.button.button <= 32) {
            const uint32_t bit = 1u << (e.button.button - 1);
            buttons_ = e.type == SDL_MOUSEBUTTONDOWN ? buttons_ | bit : buttons_ & ~bit;
        }
        trackCursor(e.button.windowID, e.button.x, e.button.y);
        break;
    case SDL_MOUSEMOTION:
        trackCursor(e.motion.windowID, e.motion.x, e.motion.y);
        break;
    case SDL_MOUSEWHEEL:
        takeWheel(e.wheel);
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focus_ = e.window.windowID;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // No key event reaches a window without the focus, so nothing held can be released.
            if (focus_ == e.window.windowID) {
                focus_ = 0;
                keys_.reset();
            }
            break;
        case SDL_WINDOWEVENT_ENTER:
            cursorTracked_ = true;
            break;
        case SDL_WINDOWEVENT_LEAVE:
            cursorTracked_ = false;
            break;
        default:
            break;
        }
        break;
    case SDL_JOYDEVICEADDED:
    case SDL_JOYDEVICEREMOVED:
        joysticksChanged_ = true;
        break;
    default:
        break;
    }
}

void SdlDevices::trackCursor(Uint32 windowId, int x, int y)
{
    cursorWindow_ = windowId;
    cursorX_ = x;
    cursorY_ = y;
    cursorTracked_ = true;
}

// A high-resolution wheel reports parts of a notch; they add up, and only whole notches count.
void SdlDevices::takeWheel(const SDL_MouseWheelEvent& wheel)
{
    double amount = wheel.preciseY != 0.0f ? wheel.preciseY : wheel.y;
    if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
        amount = -amount;
    if (!std::isfinite(amount))
        return;
    wheelRemainder_ += amount;
    // A little slack, so that ten tenths make a notch despite the rounding of each.
    const double whole = std::trunc(wheelRemainder_ + std::copysign(1e-4, wheelRemainder_));
    wheelRemainder_ -= whole;
    // SDL counts away from the user as positive; a frame counts towards the user.
    const double notches = std::clamp(static_cast<double>(wheelNotches_) - whole,
                                      static_cast<double>(std::numeric_limits<int32_t>::min() + 1),
                                      static_cast<double>(std::numeric_limits<int32_t>::max()));
    wheelNotches_ = static_cast<int32_t>(notches);
}

void SdlDevices::readCursor(SDL_Window* window, InputState& state) const
{
    int originX = 0;
    int originY = 0;
    if (window)
        SDL_GetWindowPosition(window, &originX, &originY);
    int64_t screenX = cursorX_;
    int64_t screenY = cursorY_;
    if (!cursorTracked_ && globalCursor_) {
        // Outside every window no event follows the cursor; the platform still knows its place.
        int x = 0;
        int y = 0;
        SDL_GetGlobalMouseState(&x, &y);
        screenX = x;
        screenY = y;
    } else if (SDL_Window* relative = SDL_GetWindowFromID(cursorWindow_)) {
        int x = 0;
        int y = 0;
        SDL_GetWindowPosition(relative, &x, &y);
        screenX += x;
        screenY += y;
    } else {
        screenX += originX;
        screenY += originY;
    }
    state.screenX = saturate32(screenX);
    state.screenY = saturate32(screenY);
    state.cursorX = saturate32(screenX - originX);
    state.cursorY = saturate32(screenY - originY);
}

void SdlDevices::read(void* window, InputState& state)
{
    SDL_Window* sdlWindow = static_cast<SDL_Window*>(window);
    const Uint32 windowId = sdlWindow ? SDL_GetWindowID(sdlWindow) : 0;
    state = InputState{};
    for (const InputName& entry : inputNames()) {
        if (entry.kind != InputKind::Key)
            continue;
        for (uint8_t usage : entry.usages)
            if (usage != 0 && keys_.test(usage))
                state.down.set(static_cast<size_t>(entry.code));
    }
    for (int b = 0; b < 5; ++b)
        if (buttons_ & (1u << b))
            state.down.set(kButtonCodes[b]);
    state.active = windowId != 0 && focus_ == windowId;
    readCursor(sdlWindow, state);
    state.wheel = wheelNotches_;
    wheelNotches_ = 0;
    if (joystickReady_) {
        if (joysticksChanged_.exchange(false))
            updateJoysticks();
        for (size_t i = 0; i < joysticks_.size(); ++i)
            state.joysticks[i] = readJoystick(joysticks_[i]);
    }
}

void SdlDevices::updateJoysticks()
{
    for (SDL_Joystick*& joystick : joysticks_) {
        if (joystick && !SDL_JoystickGetAttached(joystick)) {
            SDL_JoystickClose(joystick);
            joystick = nullptr;
        }
    }
    const int count = SDL_NumJoysticks();
    for (int device = 0; device < count; ++device) {
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device);
        const bool open = std::any_of(joysticks_.begin(), joysticks_.end(), [id](SDL_Joystick* j) {
            return j && SDL_JoystickInstanceID(j) == id;
        });
        if (open)
            continue;
        auto slot = std::find(joysticks_.begin(), joysticks_.end(), nullptr);
        if (slot == joysticks_.end())
            break;
        *slot = SDL_JoystickOpen(device);
    }
}

void SdlDevices::warpCursor(void* window, int32_t x, int32_t y)
{
    if (window)
        SDL_WarpMouseInWindow(static_cast<SDL_Window*>(window), x, y);
}

void SdlDevices::showCursor(bool shown)
{
    const int wanted = shown ? SDL_ENABLE : SDL_DISABLE;
    if (SDL_ShowCursor(SDL_QUERY) != wanted)
        SDL_ShowCursor(wanted);
}

std::shared_ptr<IDevices> createSdlDevices()
{
    return std::make_shared<SdlDevices>();
}

} // namespace QvInput::Sdl
