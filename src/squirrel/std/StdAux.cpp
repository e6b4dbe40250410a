// The default error handlers: the runtime error report (message, call stack, locals) and the
// compile error line, written through the virtual machine's error function.
#include "StdUtil.h"
#include "sqstdaux.h"

#include <cstdio>

namespace QvSqStd {

namespace {

// The text goes in as the argument of a "%s" format, so a percent sign inside a message or a
// local's value is printed as it is, not read as a conversion.
void emit(HSQUIRRELVM v, SQPRINTFUNCTION pf, const SqString& text) { pf(v, _SC("%s"), text.c_str()); }

// Formats one integer with a narrow printf format and widens the result, so 42 with " line [%lld]"
// gives " line [42]".
SqString number(const char* format, long long value)
{
    char buf[64];
    int n = std::snprintf(buf, sizeof buf, format, value);
    return widen(buf, static_cast<size_t>(n));
}

// A null pointer becomes the empty string, so a missing name or source never reaches the string
// constructor.
SqString str(const SQChar* s) { return s ? SqString(s) : SqString(); }

// Describes the value on the stack top, which the caller pushed with sq_getlocal and pops
// afterwards; scalars show their value, floats with 14 significant digits, other types only a type
// name.
SqString describeLocal(HSQUIRRELVM v, const SQChar* name)
{
    SqString line = _SC("[") + str(name) + _SC("] ");
    switch (sq_gettype(v, -1)) {
    case OT_NULL: return line + _SC("NULL");
    case OT_INTEGER: {
        SQInteger i = 0;
        sq_getinteger(v, -1, &i);
        return line + number("%lld", i);
    }
    case OT_FLOAT: {
        SQFloat f = 0;
        sq_getfloat(v, -1, &f);
        char buf[64];
        int n = std::snprintf(buf, sizeof buf, "%.14g", static_cast<double>(f));
        return line + widen(buf, static_cast<size_t>(n));
    }
    case OT_USERPOINTER: return line + _SC("USERPOINTER");
    case OT_STRING: {
        const SQChar* s = nullptr;
        sq_getstring(v, -1, &s);
        return line + _SC("\"") + str(s) + _SC("\"");
    }
    case OT_TABLE: return line + _SC("TABLE");
    case OT_ARRAY: return line + _SC("ARRAY");
    case OT_CLOSURE: return line + _SC("CLOSURE");
    case OT_NATIVECLOSURE: return line + _SC("NATIVECLOSURE");
    case OT_GENERATOR: return line + _SC("GENERATOR");
    case OT_USERDATA: return line + _SC("USERDATA");
    case OT_THREAD: return line + _SC("THREAD");
    case OT_CLASS: return line + _SC("CLASS");
    case OT_INSTANCE: return line + _SC("INSTANCE");
    case OT_WEAKREF: return line + _SC("WEAKREF");
    case OT_BOOL: {
        SQBool b = SQFalse;
        sq_getbool(v, -1, &b);
        return line + (b ? _SC("true") : _SC("false"));
    }
    default: return line;
    }
}

// Runs as the runtime error handler: slot 2 holds the thrown value, and only a string is printed
// as the message, anything else as unknown, followed by the call stack and locals.
SQInteger printError(HSQUIRRELVM v)
{
    SQPRINTFUNCTION pf = sq_geterrorfunc(v);
    if (pf && sq_gettop(v) >= 1) {
        const SQChar* message = nullptr;
        if (sq_gettype(v, 2) == OT_STRING && SQ_SUCCEEDED(sq_getstring(v, 2, &message)))
            emit(v, pf, _SC("\nAN ERROR HAS OCCURED [") + str(message) + _SC("]\n"));
        else
            emit(v, pf, _SC("\nAN ERROR HAS OCCURED [unknown]\n"));
        sqstd_printcallstack(v);
    }
    return 0;
}

// Prints one line such as "main.nut line = (3) column = (7) : error expression expected", or
// nothing when no error function is set.
void compileError(HSQUIRRELVM v, const SQChar* desc, const SQChar* source, SQInteger line, SQInteger column)
{
    SQPRINTFUNCTION pf = sq_geterrorfunc(v);
    if (pf)
        emit(v, pf, str(source) + number(" line = (%lld)", line) + number(" column = (%lld)", column) + _SC(" : error ") + str(desc) + _SC("\n"));
}

// Locals are listed for this many frames from the top, as the report has always done.
constexpr SQInteger kLocalLevels = 10;

} // namespace

} // namespace QvSqStd

using namespace QvSqStd;

void sqstd_printcallstack(HSQUIRRELVM v)
{
    SQPRINTFUNCTION pf = sq_geterrorfunc(v);
    if (!pf)
        return;
    // One call per line: hosts may format each call into a bounded buffer.
    emit(v, pf, _SC("\nCALLSTACK\n"));
    SQStackInfos si;
    // Starts at level 1 and stops at the first level sq_stackinfos cannot describe, so every frame
    // down to the bottom is listed.
    for (SQInteger level = 1; SQ_SUCCEEDED(sq_stackinfos(v, level, &si)); ++level) {
        emit(v, pf, _SC("*FUNCTION [") + (si.funcname ? str(si.funcname) : SqString(_SC("unknown"))) + _SC("()] ") +
               (si.source ? str(si.source) : SqString(_SC("unknown"))) + number(" line [%lld]\n", si.line));
    }
    emit(v, pf, _SC("\nLOCALS\n"));
    for (SQInteger level = 0; level < kLocalLevels; ++level) {
        const SQChar* name;
        // sq_getlocal pushes the local's value, so each one is popped after it is described; the
        // loop ends at the first sequence number that names nothing.
        for (SQUnsignedInteger seq = 0; (name = sq_getlocal(v, static_cast<SQUnsignedInteger>(level), seq)) != nullptr; ++seq) {
            emit(v, pf, describeLocal(v, name) + _SC("\n"));
            sq_pop(v, 1);
        }
    }
}

void sqstd_seterrorhandlers(HSQUIRRELVM v)
{
    // The compile handler is a plain C callback, while the runtime handler must be a closure,
    // pushed here and taken from the stack by sq_seterrorhandler.
    sq_setcompilererrorhandler(v, compileError);
    sq_newclosure(v, printError, 0);
    sq_seterrorhandler(v);
}
