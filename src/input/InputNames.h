// The vocabulary of named inputs: the 177 names scripts bind (key.a, mouse.wheel, joy2.btn12),
// held as one table of data, and the lookup that makes a new getter for a name. Names are exact
// and case-sensitive.
#pragma once

#include "input/IGetter.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace QvInput {

enum class InputKind : uint8_t { Key, MouseButton, MouseCursor, MouseWheel, Joystick };

struct InputName {
    std::string_view name;
    InputKind kind;
    // Key and MouseButton: the virtual-key code. MouseCursor: the axis (0 x, 1 y). MouseWheel:
    // the mode (0 both directions, 1 away from the user only, 2 towards the user only).
    // Joystick: the input type (0 left, 1 up, 2 right, 3 down, 3 + k button k).
    int16_t code;
    // MouseCursor: 1 for the window's client coordinates, 0 for the screen. Joystick: its id.
    int8_t device;
    // Key: the USB HID usage ids of the physical keys that press it, 0 for none. The key is the
    // one in that place on a Japanese keyboard (key.at is the key right of P), whatever the
    // layout prints on it.
    std::array<uint8_t, 2> usages;
};

// Every name, in the order keyboard, mouse, joysticks 0 to 3.
std::span<const InputName> inputNames();

// The entry for a name, or null for an unknown one.
const InputName* findInputName(std::u16string_view name);
const InputName* findInputName(std::string_view name);

// A new getter for the name (never shared between lookups); empty for an unknown name.
std::shared_ptr<IGetter> createGetter(std::u16string_view name);

} // namespace QvInput
