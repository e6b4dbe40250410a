// The table of input names and the getter factory. Keys carry their virtual-key code and the
// USB HID usage ids of the physical keys (SDL's scancodes are these ids); the punctuation keys
// are named after the Japanese layout, so key.colon is the second key right of L.
#include "input/InputNames.h"

#include "input/JoystickButtonGetter.h"
#include "input/KeyboardGetter.h"
#include "input/MouseButtonGetter.h"
#include "input/MouseCursorGetter.h"
#include "input/MouseWheelGetter.h"

#include <algorithm>
#include <unordered_map>

namespace QvInput {

namespace {

// Stored in the device field of cursor entries: FrameText treats any nonzero device as client
// coordinates, and createGetter compares against Client.
constexpr int8_t Screen = 0;
constexpr int8_t Client = 1;

// The virtual-key code becomes the entry's code, which createGetter passes to the keyboard getter
// and which indexes the frame's down bitset; the usage pair holds one or two physical keys, with
// other left 0 when there is only one.
constexpr InputName key(std::string_view name, int16_t code, uint8_t usage, uint8_t other = 0)
{
    return {name, InputKind::Key, code, 0, {usage, other}};
}
// Button codes share the down bitset with key codes, so they must differ from every key code; the
// table's button codes all lie below 0x08, the smallest key code.
constexpr InputName button(std::string_view name, int16_t code)
{
    return {name, InputKind::MouseButton, code, 0, {}};
}
// Axis 0 or 1 goes into code and Screen or Client into device, the layout numberOf in
// FrameText.cpp reads back.
constexpr InputName cursor(std::string_view name, int16_t axis, int8_t space)
{
    return {name, InputKind::MouseCursor, axis, space, {}};
}
// Mode goes into code; only mode 0 has a field of its own in a frame, so only mouse.wheel appears
// in recordings.
constexpr InputName wheel(std::string_view name, int16_t mode)
{
    return {name, InputKind::MouseWheel, mode, 0, {}};
}
// The pad index goes into device, selecting an element of the frame's joystick array, and the type
// into code, the bit hold() sets through a 16-bit mask, so types stay within 0 to 15.
constexpr InputName joystick(std::string_view name, int8_t id, int16_t type)
{
    return {name, InputKind::Joystick, type, id, {}};
}

// key.enter also reads the keypad's Enter, which shares its code on the desktop this runtime
// comes from; key.numenter reads the keypad's Enter alone. key.rsb is the key left of Enter on
// the home row, which some systems report as the ISO "#" key.
constexpr InputName kNames[] = {
    key("key.0", 0x30, 39),
    key("key.1", 0x31, 30),
    key("key.2", 0x32, 31),
    key("key.3", 0x33, 32),
    key("key.4", 0x34, 33),
    key("key.5", 0x35, 34),
    key("key.6", 0x36, 35),
    key("key.7", 0x37, 36),
    key("key.8", 0x38, 37),
    key("key.9", 0x39, 38),
    key("key.a", 0x41, 4),
    key("key.b", 0x42, 5),
    key("key.c", 0x43, 6),
    key("key.d", 0x44, 7),
    key("key.e", 0x45, 8),
    key("key.f", 0x46, 9),
    key("key.g", 0x47, 10),
    key("key.h", 0x48, 11),
    key("key.i", 0x49, 12),
    key("key.j", 0x4A, 13),
    key("key.k", 0x4B, 14),
    key("key.l", 0x4C, 15),
    key("key.m", 0x4D, 16),
    key("key.n", 0x4E, 17),
    key("key.o", 0x4F, 18),
    key("key.p", 0x50, 19),
    key("key.q", 0x51, 20),
    key("key.r", 0x52, 21),
    key("key.s", 0x53, 22),
    key("key.t", 0x54, 23),
    key("key.u", 0x55, 24),
    key("key.v", 0x56, 25),
    key("key.w", 0x57, 26),
    key("key.x", 0x58, 27),
    key("key.y", 0x59, 28),
    key("key.z", 0x5A, 29),
    key("key.f1", 0x70, 58),
    key("key.f2", 0x71, 59),
    key("key.f3", 0x72, 60),
    key("key.f4", 0x73, 61),
    key("key.f5", 0x74, 62),
    key("key.f6", 0x75, 63),
    key("key.f7", 0x76, 64),
    key("key.f8", 0x77, 65),
    key("key.f9", 0x78, 66),
    key("key.f10", 0x79, 67),
    key("key.f11", 0x7A, 68),
    key("key.f12", 0x7B, 69),
    key("key.num0", 0x60, 98),
    key("key.num1", 0x61, 89),
    key("key.num2", 0x62, 90),
    key("key.num3", 0x63, 91),
    key("key.num4", 0x64, 92),
    key("key.num5", 0x65, 93),
    key("key.num6", 0x66, 94),
    key("key.num7", 0x67, 95),
    key("key.num8", 0x68, 96),
    key("key.num9", 0x69, 97),
    key("key.backspace", 0x08, 42),
    key("key.tab", 0x09, 43),
    key("key.enter", 0x0D, 40, 88),
    key("key.pause", 0x13, 72),
    key("key.capslock", 0x14, 57),
    key("key.escape", 0x1B, 41),
    key("key.space", 0x20, 44),
    key("key.pageup", 0x21, 75),
    key("key.pagedown", 0x22, 78),
    key("key.end", 0x23, 77),
    key("key.home", 0x24, 74),
    key("key.left", 0x25, 80),
    key("key.up", 0x26, 82),
    key("key.right", 0x27, 79),
    key("key.down", 0x28, 81),
    key("key.insert", 0x2D, 73),
    key("key.delete", 0x2E, 76),
    key("key.lwin", 0x5B, 227),
    key("key.rwin", 0x5C, 231),
    key("key.nummul", 0x6A, 85),
    key("key.numadd", 0x6B, 87),
    key("key.numenter", 0x6C, 88),
    key("key.numsub", 0x6D, 86),
    key("key.numdot", 0x6E, 99),
    key("key.numdiv", 0x6F, 84),
    key("key.lshift", 0xA0, 225),
    key("key.rshift", 0xA1, 229),
    key("key.lctrl", 0xA2, 224),
    key("key.rctrl", 0xA3, 228),
    key("key.lalt", 0xA4, 226),
    key("key.ralt", 0xA5, 230),
    key("key.colon", 0xBA, 52),
    key("key.semcolon", 0xBB, 51),
    key("key.comma", 0xBC, 54),
    key("key.minus", 0xBD, 45),
    key("key.dot", 0xBE, 55),
    key("key.slash", 0xBF, 56),
    key("key.at", 0xC0, 47),
    key("key.lsb", 0xDB, 48),
    key("key.yen", 0xDC, 137),
    key("key.rsb", 0xDD, 49, 50),
    key("key.caret", 0xDE, 46),
    key("key.backslash", 0xE2, 135),
    button("mouse.left", 0x01),
    button("mouse.right", 0x02),
    button("mouse.middle", 0x04),
    button("mouse.ex1", 0x05),
    button("mouse.ex2", 0x06),
    cursor("mouse.gx", 0, Screen),
    cursor("mouse.gy", 1, Screen),
    cursor("mouse.x", 0, Client),
    cursor("mouse.y", 1, Client),
    wheel("mouse.wheel", 0),
    wheel("mouse.wheelu", 1),
    wheel("mouse.wheeld", 2),
    joystick("joy0.left", 0, 0),
    joystick("joy0.up", 0, 1),
    joystick("joy0.right", 0, 2),
    joystick("joy0.down", 0, 3),
    joystick("joy0.btn1", 0, 4),
    joystick("joy0.btn2", 0, 5),
    joystick("joy0.btn3", 0, 6),
    joystick("joy0.btn4", 0, 7),
    joystick("joy0.btn5", 0, 8),
    joystick("joy0.btn6", 0, 9),
    joystick("joy0.btn7", 0, 10),
    joystick("joy0.btn8", 0, 11),
    joystick("joy0.btn9", 0, 12),
    joystick("joy0.btn10", 0, 13),
    joystick("joy0.btn11", 0, 14),
    joystick("joy0.btn12", 0, 15),
    joystick("joy1.left", 1, 0),
    joystick("joy1.up", 1, 1),
    joystick("joy1.right", 1, 2),
    joystick("joy1.down", 1, 3),
    joystick("joy1.btn1", 1, 4),
    joystick("joy1.btn2", 1, 5),
    joystick("joy1.btn3", 1, 6),
    joystick("joy1.btn4", 1, 7),
    joystick("joy1.btn5", 1, 8),
    joystick("joy1.btn6", 1, 9),
    joystick("joy1.btn7", 1, 10),
    joystick("joy1.btn8", 1, 11),
    joystick("joy1.btn9", 1, 12),
    joystick("joy1.btn10", 1, 13),
    joystick("joy1.btn11", 1, 14),
    joystick("joy1.btn12", 1, 15),
    joystick("joy2.left", 2, 0),
    joystick("joy2.up", 2, 1),
    joystick("joy2.right", 2, 2),
    joystick("joy2.down", 2, 3),
    joystick("joy2.btn1", 2, 4),
    joystick("joy2.btn2", 2, 5),
    joystick("joy2.btn3", 2, 6),
    joystick("joy2.btn4", 2, 7),
    joystick("joy2.btn5", 2, 8),
    joystick("joy2.btn6", 2, 9),
    joystick("joy2.btn7", 2, 10),
    joystick("joy2.btn8", 2, 11),
    joystick("joy2.btn9", 2, 12),
    joystick("joy2.btn10", 2, 13),
    joystick("joy2.btn11", 2, 14),
    joystick("joy2.btn12", 2, 15),
    joystick("joy3.left", 3, 0),
    joystick("joy3.up", 3, 1),
    joystick("joy3.right", 3, 2),
    joystick("joy3.down", 3, 3),
    joystick("joy3.btn1", 3, 4),
    joystick("joy3.btn2", 3, 5),
    joystick("joy3.btn3", 3, 6),
    joystick("joy3.btn4", 3, 7),
    joystick("joy3.btn5", 3, 8),
    joystick("joy3.btn6", 3, 9),
    joystick("joy3.btn7", 3, 10),
    joystick("joy3.btn8", 3, 11),
    joystick("joy3.btn9", 3, 12),
    joystick("joy3.btn10", 3, 13),
    joystick("joy3.btn11", 3, 14),
    joystick("joy3.btn12", 3, 15),
};

// Guards the table size: 101 keys, 5 mouse buttons, 4 cursor axes, 3 wheel entries and 64 joystick
// inputs (4 pads of 16); adding or removing an entry must change this number too.
static_assert(std::size(kNames) == 177);

} // namespace

// The span views the static table, so it stays valid for the whole run and walks entries in table
// order, the order formatFrame writes tokens in.
std::span<const InputName> inputNames()
{
    return kNames;
}

const InputName* findInputName(std::string_view name)
{
    // Built once, on the first call; the keys view the names inside the static table, so they
    // never dangle. Should two entries share a name, emplace keeps the first.
    static const std::unordered_map<std::string_view, const InputName*> index = [] {
        std::unordered_map<std::string_view, const InputName*> map;
        for (const InputName& entry : kNames)
            map.emplace(entry.name, &entry);
        return map;
    }();
    auto it = index.find(name);
    // Lookup is exact and case-sensitive, so "KEY.A" is unknown.
    return it == index.end() ? nullptr : it->second;
}

// Each name in the table is ASCII and at most 13 characters long (key.backspace, key.backslash),
// so the limit of 16 only cuts off strings that could never match.
const InputName* findInputName(std::u16string_view name)
{
    // Every name is short ASCII; anything else is unknown.
    if (name.size() > 16 || std::any_of(name.begin(), name.end(), [](char16_t c) { return c > 0x7F; }))
        return nullptr;
    // Every remaining code unit is at most 0x7F, so converting each char16_t to char keeps its
    // value: u"key.space" becomes "key.space".
    return findInputName(std::string(name.begin(), name.end()));
}

// Null for an unknown name. Unlike a recording, a getter may be made for mouse.wheelu and
// mouse.wheeld, which pass their mode 1 or 2 on to the wheel getter.
std::shared_ptr<IGetter> createGetter(std::u16string_view name)
{
    const InputName* entry = findInputName(name);
    if (!entry)
        return nullptr;
    switch (entry->kind) {
    case InputKind::Key:
        return std::make_shared<KeyboardGetter>(entry->code);
    case InputKind::MouseButton:
        return std::make_shared<MouseButtonGetter>(entry->code);
    case InputKind::MouseCursor:
        // true selects client coordinates for mouse.x and mouse.y, false screen ones for mouse.gx
        // and mouse.gy.
        return std::make_shared<MouseCursorGetter>(entry->code, entry->device == Client);
    case InputKind::MouseWheel:
        return std::make_shared<MouseWheelGetter>(entry->code);
    case InputKind::Joystick:
        // The pad index comes first, then the input type 0 to 15.
        return std::make_shared<JoystickButtonGetter>(entry->device, entry->code);
    }
    // Reached only if kind holds a value that is none of the five cases above.
    return nullptr;
}

} // namespace QvInput
