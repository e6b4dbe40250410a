// One frame of input as one line of text, the unit of a recording: the names of the keys,
// buttons and joystick inputs held, NAME=VALUE for the cursor (mouse.x, mouse.y, mouse.gx,
// mouse.gy) and the wheel (mouse.wheel, notches towards the user), and "inactive" when the
// window lacked the focus. What is not named reads 0; a frame where nothing happens is empty.
#pragma once

#include "input/InputState.h"

#include <string>
#include <string_view>

namespace QvInput {

// The first line of every recording.
inline constexpr std::string_view FrameFileHeader = "# quorvantis input 1";

// The frame's line, without a line end; tokens in the order of the name table.
std::string formatFrame(const InputState& state);

// Reads a line written by formatFrame (blanks or tabs between tokens, any order, a trailing
// CR ignored). False, with a message naming the token, for anything else.
bool parseFrame(std::string_view line, InputState& state, std::string& error);

} // namespace QvInput
