// The devices over SDL, driven through SDL's real event queue and its virtual joysticks, read
// through the getters scripts bind.
#include "input/InputTestSupport.h"

#include "input/InputNames.h"
#include "input/MouseCursorGetter.h"

#include <set>
#include <string>
#include <vector>

namespace {

// Returns -99 when createGetter yields no getter, so an unknown name fails the test's comparison
// instead of being dereferenced.
int32_t read(const char16_t* name)
{
    std::shared_ptr<QvInput::IGetter> getter = QvInput::createGetter(name);
    return getter ? getter->get() : -99;
}

// The key names that read 1 in the current frame.
std::set<std::string> keysHeld()
{
    std::set<std::string> held;
    // Walks every named input but checks only Key entries, building a fresh getter for each name.
    // The u16string widens each char on its own, one char to one unit.
    for (const QvInput::InputName& entry : QvInput::inputNames()) {
        if (entry.kind != QvInput::InputKind::Key)
            continue;
        const std::u16string name(entry.name.begin(), entry.name.end());
        if (QvInput::createGetter(name)->get() == 1)
            held.emplace(entry.name);
    }
    return held;
}

// Adds nothing of its own. Each test starts from InputDevicesTest's reset frame input, flushed SDL
// queue and queued focus-gained event.
class SdlDevices : public QvTest::InputDevicesTest {};

struct KeyCase {
    SDL_Scancode scancode;
    std::set<std::string> names;
};

// Each case presses the key, takes a frame and compares the held names. It then releases the key
// and takes another frame, so the next case starts with nothing held. KP_ENTER expects two names,
// so one scancode can light several names.
TEST_F(SdlDevices, KeysAreFoundByTheirPlaceOnAJapaneseKeyboard)
{
    const KeyCase cases[] = {
        {SDL_SCANCODE_A, {"key.a"}},
        {SDL_SCANCODE_0, {"key.0"}},
        {SDL_SCANCODE_F12, {"key.f12"}},
        {SDL_SCANCODE_KP_0, {"key.num0"}},
        {SDL_SCANCODE_KP_PERIOD, {"key.numdot"}},
        {SDL_SCANCODE_SEMICOLON, {"key.semcolon"}},
        {SDL_SCANCODE_APOSTROPHE, {"key.colon"}},
        {SDL_SCANCODE_LEFTBRACKET, {"key.at"}},
        {SDL_SCANCODE_RIGHTBRACKET, {"key.lsb"}},
        {SDL_SCANCODE_BACKSLASH, {"key.rsb"}},
        {SDL_SCANCODE_NONUSHASH, {"key.rsb"}},
        {SDL_SCANCODE_EQUALS, {"key.caret"}},
        {SDL_SCANCODE_INTERNATIONAL3, {"key.yen"}},
        {SDL_SCANCODE_INTERNATIONAL1, {"key.backslash"}},
        {SDL_SCANCODE_RETURN, {"key.enter"}},
        {SDL_SCANCODE_KP_ENTER, {"key.enter", "key.numenter"}},
        {SDL_SCANCODE_LGUI, {"key.lwin"}},
        {SDL_SCANCODE_RALT, {"key.ralt"}},
        {SDL_SCANCODE_GRAVE, {}}, // the half/full-width key has no name
    };
    for (const KeyCase& c : cases) {
        key(c.scancode, true);
        nextFrame();
        EXPECT_EQ(keysHeld(), c.names) << SDL_GetScancodeName(c.scancode);
        key(c.scancode, false);
        nextFrame();
        EXPECT_EQ(keysHeld(), std::set<std::string>{}) << SDL_GetScancodeName(c.scancode);
    }
}

// Both presses and the RETURN release are queued before a single frame, so that frame still sees
// enter held through the keypad key. Only after KP_ENTER is released too does key.enter read 0.
TEST_F(SdlDevices, KeyOfTwoPlacesIsHeldWhileEitherIs)
{
    key(SDL_SCANCODE_RETURN, true);
    key(SDL_SCANCODE_KP_ENTER, true);
    key(SDL_SCANCODE_RETURN, false);
    nextFrame();
    EXPECT_EQ(read(u"key.enter"), 1);
    key(SDL_SCANCODE_KP_ENTER, false);
    nextFrame();
    EXPECT_EQ(read(u"key.enter"), 0);
}

// Losing focus makes the frame input inactive for the window, and key.a reads 0 without any
// key-up. After focus returns, the test sends the key-down again so the key reads as held.
TEST_F(SdlDevices, FocusLossReleasesKeys)
{
    key(SDL_SCANCODE_A, true);
    nextFrame();
    EXPECT_TRUE(QvInput::frameInput().isActive(handle()));
    focus(false);
    nextFrame();
    EXPECT_FALSE(QvInput::frameInput().isActive(handle()));
    EXPECT_EQ(read(u"key.a"), 0);
    // Back in focus, a key still held arrives again as pressed.
    focus(true);
    key(SDL_SCANCODE_A, true);
    nextFrame();
    EXPECT_TRUE(QvInput::frameInput().isActive(handle()));
    EXPECT_EQ(read(u"key.a"), 1);
}

// SDL button numbers 1 to 5 map in order onto the names list, hence names[b - 1]. Each pass checks
// that only the pressed button reads 1.
TEST_F(SdlDevices, MouseButtons)
{
    const std::vector<const char16_t*> names = {u"mouse.left", u"mouse.middle", u"mouse.right", u"mouse.ex1",
                                                u"mouse.ex2"};
    for (Uint8 b = 1; b <= 5; ++b) {
        mouseButton(b, true);
        nextFrame();
        for (Uint8 other = 1; other <= 5; ++other)
            EXPECT_EQ(read(names[other - 1]), other == b ? 1 : 0) << int(b);
        mouseButton(b, false);
        nextFrame();
        EXPECT_EQ(read(names[b - 1]), 0);
    }
}

// The window position is read first so that screen coordinates can be checked as client position
// plus window offset. For example, motion (-5, 7) gives gx = x - 5 and gy = y + 7.
TEST_F(SdlDevices, CursorInClientAndScreenCoordinates)
{
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(static_cast<SDL_Window*>(handle()), &x, &y);
    motion(-5, 7);
    nextFrame();
    EXPECT_EQ(read(u"mouse.x"), -5);
    EXPECT_EQ(read(u"mouse.y"), 7);
    EXPECT_EQ(read(u"mouse.gx"), x - 5);
    EXPECT_EQ(read(u"mouse.gy"), y + 7);
    EXPECT_EQ(QvInput::MouseCursorGetter(2, true).get(), -1);
}

// moveCursor takes effect before the next frame: mouse.x reads 30 at once, and the
// screen-minus-client offset matches state().screenY - 40. The following frame has no motion
// queued and keeps 30, 40 rather than going back to 10.
TEST_F(SdlDevices, MovedCursorIsReadAtOnceAndStays)
{
    motion(10, 10);
    nextFrame();
    QvInput::frameInput().moveCursor(30, 40);
    EXPECT_EQ(read(u"mouse.x"), 30);
    EXPECT_EQ(read(u"mouse.gy") - read(u"mouse.y"), QvInput::frameInput().state().screenY - 40);
    nextFrame();
    EXPECT_EQ(read(u"mouse.x"), 30);
    EXPECT_EQ(read(u"mouse.y"), 40);
}

// Per the expectations, mouse.wheel counts notches away from the user as negative, so two away
// read -2. wheelu and wheeld count only their own direction, as positive numbers. both was read in
// the middle frame, so afterwards it reports only the later notch.
TEST_F(SdlDevices, WheelNotchesPerGetterAndDirection)
{
    auto both = QvInput::createGetter(u"mouse.wheel");
    auto away = QvInput::createGetter(u"mouse.wheelu");
    auto towards = QvInput::createGetter(u"mouse.wheeld");
    wheel(1);
    wheel(1);
    nextFrame();
    EXPECT_EQ(both->get(), -2);
    EXPECT_EQ(away->get(), 2);
    EXPECT_EQ(towards->get(), 0);
    nextFrame();
    EXPECT_EQ(both->get(), 0);
    wheel(-1);
    nextFrame();
    EXPECT_EQ(both->get(), 1);
    EXPECT_EQ(away->get(), 0);
    EXPECT_EQ(towards->get(), 1); // since its own previous get, two frames back
}

// Fractions carry over between frames. One 0.5 gives 0, and a second 0.5 completes one away-notch,
// read as -1. Ten -0.1 steps in one frame then make one notch towards the user, read as 1.
TEST_F(SdlDevices, HighResolutionWheelCountsWholeNotchesOnly)
{
    auto both = QvInput::createGetter(u"mouse.wheel");
    wheel(0.5f); // a 60-unit delta: half a notch
    nextFrame();
    EXPECT_EQ(both->get(), 0);
    wheel(0.5f);
    nextFrame();
    EXPECT_EQ(both->get(), -1);
    for (int i = 0; i < 10; ++i)
        wheel(-0.1f);
    nextFrame();
    EXPECT_EQ(both->get(), 1);
}

// A virtual joystick, plugged in for the length of a test.
class VirtualJoystick {
public:
    // Attaches a virtual game-controller joystick with two axes, the given number of buttons and
    // no hats, then opens it. If either step fails, joystick_ stays null and id_ stays -1, and
    // ok() reports that.
    explicit VirtualJoystick(int buttons = 12)
    {
        device_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, buttons, 0);
        joystick_ = device_ >= 0 ? SDL_JoystickOpen(device_) : nullptr;
        id_ = joystick_ ? SDL_JoystickInstanceID(joystick_) : -1;
    }
    ~VirtualJoystick() { unplug(); }
    bool ok() const { return joystick_ != nullptr; }
    void axes(Sint16 x, Sint16 y)
    {
        SDL_JoystickSetVirtualAxis(joystick_, 0, x);
        SDL_JoystickSetVirtualAxis(joystick_, 1, y);
    }
    void button(int b, bool down) { SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0); }
    // Can be called twice: the first call clears joystick_, so the destructor does nothing after
    // an explicit unplug.
    void unplug()
    {
        if (!joystick_)
            return;
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        // Device indexes shift as joysticks go; find ours by its instance.
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id_)
                SDL_JoystickDetachVirtual(i);
    }

private:
    // device_ is the index returned by the attach and is used only to open the joystick. id_ is
    // the lasting identity used to find the device again for detaching.
    int device_ = -1;
    SDL_Joystick* joystick_ = nullptr;
    SDL_JoystickID id_ = -1;
};

// The inputs of joystick `id` that read 1, as bits by input type.
int inputsOf(int id)
{
    // The order of names fixes the bit numbers: the four directions take bits 0 to 3 and
    // btn1..btn12 take bits 4 to 15, read as "joy<id>.<name>".
    static const char* const names[] = {"left", "up", "right", "down", "btn1", "btn2", "btn3", "btn4",
                                        "btn5", "btn6", "btn7", "btn8", "btn9", "btn10", "btn11", "btn12"};
    int bits = 0;
    // Each bit comes from a fresh getter, and any nonzero read counts as set.
    for (int t = 0; t < 16; ++t) {
        const std::string name = "joy" + std::to_string(id) + "." + names[t];
        if (QvInput::createGetter(std::u16string(name.begin(), name.end()))->get())
            bits |= 1 << t;
    }
    return bits;
}

struct StickCase {
    Sint16 x, y;
    int bits;
};

// The first frame checks that joystick 0 reads nothing before the pad exists. The pad attached
// afterwards is read on the next frame with no further setup. For example, -10924 lies below
// -10923 and sets left, while -10923 itself does not.
TEST_F(SdlDevices, JoystickPluggedInWhileRunningIsReadWithThresholdsAtAThird)
{
    nextFrame();
    EXPECT_EQ(inputsOf(0), 0);
    VirtualJoystick pad;
    ASSERT_TRUE(pad.ok());
    // The thresholds of -32768..32767: below -10923 or above 10922.
    const StickCase cases[] = {
        {0, 0, 0},
        {-32768, 0, 1 << 0},
        {-10924, 0, 1 << 0},
        {-10923, 0, 0},
        {10922, 0, 0},
        {10923, 0, 1 << 2},
        {32767, 0, 1 << 2},
        {0, -32768, 1 << 1},
        {0, 32767, 1 << 3},
        {-32768, 32767, (1 << 0) | (1 << 3)},
    };
    for (const StickCase& c : cases) {
        pad.axes(c.x, c.y);
        nextFrame();
        EXPECT_EQ(inputsOf(0), c.bits) << c.x << "," << c.y;
    }
    // The axes are centred first so that only button bits remain. SDL button 0 shows as btn1 (bit
    // 4) and button 11 as btn12 (bit 15).
    pad.axes(0, 0);
    pad.button(0, true);
    pad.button(11, true);
    nextFrame();
    EXPECT_EQ(inputsOf(0), (1 << 4) | (1 << 15));
}

TEST_F(SdlDevices, ButtonsPastTwelveAreNotRead)
{
    // Buttons 12 and 13 exist on this pad but have no input names, so holding them sets no bits.
    VirtualJoystick pad(14);
    ASSERT_TRUE(pad.ok());
    pad.button(12, true);
    pad.button(13, true);
    nextFrame();
    EXPECT_EQ(inputsOf(0), 0);
}

// Unplugging the first pad clears joystick 0 while the second keeps number 1. The third pad then
// takes the freed number 0, so its button 2 shows as btn3 (bit 6).
TEST_F(SdlDevices, UnpluggedJoystickReadsZeroAndFreesItsSlot)
{
    VirtualJoystick first;
    VirtualJoystick second;
    ASSERT_TRUE(first.ok() && second.ok());
    first.button(0, true);
    second.button(1, true);
    nextFrame();
    EXPECT_EQ(inputsOf(0), 1 << 4);
    EXPECT_EQ(inputsOf(1), 1 << 5);
    first.unplug();
    nextFrame();
    EXPECT_EQ(inputsOf(0), 0);
    EXPECT_EQ(inputsOf(1), 1 << 5); // a joystick keeps its number while it stays plugged in
    VirtualJoystick third;
    ASSERT_TRUE(third.ok());
    third.button(2, true);
    nextFrame();
    EXPECT_EQ(inputsOf(0), 1 << 6);
}

TEST_F(SdlDevices, HiddenCursorIsHiddenAndShownAgain)
{
    // showCursor changes SDL's cursor at once, with no frame in between.
    QvInput::frameInput().showCursor(false);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    QvInput::frameInput().showCursor(true);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

} // namespace
