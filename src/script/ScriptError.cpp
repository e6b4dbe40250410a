// Script error helpers: text goes through the string boundary (ScriptString.h).
#include "script/ScriptError.h"

#include "script/ScriptString.h"

namespace Quorvantis::Script {

SQInteger throwWrongParameters(HSQUIRRELVM v)
{
    return sq_throwerror(v, kWrongParameters);
}

SQInteger throwFailedCreateInstance(HSQUIRRELVM v)
{
    return sq_throwerror(v, kFailedCreateInstance);
}

SQInteger throwNoOverload(HSQUIRRELVM v)
{
    return sq_throwerror(v, kNoOverload);
}

// Not cut to a fixed buffer length: a long path or source name reaches the script whole.
SQInteger throwError(HSQUIRRELVM v, std::u16string_view message)
{
    pushString(v, message);
    return sq_throwobject(v);
}

SQInteger throwError(HSQUIRRELVM v, const char* message)
{
    // Called from catch handlers too, where nothing may be thrown.
    try {
        return sq_throwerror(v, widen(message ? message : "").c_str());
    } catch (...) {
        return sq_throwerror(v, _SC("out of memory"));
    }
}

SQInteger throwNotFound(HSQUIRRELVM v, SQInteger keyIdx)
{
    return throwError(v, u"the index '" + toText(v, keyIdx) + u"' does not exist");
}

} // namespace Quorvantis::Script
