// Script errors raised by the script-facing layer, with the fixed texts every library shares.
// Each helper throws into the machine and returns the value a native function returns then.
#pragma once

#include <squirrel.h>

#include <string_view>

namespace Quorvantis::Script {

inline constexpr SQChar kWrongParameters[] = _SC("wrong number of parameters");
inline constexpr SQChar kFailedCreateInstance[] = _SC("failed create instance");
inline constexpr SQChar kNoOverload[] = _SC("No overload matching this argument list found");

SQInteger throwWrongParameters(HSQUIRRELVM v);
SQInteger throwFailedCreateInstance(HSQUIRRELVM v);
SQInteger throwNoOverload(HSQUIRRELVM v);
// A message in the runtime's text; the script sees a string exception.
SQInteger throwError(HSQUIRRELVM v, std::u16string_view message);
// A text fixed in the code (ASCII or UTF-8). Never throws a native exception.
SQInteger throwError(HSQUIRRELVM v, const char* message);
// The machine's own error for a missing index, "the index 'KEY' does not exist", for the key
// at keyIdx. Raised by name rather than by throwing null, which a script would catch as a bare
// null with nothing to say what was missing.
SQInteger throwNotFound(HSQUIRRELVM v, SQInteger keyIdx);

} // namespace Quorvantis::Script
