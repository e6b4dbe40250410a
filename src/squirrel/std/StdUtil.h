// Helpers shared by the standard libraries: registering tables of native functions, and
// text conversion that works for both character widths (SQChar is char or char16_t).
#pragma once

#include "squirrel.h"

#include <string>

struct SQRex;

namespace QvSqStd {

using SqString = std::basic_string<SQChar>;

// One script-visible native function: name, function, parameter count check and type mask
// as sq_setparamscheck takes them (a null mask skips the type check).
struct StdFunction {
    const SQChar* name;
    SQFUNCTION func;
    SQInteger nparams;
    const SQChar* typemask;
};

// Adds each function as a new slot of the table or class at `idx`.
void registerFunctions(HSQUIRRELVM v, SQInteger idx, const StdFunction* fns, size_t count);
void registerFunction(HSQUIRRELVM v, SQInteger idx, const StdFunction& fn);

// ASCII text (messages, number formatting) into SQChar text.
SqString widen(const char* s, size_t len);
inline SqString widen(const std::string& s) { return widen(s.data(), s.size()); }
// SQChar text to UTF-8 for the operating system (paths, commands, environment).
std::string toUtf8(const SQChar* s, size_t len);
std::string toUtf8(const SQChar* s);
std::string utf16ToUtf8(const char16_t* s, size_t len);
// UTF-8 from the operating system into SQChar text (UTF-16 when SQChar is 16 bits wide).
SqString fromUtf8(const char* s, size_t len);

size_t sqLength(const SQChar* s);

// A float as an integer, truncated; NaN and values beyond the integer range give the most
// negative integer, as the processor's own conversion does, without undefined behaviour.
SQInteger floatToInteger(SQFloat f);

// The number at `idx` as an integer or a float, whichever of the two it is (the parameter
// mask has already let only numbers through).
SQInteger integerArg(HSQUIRRELVM v, SQInteger idx);
SQFloat floatArg(HSQUIRRELVM v, SQInteger idx);

// The string at `idx` with its length (it may hold NULs).
struct Text {
    const SQChar* s = nullptr;
    SQInteger len = 0;
};
Text textArg(HSQUIRRELVM v, SQInteger idx);

// The native object of the instance `this` (at 1) whose class carries `tag`: "invalid type
// tag" for another instance, `invalid` when the object is gone or no longer usable.
template <class T>
SQRESULT selfArg(HSQUIRRELVM v, SQUserPointer tag, T** self, const SQChar* invalid)
{
    SQUserPointer up = nullptr;
    *self = nullptr;
    if (SQ_FAILED(sq_getinstanceup(v, 1, &up, tag)))
        return sq_throwerror(v, _SC("invalid type tag"));
    *self = static_cast<T*>(up);
    if (!*self || !(*self)->IsValid())
        return sq_throwerror(v, invalid);
    return SQ_OK;
}

// Gives `obj` to the instance `this` (at 1), freed by `hook` with the instance. A script may
// call the constructor again on a made instance: the object it had before goes. On failure
// `obj` is deleted and false returned.
template <class T>
bool adoptInstance(HSQUIRRELVM v, T* obj, SQRELEASEHOOK hook)
{
    SQUserPointer old = nullptr;
    if (sq_getreleasehook(v, 1) != hook || SQ_FAILED(sq_getinstanceup(v, 1, &old, nullptr)))
        old = nullptr;
    if (SQ_FAILED(sq_setinstanceup(v, 1, obj))) {
        delete obj;
        return false;
    }
    sq_setreleasehook(v, 1, hook);
    delete static_cast<T*>(old);
    return true;
}

// True when the regular expression matches all of [begin, end) (which may hold NULs).
bool rexMatchRange(struct ::SQRex* rex, const SQChar* begin, const SQChar* end);

// Character classes of the C locale; characters beyond ASCII are in none of them.
bool isSpace(SQChar c);
bool isAlpha(SQChar c);
bool isDigit(SQChar c);
bool isAlnum(SQChar c);
bool isXDigit(SQChar c);
bool isCntrl(SQChar c);
bool isPunct(SQChar c);
bool isPrint(SQChar c);
bool isLower(SQChar c);
bool isUpper(SQChar c);
SQChar toLower(SQChar c);

} // namespace QvSqStd
