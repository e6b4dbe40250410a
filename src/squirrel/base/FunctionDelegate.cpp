// Default delegate of functions (script closures and native ones): calling with an explicit
// `this` (`call`, `pcall`, `acall`, `pacall`), the root and environment a closure sees, `getinfos`.
#include "BaseUtil.h"
#include "CoreExtras.h"

using namespace QvSqBase;

namespace {

// The stack already holds the function, `this` and the arguments, in the order sq_call wants.
SQInteger callInPlace(HSQUIRRELVM v, SQBool raiseerror)
{
    // sq_call counts `this` among its parameters, and the stack holds the closure at index 1 with
    // `this` and the arguments above it. For f.call(obj, 5) the top is 3, so 2 values (obj, 5) are
    // passed. With retval SQTrue the result stays pushed, and the native returns it.
    if (SQ_FAILED(sq_call(v, sq_gettop(v) - 1, SQTrue, raiseerror)))
        return SQ_ERROR;
    return 1;
}

SQInteger closure_call(HSQUIRRELVM v)
{
    // raiseerror SQTrue lets an error in the callee reach the VM's error handler, while pcall
    // passes SQFalse.
    return callInPlace(v, SQTrue);
}

SQInteger closure_pcall(HSQUIRRELVM v)
{
    return callInPlace(v, SQFalse);
}

SQInteger callWithArray(HSQUIRRELVM v, SQBool raiseerror)
{
    // The array's elements are all the parameters, `this` first, so n counts `this`. f.acall([obj,
    // 1, 2]) calls f with this = obj and arguments 1, 2, so n = 3.
    SQInteger n = sq_getsize(v, 2);
    if (SQ_FAILED(sq_reservestack(v, n + 2)))
        return SQ_ERROR;
    // sq_call wants the function below its parameters, so a copy of the closure goes above the
    // array before the elements are pushed.
    sq_push(v, 1);
    for (SQInteger i = 0; i < n; ++i) {
        // sq_rawget replaces the pushed index with the element, so each pass leaves one more
        // parameter on the stack, in array order.
        sq_pushinteger(v, i);
        if (SQ_FAILED(sq_rawget(v, 2)))
            return SQ_ERROR;
    }
    if (SQ_FAILED(sq_call(v, n, SQTrue, raiseerror)))
        return SQ_ERROR;
    return 1;
}

SQInteger closure_acall(HSQUIRRELVM v)
{
    return callWithArray(v, SQTrue);
}

SQInteger closure_pacall(HSQUIRRELVM v)
{
    return callWithArray(v, SQFalse);
}

SQInteger closure_setroot(HSQUIRRELVM v)
{
    // The new root table goes on top, where sq_setclosureroot takes it. The closure is then pushed
    // again so that setroot returns it.
    sq_push(v, 2);
    if (SQ_FAILED(sq_setclosureroot(v, 1)))
        return SQ_ERROR;
    sq_push(v, 1);
    return 1;
}

SQInteger closure_getroot(HSQUIRRELVM v)
{
    if (SQ_FAILED(sq_getclosureroot(v, 1)))
        return SQ_ERROR;
    return 1;
}

SQInteger closure_bindenv(HSQUIRRELVM v)
{
    // The environment is pushed for sq_bindenv, and the native returns the closure that sq_bindenv
    // leaves on top.
    sq_push(v, 2);
    if (SQ_FAILED(sq_bindenv(v, 1)))
        return SQ_ERROR;
    return 1;
}

// Precondition: the table is at -2 and the value at -1. After the key and a copy of the value are
// pushed, the table is at -4. sq_newslot consumes the key and the copy, and the pop drops the
// original value, leaving the table on top for the next call.
void setSlot(HSQUIRRELVM v, const SQChar* key)
{
    sq_pushstring(v, key, -1);
    sq_push(v, -2);
    sq_newslot(v, -4, SQFalse);
    sq_poptop(v);
}

SQInteger closure_getinfos(HSQUIRRELVM v)
{
    // Without the core's description, only what the public API knows.
    if (sqPushClosureInfos)
        return SQ_SUCCEEDED(sqPushClosureInfos(v, 1)) ? 1 : SQ_ERROR;
    // Public-API fallback: only `native`, a `name` when the closure has one, and for native
    // closures `paramscheck`.
    bool native = sq_gettype(v, 1) == OT_NATIVECLOSURE;
    sq_newtable(v);
    sq_pushbool(v, native ? SQTrue : SQFalse);
    setSlot(v, _SC("native"));
    if (SQ_SUCCEEDED(sq_getclosurename(v, 1)))
        setSlot(v, _SC("name"));
    SQUnsignedInteger nparams = 0, nfree = 0;
    // For a native closure, the first count sq_getclosureinfo reports is stored as its
    // paramscheck.
    if (native && SQ_SUCCEEDED(sq_getclosureinfo(v, 1, &nparams, &nfree))) {
        sq_pushinteger(v, static_cast<SQInteger>(nparams));
        setSlot(v, _SC("paramscheck"));
    }
    return 1;
}

} // namespace

namespace QvSqBase {

// Each entry gives a name, a function, a parameter count and a typemask. A negative count means at
// least that many, and the all-null entry ends the list.
const SQRegFunction functionDelegate[] = {
    {_SC("call"), closure_call, -1, _SC("c")},
    {_SC("pcall"), closure_pcall, -1, _SC("c")},
    {_SC("acall"), closure_acall, 2, _SC("ca")},
    {_SC("pacall"), closure_pacall, 2, _SC("ca")},
    {_SC("weakref"), delegateWeakRef, 1, nullptr},
    {_SC("tostring"), delegateToString, 1, _SC(".")},
    {_SC("bindenv"), closure_bindenv, 2, _SC("cx|y|t")},
    {_SC("getinfos"), closure_getinfos, 1, _SC("c")},
    {_SC("setroot"), closure_setroot, 2, _SC("ct")},
    {_SC("getroot"), closure_getroot, 1, _SC("c")},
    {nullptr, nullptr, 0, nullptr}};

} // namespace QvSqBase
