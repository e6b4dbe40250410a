// The global base functions (`print`, `array`, `type`, `compilestring`, `newthread`, ...) and
// the version constants, registered into the root table of every new virtual machine.
#include "BaseUtil.h"

using namespace QvSqBase;

namespace {

SQInteger base_print(HSQUIRRELVM v)
{
    const SQChar* s = nullptr;
    // sq_tostring pushes the string form of the argument. The function returns 0, so the result is
    // null and the pushed string is simply left on the stack. When no print function is set,
    // nothing is written but the call still succeeds.
    if (SQ_SUCCEEDED(sq_tostring(v, 2)) && SQ_SUCCEEDED(sq_getstring(v, -1, &s))) {
        if (SQPRINTFUNCTION pf = sq_getprintfunc(v))
            pf(v, _SC("%s"), s);
        return 0;
    }
    return SQ_ERROR;
}

SQInteger base_error(HSQUIRRELVM v)
{
    const SQChar* s = nullptr;
    // Works like print but sends the text to the VM's error function instead.
    if (SQ_SUCCEEDED(sq_tostring(v, 2)) && SQ_SUCCEEDED(sq_getstring(v, -1, &s))) {
        if (SQPRINTFUNCTION ef = sq_geterrorfunc(v))
            ef(v, _SC("%s"), s);
        return 0;
    }
    return SQ_ERROR;
}

SQInteger base_assert(HSQUIRRELVM v)
{
    SQBool b = SQFalse;
    // Any value is accepted and judged by the language's truth rules, so false, null and 0 all
    // fail the assertion.
    sq_tobool(v, 2, &b);
    if (!b)
        return sq_throwerror(v, _SC("assertion failed"));
    return 0;
}

SQInteger base_array(HSQUIRRELVM v)
{
    // intArg lets a float size through, truncated: array(2.7) creates two slots.
    SQInteger size = intArg(v, 2);
    if (size < 0)
        return sq_throwerror(v, _SC("cannot create array with negative size"));
    sq_newarray(v, size);
    if (sq_gettop(v) >= 4 && sq_gettype(v, 3) != OT_NULL) {
        for (SQInteger i = 0; i < size; ++i) {
            sq_pushinteger(v, i);
            sq_push(v, 3);
            sq_rawset(v, -3);
        }
    }
    return 1;
}

SQInteger base_seterrorhandler(HSQUIRRELVM v)
{
    // The parameter count is fixed at 2, so the argument at index 2 is the stack top, which is
    // where sq_seterrorhandler takes the handler from.
    sq_seterrorhandler(v);
    return 0;
}

SQInteger base_setdebughook(HSQUIRRELVM v)
{
    sq_setdebughook(v);
    return 0;
}

SQInteger base_enabledebuginfo(HSQUIRRELVM v)
{
    // Any non-null argument enables debug info, so even false or 0 turns it on.
    sq_enabledebuginfo(v, sq_gettype(v, 2) != OT_NULL ? SQTrue : SQFalse);
    return 0;
}

SQInteger base_callee(HSQUIRRELVM v)
{
    if (SQ_FAILED(sqPushCallee(v)))
        return sq_throwerror(v, _SC("no closure in the calls stack"));
    return 1;
}

SQInteger base_getroottable(HSQUIRRELVM v)
{
    sq_pushroottable(v);
    return 1;
}

SQInteger base_setroottable(HSQUIRRELVM v)
{
    // The current root table is pushed before the new one. sq_setroottable pops the new table,
    // which leaves the old one on top to be returned.
    sq_pushroottable(v);
    sq_push(v, 2);
    if (SQ_FAILED(sq_setroottable(v)))
        return SQ_ERROR;
    return 1;
}

SQInteger base_getconsttable(HSQUIRRELVM v)
{
    sq_pushconsttable(v);
    return 1;
}

SQInteger base_setconsttable(HSQUIRRELVM v)
{
    // Same pattern as setroottable: the previous const table stays on top and is returned.
    sq_pushconsttable(v);
    sq_push(v, 2);
    if (SQ_FAILED(sq_setconsttable(v)))
        return SQ_ERROR;
    return 1;
}

SQInteger base_compilestring(HSQUIRRELVM v)
{
    const SQChar* src = nullptr;
    // The source length is taken from sq_getsize on the string rather than from a terminator. The
    // optional second argument names the buffer, otherwise unnamedbuffer is used. With SQFalse the
    // compiler error handler is not called, and on success the compiled closure on top is the
    // result.
    sq_getstring(v, 2, &src);
    const SQChar* name = _SC("unnamedbuffer");
    if (sq_gettop(v) >= 3)
        sq_getstring(v, 3, &name);
    if (SQ_FAILED(sq_compilebuffer(v, src, sq_getsize(v, 2), name, SQFalse)))
        return SQ_ERROR;
    return 1;
}

SQInteger base_collectgarbage(HSQUIRRELVM v)
{
    // The count returned by sq_collectgarbage is passed straight back to the script.
    sq_pushinteger(v, sq_collectgarbage(v));
    return 1;
}

SQInteger base_resurrectunreachable(HSQUIRRELVM v)
{
    if (SQ_FAILED(sq_resurrectunreachable(v)))
        return SQ_ERROR;
    // An empty array is swapped for null, so scripts test for null rather than for a length of
    // zero.
    if (sq_gettype(v, -1) == OT_ARRAY && sq_getsize(v, -1) == 0) {
        sq_poptop(v);
        sq_pushnull(v); // nothing unreachable
    }
    return 1;
}

SQInteger base_type(HSQUIRRELVM v)
{
    sq_pushstring(v, rawTypeName(sq_gettype(v, 2)), -1);
    return 1;
}

SQInteger base_getstackinfos(HSQUIRRELVM v)
{
    // Levels are those of the calling VM's own call stack. A float level is truncated by intArg,
    // and a level that cannot be read gives null.
    pushStackInfos(v, v, intArg(v, 2));
    return 1;
}

SQInteger base_newthread(HSQUIRRELVM v)
{
    // The new thread's stack starts with room for 1024 slots, and the thread object on v's stack
    // is the result. sq_move copies the closure argument onto the thread's own stack so it is in
    // place to be called there.
    HSQUIRRELVM thread = sq_newthread(v, 1024); // pushes the thread onto v
    if (!thread)
        return sq_throwerror(v, _SC("cannot create the thread"));
    sq_move(thread, v, 2);
    return 1;
}

// Does nothing and returns null; scripts written for the packaged machine may name it.
SQInteger base_dummy(HSQUIRRELVM)
{
    return 0;
}

SQInteger base_suspend(HSQUIRRELVM v)
{
    // Returning sq_suspendvm's value straight to the VM is how this native call asks for the
    // running script to be suspended.
    return sq_suspendvm(v);
}

// Counts include the implicit this, and a negative count is a minimum. Entries with a count of 0
// and no mask, such as callee and collectgarbage, get no check at all and accept any number of
// arguments.
const SQRegFunction baseFunctions[] = {
    {_SC("seterrorhandler"), base_seterrorhandler, 2, nullptr},
    {_SC("setdebughook"), base_setdebughook, 2, nullptr},
    {_SC("enabledebuginfo"), base_enabledebuginfo, 2, nullptr},
    {_SC("getstackinfos"), base_getstackinfos, 2, _SC(".n")},
    {_SC("getroottable"), base_getroottable, 1, nullptr},
    {_SC("setroottable"), base_setroottable, 2, nullptr},
    {_SC("getconsttable"), base_getconsttable, 1, nullptr},
    {_SC("setconsttable"), base_setconsttable, 2, nullptr},
    {_SC("assert"), base_assert, 2, nullptr},
    {_SC("print"), base_print, 2, nullptr},
    {_SC("error"), base_error, 2, nullptr},
    {_SC("compilestring"), base_compilestring, -2, _SC(".ss")},
    {_SC("newthread"), base_newthread, 2, _SC(".c")},
    {_SC("suspend"), base_suspend, -1, nullptr},
    {_SC("array"), base_array, -2, _SC(".n")},
    {_SC("type"), base_type, 2, nullptr},
    {_SC("callee"), base_callee, 0, nullptr},
    {_SC("collectgarbage"), base_collectgarbage, 0, nullptr},
    {_SC("resurrectunreachable"), base_resurrectunreachable, 0, nullptr},
    {_SC("dummy"), base_dummy, 0, nullptr},
    {nullptr, nullptr, 0, nullptr}};

void setConstant(HSQUIRRELVM v, const SQChar* name, SQInteger value)
{
    // sq_newslot pops the key and the value, leaving the table at -3 on the stack for the next
    // constant.
    sq_pushstring(v, name, -1);
    sq_pushinteger(v, value);
    sq_newslot(v, -3, SQFalse);
}

} // namespace

void sqRegisterBaseLib(HSQUIRRELVM v)
{
    // The root table stays on top through registration and every constant, since each step pops
    // its own key and value; the final pop removes it.
    sq_pushroottable(v);
    registerFunctions(v, baseFunctions);
    sq_pushstring(v, _SC("_version_"), -1);
    sq_pushstring(v, SQUIRREL_VERSION, -1);
    sq_newslot(v, -3, SQFalse);
    setConstant(v, _SC("_versionnumber_"), SQUIRREL_VERSION_NUMBER);
    // The sizes are in bytes, so scripts can tell narrow from wide characters and 32-bit from
    // 64-bit numbers.
    setConstant(v, _SC("_charsize_"), sizeof(SQChar));
    setConstant(v, _SC("_intsize_"), sizeof(SQInteger));
    setConstant(v, _SC("_floatsize_"), sizeof(SQFloat));
    sq_poptop(v);
}
