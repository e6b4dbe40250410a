// The one place where text crosses between the runtime (UTF-16) and the 8-bit machine (UTF-8).
// Every string the binding layer reads or pushes goes through these two functions, so the
// machine is never handed invalid UTF-8.
#pragma once

#include <squirrel.h>

#include <string>
#include <string_view>

namespace Quorvantis::Script {

// The string at idx as UTF-16; false (and `out` untouched) if the value is not a string.
bool getString(HSQUIRRELVM v, SQInteger idx, std::u16string& out);
// The value at idx in its text form, as `tostring` would give it.
std::u16string toText(HSQUIRRELVM v, SQInteger idx);
void pushString(HSQUIRRELVM v, std::u16string_view text);

} // namespace Quorvantis::Script
