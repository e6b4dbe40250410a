// The one place where text crosses between the runtime and the machine. Both hold UTF-16 (the
// machine's SQChar is char16_t), so a string crosses as it is, unit for unit: lone surrogates
// and NULs included.
#pragma once

#include <squirrel.h>

#include <string>
#include <string_view>

namespace Quorvantis::Script {

static_assert(sizeof(SQChar) == sizeof(char16_t), "the runtime runs on the 16-bit machine");

// The string at idx; false (and `out` untouched) if the value is not a string.
bool getString(HSQUIRRELVM v, SQInteger idx, std::u16string& out);
// The value at idx in its text form, as `tostring` would give it.
std::u16string toText(HSQUIRRELVM v, SQInteger idx);
void pushString(HSQUIRRELVM v, std::u16string_view text);

// Names and messages fixed in the native code are plain ASCII (UTF-8 at most) char strings:
// these widen them for the machine.
std::u16string widen(std::string_view utf8);
void pushUtf8(HSQUIRRELVM v, std::string_view utf8);

} // namespace Quorvantis::Script
