// Default delegates of threads (coroutines: `call`, `wakeup`, `wakeupthrow`, `getstatus`,
// `getstackinfos`) and generators (`getstatus`).
#include "BaseUtil.h"
#include "CoreExtras.h"

using namespace QvSqBase;

namespace {

// sq_getthread leaves t null when index 1 is not a thread, and every caller checks for that.
HSQUIRRELVM threadArg(HSQUIRRELVM v)
{
    HSQUIRRELVM t = nullptr;
    sq_getthread(v, 1, &t);
    return t;
}

// A failed run leaves the thread ready to be called again and raises its error in the caller.
SQInteger failRun(HSQUIRRELVM v, HSQUIRRELVM t, bool propagate)
{
    // Without propagation the error is dropped and the native returns null. In both cases the
    // thread is cut back to its function.
    if (!propagate) {
        sq_settop(t, 1);
        return 0;
    }
    // sq_getlasterror pushes the thread's error onto the thread's own stack, so sq_move can copy
    // it to the caller before the trim.
    sq_getlasterror(t);
    sq_move(v, t, -1);
    sq_settop(t, 1);
    sq_throwobject(v);
    return SQ_ERROR;
}

// The value the thread returned or suspended with becomes the result; a finished thread keeps
// only its function, so that it can be called again.
SQInteger finishRun(HSQUIRRELVM v, HSQUIRRELVM t)
{
    // sq_move copies the thread's top value and the pop removes it there. A thread that is idle
    // again has finished, not suspended.
    sq_move(v, t, -1);
    sq_poptop(t);
    if (sq_getvmstate(t) == SQ_VMSTATE_IDLE)
        sq_settop(t, 1);
    return 1;
}

SQInteger thread_call(HSQUIRRELVM v)
{
    HSQUIRRELVM t = threadArg(v);
    if (!t)
        return sq_throwerror(v, _SC("wrong parameter"));
    // Only an idle thread can be started. A suspended one needs wakeup, and a running one would
    // re-enter.
    if (sq_getvmstate(t) != SQ_VMSTATE_IDLE)
        return sq_throwerror(v, _SC("wrong status"));
    // In the thread, the function at 1 gets the root table as `this` and then the caller's
    // arguments. For th.call(a, b) the top is 3: the thread holds fn, root, a, b, and sq_call
    // passes 3 parameters. The reserve leaves room for these.
    SQInteger nparams = sq_gettop(v); // `this` plus the arguments from 2 on
    if (SQ_FAILED(sq_reservestack(t, nparams + 3)))
        return SQ_ERROR;
    sq_settop(t, 1);
    sq_pushroottable(t);
    for (SQInteger i = 2; i <= nparams; ++i)
        sq_move(t, v, i);
    if (SQ_FAILED(sq_call(t, nparams, SQTrue, SQTrue)))
        return failRun(v, t, true);
    return finishRun(v, t);
}

bool checkSuspended(HSQUIRRELVM v, HSQUIRRELVM t)
{
    // Only a suspended thread passes. Each refusal throws on the caller's VM and returns false.
    switch (sq_getvmstate(t)) {
    case SQ_VMSTATE_IDLE:
        sq_throwerror(v, _SC("cannot wakeup a idle thread"));
        return false;
    case SQ_VMSTATE_RUNNING:
        sq_throwerror(v, _SC("cannot wakeup a running thread"));
        return false;
    default:
        return true;
    }
}

SQInteger thread_wakeup(HSQUIRRELVM v)
{
    HSQUIRRELVM t = threadArg(v);
    if (!t)
        return sq_throwerror(v, _SC("wrong parameter"));
    if (!checkSuspended(v, t))
        return SQ_ERROR;
    bool withValue = sq_gettop(v) >= 2;
    if (withValue)
        sq_move(t, v, 2);
    // With a value, it becomes the result of the thread's suspend. Without one, wakeupret is
    // SQFalse.
    if (SQ_FAILED(sq_wakeupvm(t, withValue ? SQTrue : SQFalse, SQTrue, SQTrue, SQFalse)))
        return failRun(v, t, true);
    return finishRun(v, t);
}

SQInteger thread_wakeupthrow(HSQUIRRELVM v)
{
    HSQUIRRELVM t = threadArg(v);
    if (!t)
        return sq_throwerror(v, _SC("wrong parameter"));
    if (!checkSuspended(v, t))
        return SQ_ERROR;
    // The error is raised in the caller unless a third argument of false asks to swallow it, in
    // which case the result is null.
    SQBool propagate = SQTrue;
    if (sq_gettop(v) >= 3)
        sq_getbool(v, 3, &propagate);
    // The value becomes the thread's pending error. throwerror SQTrue makes the wakeup raise it
    // inside the thread where it suspended.
    sq_move(t, v, 2);
    sq_throwobject(t);
    if (SQ_FAILED(sq_wakeupvm(t, SQFalse, SQTrue, SQTrue, SQTrue)))
        return failRun(v, t, propagate != SQFalse);
    return finishRun(v, t);
}

SQInteger thread_getstatus(HSQUIRRELVM v)
{
    HSQUIRRELVM t = threadArg(v);
    // A value that is not a thread reports "idle".
    switch (t ? sq_getvmstate(t) : SQ_VMSTATE_IDLE) {
    case SQ_VMSTATE_RUNNING: sq_pushstring(v, _SC("running"), -1); break;
    case SQ_VMSTATE_SUSPENDED: sq_pushstring(v, _SC("suspended"), -1); break;
    default: sq_pushstring(v, _SC("idle"), -1); break;
    }
    return 1;
}

SQInteger thread_getstackinfos(HSQUIRRELVM v)
{
    HSQUIRRELVM t = threadArg(v);
    if (!t)
        return sq_throwerror(v, _SC("wrong parameter"));
    pushStackInfos(v, t, intArg(v, 2));
    return 1;
}

SQInteger generator_getstatus(HSQUIRRELVM v)
{
    // The weak symbol is null when the core does not provide it, and then getstatus fails instead
    // of guessing.
    const SQChar* status = sqGeneratorStatus ? sqGeneratorStatus(v, 1) : nullptr;
    if (!status)
        return sq_throwerror(v, _SC("cannot read the generator's status"));
    sq_pushstring(v, status, -1);
    return 1;
}

} // namespace

namespace QvSqBase {

// "v.b" means a thread, any value and a bool; with -2, the bool is optional.
const SQRegFunction threadDelegate[] = {
    {_SC("call"), thread_call, -1, _SC("v")},
    {_SC("wakeup"), thread_wakeup, -1, _SC("v")},
    {_SC("wakeupthrow"), thread_wakeupthrow, -2, _SC("v.b")},
    {_SC("getstatus"), thread_getstatus, 1, _SC("v")},
    {_SC("weakref"), delegateWeakRef, 1, nullptr},
    {_SC("getstackinfos"), thread_getstackinfos, 2, _SC("vn")},
    {_SC("tostring"), delegateToString, 1, _SC(".")},
    {nullptr, nullptr, 0, nullptr}};

const SQRegFunction generatorDelegate[] = {
    {_SC("getstatus"), generator_getstatus, 1, _SC("g")},
    {_SC("weakref"), delegateWeakRef, 1, nullptr},
    {_SC("tostring"), delegateToString, 1, _SC(".")},
    {nullptr, nullptr, 0, nullptr}};

} // namespace QvSqBase
