// The table of input names and the getter factory.
#include "input/InputNames.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

using QvInput::InputKind;

// 101 + 5 + 4 + 3 + 64 = 177. The 64 joystick names are 4 devices of 16 inputs each.
TEST(InputNames, HoldsEveryNameOnce)
{
    std::set<std::string_view> names;
    std::map<InputKind, int> kinds;
    for (const QvInput::InputName& entry : QvInput::inputNames()) {
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
        ++kinds[entry.kind];
    }
    EXPECT_EQ(names.size(), 177u);
    EXPECT_EQ(kinds[InputKind::Key], 101);
    EXPECT_EQ(kinds[InputKind::MouseButton], 5);
    EXPECT_EQ(kinds[InputKind::MouseCursor], 4);
    EXPECT_EQ(kinds[InputKind::MouseWheel], 3);
    EXPECT_EQ(kinds[InputKind::Joystick], 64);
}

// Holds the name, its expected kind, and its code and device as the table stores them.
struct NameCase {
    const char16_t* name;
    InputKind kind;
    int code;
    int device;
};

TEST(InputNames, NamesCarryTheirCodes)
{
    // For a joystick name, device is the joystick number and code is a bit in its 16-bit word. The
    // directions are bits 0 to 3 and btnN is bit N+3, so joy0.btn12 is bit 15. This is why
    // joysticks[2] = 0x0005 in FrameInputTest reads as joy2.left and joy2.right.
    const NameCase cases[] = {
        {u"key.0", InputKind::Key, 0x30, 0},        {u"key.9", InputKind::Key, 0x39, 0},
        {u"key.a", InputKind::Key, 0x41, 0},        {u"key.z", InputKind::Key, 0x5A, 0},
        {u"key.f1", InputKind::Key, 0x70, 0},       {u"key.f12", InputKind::Key, 0x7B, 0},
        {u"key.num0", InputKind::Key, 0x60, 0},     {u"key.num9", InputKind::Key, 0x69, 0},
        {u"key.enter", InputKind::Key, 0x0D, 0},    {u"key.numenter", InputKind::Key, 0x6C, 0},
        {u"key.lwin", InputKind::Key, 0x5B, 0},     {u"key.ralt", InputKind::Key, 0xA5, 0},
        {u"key.colon", InputKind::Key, 0xBA, 0},    {u"key.at", InputKind::Key, 0xC0, 0},
        {u"key.yen", InputKind::Key, 0xDC, 0},      {u"key.backslash", InputKind::Key, 0xE2, 0},
        {u"mouse.left", InputKind::MouseButton, 0x01, 0},
        {u"mouse.ex2", InputKind::MouseButton, 0x06, 0},
        {u"mouse.gx", InputKind::MouseCursor, 0, 0}, {u"mouse.y", InputKind::MouseCursor, 1, 1},
        {u"mouse.wheeld", InputKind::MouseWheel, 2, 0},
        {u"joy0.left", InputKind::Joystick, 0, 0},  {u"joy1.up", InputKind::Joystick, 1, 1},
        {u"joy2.right", InputKind::Joystick, 2, 2}, {u"joy3.down", InputKind::Joystick, 3, 3},
        {u"joy3.btn1", InputKind::Joystick, 4, 3},  {u"joy0.btn12", InputKind::Joystick, 15, 0},
    };
    for (const NameCase& c : cases) {
        const QvInput::InputName* entry = QvInput::findInputName(c.name);
        // The message narrows each char16_t unit to char, which is enough for these ASCII names.
        ASSERT_NE(entry, nullptr) << std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name));
        EXPECT_EQ(entry->kind, c.kind) << entry->name;
        EXPECT_EQ(entry->code, c.code) << entry->name;
        EXPECT_EQ(entry->device, c.device) << entry->name;
    }
}

TEST(InputNames, LookupIsExactAndCaseSensitive)
{
    // Lookup is exact. Case, surrounding spaces, the empty name, joy4, btn13, a made-up wheel name
    // and a fullwidth letter all fail. The NUL case below passes its length explicitly so the NUL
    // is part of the name.
    for (const char16_t* name : {u"Key.A", u"key.A", u"KEY.A", u" key.a", u"key.a ", u"", u"key", u"joy4.left",
                                 u"joy0.btn13", u"mouse.wheelx", u"key.\uFF41"}) {
        EXPECT_EQ(QvInput::findInputName(std::u16string_view(name)), nullptr);
        EXPECT_EQ(QvInput::createGetter(name), nullptr);
    }
    EXPECT_EQ(QvInput::findInputName(std::u16string_view(u"key.a\0", 6)), nullptr);
}

// Each createGetter call returns a new object, even for the same name. This is why removeGetter
// with a freshly made getter matches nothing in ControllerTest.
TEST(InputNames, EveryLookupMakesANewGetter)
{
    for (const QvInput::InputName& entry : QvInput::inputNames()) {
        const std::u16string name(entry.name.begin(), entry.name.end());
        auto first = QvInput::createGetter(name);
        auto second = QvInput::createGetter(name);
        ASSERT_NE(first, nullptr) << entry.name;
        EXPECT_NE(first, second) << entry.name;
    }
}

} // namespace
