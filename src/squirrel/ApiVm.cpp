// The C API: virtual machines, the compiler entry points, calls, errors, suspension and the
// debug interface. A thin layer over SQVM and the compiler.
#include "ApiCommon.h"
#include "SqCompiler.h"
#include "SqHooks.h"

#include <algorithm>
#include <cstring>

extern "C" {

// Builds a fresh shared state and its first machine, the root VM. It creates the root table,
// reserves a stack of initialstacksize slots, falling back to 64 when the size is zero or negative
// (for example 0 → 64, -5 → 64), then registers the base library and default delegates. The
// returned handle is what sq_close needs to tear everything down.
HSQUIRRELVM sq_open(SQInteger initialstacksize)
{
    SQSharedState* ss = new SQSharedState();
    ss->init();
    SQVM* v = new SQVM(ss);
    // This is the reference that sq_close drops at the end of teardown, after the shared objects
    // are finalized. _rootvm marks this machine as the one whose close frees the shared state.
    ++v->_uiRef;
    ss->_rootvm = v;
    v->_roottable = ObjPtr::of(OT_TABLE, SQTable::create(ss, 0));
    v->ensureStack(initialstacksize > 0 ? initialstacksize : 64);
    sqRegisterBaseLib(v);
    sqCreateDefaultDelegates(v);
    return v;
}

// The new thread shares the friend's shared state and root table. The error handler and foreign
// pointer are copied at this moment, so later changes on the friend are not seen by the thread.
// The thread object is pushed onto the friend's stack. Unlike sq_open, this takes no extra
// reference on the new machine.
HSQUIRRELVM sq_newthread(HSQUIRRELVM friendvm, SQInteger initialstacksize)
{
    SQSharedState* ss = friendvm->ss();
    SQVM* v = new SQVM(ss);
    v->_roottable = friendvm->_roottable;
    v->_errorhandler = friendvm->_errorhandler;
    v->_foreignptr = friendvm->_foreignptr;
    v->ensureStack(initialstacksize > 0 ? initialstacksize : 64);
    friendvm->push(sqMake(OT_THREAD, v));
    return v;
}

// With an empty frame stack nothing happens. Otherwise the top value is always popped, but it
// replaces the handler only when it is a closure, a native closure or null (null clears it). Any
// other type is discarded and the old handler stays.
void sq_seterrorhandler(HSQUIRRELVM v)
{
    if (v->_top <= v->_stackbase)
        return;
    SQObject o = v->top();
    if (o._type == OT_CLOSURE || o._type == OT_NATIVECLOSURE || o._type == OT_NULL)
        v->_errorhandler = o;
    v->pop(1);
}

// Closing a thread only finalizes that machine. Closing the root VM also drops the shared tables
// and delegates, breaks every cycle among the collectable objects, and deletes the shared state.
void sq_close(HSQUIRRELVM v)
{
    SQSharedState* ss = v->ss();
    if (ss->_rootvm != v) {
        // Closing a thread only drops what it holds.
        v->finalize();
        return;
    }
    v->finalize();
    ss->_registry.reset();
    ss->_consts.reset();
    ss->_refsTable.reset();
    for (auto& d : ss->_delegates)
        d.reset();
    // Break every remaining cycle, then free.
    std::vector<SQCollectable*> all;
    for (SQCollectable* c = ss->_gcChain; c; c = c->_gcNext)
        all.push_back(c);
    for (SQCollectable* c : all)
        ++c->_uiRef;
    for (SQCollectable* c : all)
        c->finalize();
    for (SQCollectable* c : all)
        sqReleaseObj(OT_TABLE, c);
    ss->_rootvm = nullptr;
    sqReleaseObj(OT_THREAD, v); // the reference sq_open took
    // Anything still alive is held from outside; detach it from the chain.
    for (SQCollectable* c = ss->_gcChain; c;) {
        SQCollectable* n = c->_gcNext;
        c->_gcNext = nullptr;
        c->_gcPrevMark = 0;
        c->_ss = nullptr;
        c = n;
    }
    ss->_gcChain = nullptr;
    if (ss->_metaIndex) {
        // The pointer is cleared before the release, so nothing reached during the release sees a
        // half-freed index.
        SQTable* t = ss->_metaIndex;
        ss->_metaIndex = nullptr;
        sqReleaseObj(OT_TABLE, t);
    }
    for (auto& m : ss->_metaNames)
        m.reset();
    ss->_constructorName.reset();
    // The shared release hook runs last, with the shared foreign pointer and size 0, just before
    // the shared state is freed.
    if (ss->_releasehook)
        ss->_releasehook(ss->_foreignptr, 0);
    delete ss;
}

void sq_setforeignptr(HSQUIRRELVM v, SQUserPointer p) { v->_foreignptr = p; }
SQUserPointer sq_getforeignptr(HSQUIRRELVM v) { return v->_foreignptr; }
void sq_setsharedforeignptr(HSQUIRRELVM v, SQUserPointer p) { v->ss()->_foreignptr = p; }
SQUserPointer sq_getsharedforeignptr(HSQUIRRELVM v) { return v->ss()->_foreignptr; }
void sq_setvmreleasehook(HSQUIRRELVM v, SQRELEASEHOOK hook) { v->_releasehook = hook; }
SQRELEASEHOOK sq_getvmreleasehook(HSQUIRRELVM v) { return v->_releasehook; }
void sq_setsharedreleasehook(HSQUIRRELVM v, SQRELEASEHOOK hook) { v->ss()->_releasehook = hook; }
SQRELEASEHOOK sq_getsharedreleasehook(HSQUIRRELVM v) { return v->ss()->_releasehook; }

void sq_setprintfunc(HSQUIRRELVM v, SQPRINTFUNCTION printfunc, SQPRINTFUNCTION errfunc)
{
    v->ss()->_printfunc = printfunc;
    v->ss()->_errorfunc = errfunc;
}
SQPRINTFUNCTION sq_getprintfunc(HSQUIRRELVM v) { return v->ss()->_printfunc; }
SQPRINTFUNCTION sq_geterrorfunc(HSQUIRRELVM v) { return v->ss()->_errorfunc; }

// This only returns SQ_SUSPEND_FLAG and changes nothing on v. A native function returns that value
// to ask the machine to suspend.
SQRESULT sq_suspendvm(HSQUIRRELVM) { return SQ_SUSPEND_FLAG; }

// Resumes a machine suspended from native code. It writes the resume value into the slot the
// suspension targeted, reruns the interpreter from the suspended frame, and leaves the stack in
// the same layout as sq_call.
SQRESULT sq_wakeupvm(HSQUIRRELVM v, SQBool resumedret, SQBool retval, SQBool raiseerror, SQBool throwerror)
{
    if (v->_state != SQ_VMSTATE_SUSPENDED)
        return sq_throwerror(v, _SC("cannot resume a vm that is not running any code"));
    ObjPtr value;
    // The value above the target slot is taken as the resume value only when resumedret is set and
    // no error is being thrown. For example, with _suspendTarget 10 and _top 12, the value at slot
    // 11 is popped, the top is set to 11, and slot 10 receives the value. Otherwise slot 10
    // receives null.
    if (resumedret && !throwerror && v->_top > v->_suspendTarget + 1) {
        value = v->top();
        v->pop(1);
    }
    SQInteger stop = v->_suspendStop;
    if (static_cast<SQInteger>(v->_frames.size()) <= stop)
        return sq_throwerror(v, _SC("cannot resume a vm that is not running any code"));
    // The frame's base is one above the slot holding its closure, so func is where the result ends
    // up.
    SQInteger func = v->_frames[static_cast<size_t>(stop)].base - 1;
    ObjPtr closure = v->_frames[static_cast<size_t>(stop)].closure;
    v->setTop(v->_suspendTarget + 1);
    sqAssign(v->_stack[static_cast<size_t>(v->_suspendTarget)], value);
    v->_state = SQ_VMSTATE_RUNNING;
    v->_suspendValue.reset();
    bool ok;
    ++v->_nestedCalls;
    if (throwerror) {
        // Continue by raising the error value at the suspension point.
        // The error to raise is the machine's last error (sq_throwobject before the call).
        ok = v->execute(stop, raiseerror != 0, true);
    } else
        ok = v->execute(stop, raiseerror != 0);
    --v->_nestedCalls;
    // Suspending again is not an error. The state stays SUSPENDED, and with retval the new suspend
    // value is pushed.
    if (v->_state == SQ_VMSTATE_SUSPENDED) {
        if (retval)
            v->push(v->_suspendValue);
        return SQ_OK;
    }
    v->_state = SQ_VMSTATE_IDLE;
    if (!ok) {
        // On failure the stack is cut back to func and the closure is pushed, leaving top at func
        // + 1 with the function in place, as sq_call does on error.
        v->setTop(func);
        v->push(closure);
        return SQ_ERROR;
    }
    // The result replaces the function in its slot. The closure is put back there, so the function
    // stays at func with the result pushed above it when retval is set.
    ObjPtr result = v->_stack[static_cast<size_t>(func)];
    sqAssign(v->_stack[static_cast<size_t>(func)], closure);
    v->setTop(func + 1);
    if (retval)
        v->push(result);
    return SQ_OK;
}

// A machine with no frames is IDLE, even if _state was left RUNNING.
SQInteger sq_getvmstate(HSQUIRRELVM v)
{
    if (v->_state == SQ_VMSTATE_SUSPENDED)
        return SQ_VMSTATE_SUSPENDED;
    return v->_frames.empty() ? SQ_VMSTATE_IDLE : SQ_VMSTATE_RUNNING;
}

SQInteger sq_getversion(void) { return SQUIRREL_VERSION_NUMBER; }

// ---- compiler -------------------------------------------------------------------------------

SQRESULT sq_compile(HSQUIRRELVM v, SQLEXREADFUNC read, SQUserPointer p, const SQChar* sourcename, SQBool raiseerror)
{
    std::string error;
    SQInteger line = 0, column = 0;
    // sqCompile returns null on failure and fills error, line and column. The same fallback name
    // is passed to the error handler.
    SQFunctionProto* proto = sqCompile(v, read, p, sourcename ? sourcename : _SC("unnamedbuffer"), error, line, column);
    if (!proto) {
        // The message is widened to SQChar. It goes to the compiler error handler only when
        // raiseerror is set and a handler exists, but it is always stored as the last error.
        SqString16 msg = sqWiden(error.c_str());
        if (raiseerror && v->ss()->_compilererrorhandler)
            v->ss()->_compilererrorhandler(v, msg.c_str(), sourcename ? sourcename : _SC("unnamedbuffer"), line, column);
        v->_lasterror = v->ss()->str(msg.c_str(), static_cast<SQInteger>(msg.size()));
        return SQ_ERROR;
    }
    // The closure refers to the root table through that table's weak reference, taken here.
    SQWeakRef* root = v->_roottable._unVal.pRefCounted->getWeakRef(OT_TABLE);
    SQClosure* c = SQClosure::create(v->ss(), proto, root);
    --proto->_uiRef; // the closure holds it now
    v->push(sqMake(OT_CLOSURE, c));
    return SQ_OK;
}

SQRESULT sq_compilebuffer(HSQUIRRELVM v, const SQChar* s, SQInteger size, const SQChar* sourcename, SQBool raiseerror)
{
    // Reads size characters from s, starting at offset 0.
    SqBufferSource r{s, size, 0};
    return sq_compile(v, sqReadBuffer, &r, sourcename, raiseerror);
}

void sq_enabledebuginfo(HSQUIRRELVM v, SQBool enable) { v->ss()->_debuginfo = enable != 0; }
void sq_notifyallexceptions(HSQUIRRELVM v, SQBool enable) { v->ss()->_notifyallexceptions = enable != 0; }
void sq_setcompilererrorhandler(HSQUIRRELVM v, SQCOMPILERERROR f) { v->ss()->_compilererrorhandler = f; }

// ---- calls ----------------------------------------------------------------------------------

SQRESULT sq_call(HSQUIRRELVM v, SQInteger params, SQBool retval, SQBool raiseerror)
{
    // The function must sit below its params arguments, and at least one parameter (the receiver)
    // is required. For example, with _top 5 and params 2, the function is at slot 2 and the
    // arguments are in slots 3 and 4.
    SQInteger func = v->_top - params - 1;
    if (params < 1 || func < v->_stackbase)
        return sq_throwerror(v, _SC("wrong number of parameters"));
    ObjPtr closure = v->_stack[static_cast<size_t>(func)];
    bool ok = v->call(func, params, raiseerror != 0);
    // On suspension the stack is left as the interrupted call left it, and only the suspend value
    // is pushed.
    if (v->_state == SQ_VMSTATE_SUSPENDED) {
        if (retval)
            v->push(v->_suspendValue);
        return SQ_OK;
    }
    if (!ok) {
        // On error the arguments are dropped and the closure is restored to its slot. The function
        // stays on top for the caller to pop.
        v->setTop(func + 1);
        sqAssign(v->_stack[static_cast<size_t>(func)], closure);
        return SQ_ERROR;
    }
    ObjPtr result = v->_stack[static_cast<size_t>(func)];
    sqAssign(v->_stack[static_cast<size_t>(func)], closure);
    v->setTop(func + 1);
    if (retval)
        v->push(result);
    return SQ_OK;
}

// The generator stays on the stack. When retval is set, the resumed value is pushed above it. On
// failure the error handler is called with the machine's last error, but only when raiseerror is
// set.
SQRESULT sq_resume(HSQUIRRELVM v, SQBool retval, SQBool raiseerror)
{
    if (v->_top <= v->_stackbase || v->top()._type != OT_GENERATOR)
        return sq_throwerror(v, _SC("only generators can be resumed"));
    ObjPtr g = v->top();
    ObjPtr out;
    bool yielded;
    if (!v->resumeGeneratorNested(g._unVal.pGenerator, out, yielded)) {
        if (raiseerror)
            v->callErrorHandler(v->_lasterror);
        return SQ_ERROR;
    }
    if (retval)
        v->push(out);
    return SQ_OK;
}

SQRESULT sq_throwerror(HSQUIRRELVM v, const SQChar* err)
{
    // Always returns SQ_ERROR, so a native function can write `return sq_throwerror(v, msg);`.
    v->_lasterror = v->ss()->strz(err);
    return SQ_ERROR;
}

SQRESULT sq_throwobject(HSQUIRRELVM v)
{
    // On an empty frame stack the previous last error is kept.
    if (v->_top <= v->_stackbase)
        return SQ_ERROR;
    v->_lasterror = v->top();
    v->pop(1);
    return SQ_ERROR;
}

void sq_reseterror(HSQUIRRELVM v) { v->_lasterror.reset(); }
// This pushes even when no error is set, so the caller always gets one value, possibly null.
void sq_getlasterror(HSQUIRRELVM v) { v->push(v->_lasterror); }

SQRESULT sq_getcallee(HSQUIRRELVM v)
{
    // Pushes the innermost frame's closure. sqPushCallee below pushes the one beneath it.
    if (v->_frames.empty())
        return sq_throwerror(v, _SC("no closure in the calls stack"));
    v->push(v->_frames.back().closure);
    return SQ_OK;
}

// ---- debug interface ------------------------------------------------------------------------

static SqCallFrame* frameAt(HSQUIRRELVM v, SQInteger level)
{
    // Level 0 is the innermost frame, counting outward. For example, with 3 frames, level 0 maps
    // to index 2, level 2 to index 0, and level 3 returns null.
    SQInteger n = static_cast<SQInteger>(v->_frames.size());
    if (level < 0 || level >= n)
        return nullptr;
    return &v->_frames[static_cast<size_t>(n - 1 - level)];
}

SQRESULT sq_stackinfos(HSQUIRRELVM v, SQInteger level, SQStackInfos* si)
{
    SqCallFrame* f = frameAt(v, level);
    if (!f)
        return SQ_ERROR;
    // These defaults remain for a frame whose closure is neither a script nor a native closure.
    // Native frames also keep line -1.
    si->funcname = _SC("unknown");
    si->source = _SC("unknown");
    si->line = -1;
    if (f->closure._type == OT_CLOSURE) {
        SQFunctionProto* p = f->closure._unVal.pClosure->_proto;
        if (p->_name._type == OT_STRING)
            si->funcname = sqStrVal(p->_name);
        if (p->_sourcename._type == OT_STRING)
            si->source = sqStrVal(p->_sourcename);
        const SQInteger pc = f->pc();
        // pc already points past the instruction being executed, so pc - 1 is the current one. A
        // pc of 0 is clamped so the index never goes negative.
        si->line = p->lineOf(pc > 0 ? pc - 1 : 0);
    } else if (f->closure._type == OT_NATIVECLOSURE) {
        SQNativeClosure* nc = f->closure._unVal.pNativeClosure;
        si->source = _SC("NATIVE");
        if (nc->_name._type == OT_STRING)
            si->funcname = sqStrVal(nc->_name);
    }
    return SQ_OK;
}

const SQChar* sq_getlocal(HSQUIRRELVM v, SQUnsignedInteger level, SQUnsignedInteger idx)
{
    SqCallFrame* f = frameAt(v, static_cast<SQInteger>(level));
    if (!f || f->closure._type != OT_CLOSURE)
        return nullptr;
    SQClosure* closure = f->closure._unVal.pClosure;
    SQFunctionProto* p = closure->_proto;
    // The function's free variables come first, in the order they were captured, as in the
    // packaged machine (its error reports list them with the locals).
    if (idx < closure->_outers.size() && idx < p->_outers.size()) {
        v->push(closure->_outers[idx]->get());
        return sqStrVal(p->_outers[idx].name);
    }
    // The subtraction runs only when idx is at least the smaller size, so the unsigned index
    // cannot wrap.
    idx -= std::min(closure->_outers.size(), p->_outers.size());
    SQInteger pc = f->pc() > 0 ? f->pc() - 1 : 0;
    // Locals alive at the frame's position, the most recently declared first.
    std::vector<const SqLocalInfo*> live;
    // A local is live when pc falls within start_op and end_op, both inclusive.
    for (const auto& l : p->_locals)
        if (l.start_op <= pc && l.end_op >= pc)
            live.push_back(&l);
    // stable_sort keeps locals that share a slot in declaration order.
    std::stable_sort(live.begin(), live.end(), [](const SqLocalInfo* a, const SqLocalInfo* b) { return a->pos > b->pos; });
    if (idx >= live.size())
        return nullptr;
    const SqLocalInfo* l = live[idx];
    SQInteger slot = f->base + l->pos;
    // A local whose slot is not yet below the top has no value on the stack yet.
    if (slot >= v->_top)
        return nullptr;
    v->push(v->_stack[static_cast<size_t>(slot)]);
    return sqStrVal(l->name);
}

SQRESULT sq_getfunctioninfo(HSQUIRRELVM v, SQInteger level, SQFunctionInfo* fi)
{
    SqCallFrame* f = frameAt(v, level);
    if (!f || f->closure._type != OT_CLOSURE)
        return sq_throwerror(v, _SC("the object is not a closure"));
    SQFunctionProto* p = f->closure._unVal.pClosure->_proto;
    fi->funcid = p;
    fi->name = p->_name._type == OT_STRING ? sqStrVal(p->_name) : _SC("unknown");
    fi->source = p->_sourcename._type == OT_STRING ? sqStrVal(p->_sourcename) : _SC("unknown");
    // This is the function's first line, not the line currently executing.
    fi->line = p->_firstLine;
    return SQ_OK;
}

void sq_setdebughook(HSQUIRRELVM v)
{
    if (v->_top <= v->_stackbase)
        return;
    SQObject o = v->top();
    // A script hook replaces any native hook. Passing null clears both and turns hooking off.
    // Other types are popped without effect.
    if (o._type == OT_CLOSURE || o._type == OT_NATIVECLOSURE || o._type == OT_NULL) {
        v->_debughook = o;
        v->_nativedebughook = nullptr;
        v->_hooked = o._type != OT_NULL;
    }
    v->pop(1);
}

void sq_setnativedebughook(HSQUIRRELVM v, SQDEBUGHOOK hook)
{
    // The native hook and the script hook are exclusive: setting one clears the other.
    v->_nativedebughook = hook;
    v->_debughook.reset();
    v->_hooked = hook != nullptr;
}

// ---- collector ------------------------------------------------------------------------------

SQInteger sq_collectgarbage(HSQUIRRELVM v) { return v->ss()->collectGarbage(v, nullptr); }

SQRESULT sq_resurrectunreachable(HSQUIRRELVM v)
{
    // hold keeps the array referenced while the collector runs. An empty array yields null instead
    // of the array.
    SQArray* a = SQArray::create(v->ss(), 0);
    ObjPtr hold = ObjPtr::of(OT_ARRAY, a);
    v->ss()->collectGarbage(v, a);
    if (a->size() == 0)
        v->pushNull();
    else
        v->push(hold);
    return SQ_OK;
}

} // extern "C"

// Installs the table on top as the shared default delegate for a type, then pops it. Integer and
// float always share a delegate, as do closure and native closure.
SQRESULT sqSetDefaultDelegate(HSQUIRRELVM v, SQObjectType type)
{
    if (v->_top <= v->_stackbase || v->top()._type != OT_TABLE)
        return sq_throwerror(v, _SC("table expected"));
    auto setFor = [&](SQObjectType t) {
        // The raw type is expected to be a single bit. Its position among bits 0–19 picks the
        // delegate slot, and a type matching none of those bits stores nothing.
        SQInteger raw = sqRawType(t);
        for (int b = 0; b < 20; ++b)
            if (raw == (SQInteger(1) << b))
                v->ss()->_delegates[b] = v->top();
    };
    setFor(type);
    if (type == OT_INTEGER || type == OT_FLOAT) {
        setFor(OT_INTEGER);
        setFor(OT_FLOAT);
    }
    if (type == OT_CLOSURE || type == OT_NATIVECLOSURE) {
        setFor(OT_CLOSURE);
        setFor(OT_NATIVECLOSURE);
    }
    v->pop(1);
    return SQ_OK;
}

SQRESULT sqPushCallee(HSQUIRRELVM v)
{
    if (v->_frames.size() < 2)
        return sq_throwerror(v, _SC("no closure in the calls stack"));
    // Pushes the frame one below the innermost. For example, with 3 frames it pushes the closure
    // of frames[1].
    v->push(v->_frames[v->_frames.size() - 2].closure);
    return SQ_OK;
}

// ---- extras the base library asks for ------------------------------------------------------

SQRESULT sqCompareWith(HSQUIRRELVM v, const HSQOBJECT* a, const HSQOBJECT* b, SQInteger* result)
{
    SQInteger res = 0;
    // *result is written only on success.
    if (!v->compare(*a, *b, res))
        return SQ_ERROR;
    *result = res;
    return SQ_OK;
}

SQRESULT sqCallWith(HSQUIRRELVM v, SQInteger idx, const HSQOBJECT* args, SQInteger nargs, SQBool raiseerror)
{
    SQObject fn = sqApiAt(v, idx); // held by its stack slot while the stack grows
    SQInteger func = v->_top;
    // Growing the stack may move it, which is why fn was copied out rather than referenced. On
    // success the result replaces the function at func and is left on top.
    v->ensureStack(nargs + 1);
    v->push(fn);
    for (SQInteger i = 0; i < nargs; ++i)
        v->push(args[i]);
    bool ok = v->call(func, nargs, raiseerror != 0);
    if (v->_state == SQ_VMSTATE_SUSPENDED) {
        // On suspension the stack is cut to func and the suspend value is pushed in the result's
        // place.
        v->setTop(func);
        v->push(v->_suspendValue);
        return SQ_OK;
    }
    if (!ok) {
        v->setTop(func);
        return SQ_ERROR;
    }
    return SQ_OK; // the result sits where the function was, on top
}

SQRESULT sqCallForResult(HSQUIRRELVM v, SQInteger idx, const HSQOBJECT* args, SQInteger nargs, SQBool raiseerror,
                         HSQOBJECT* result)
{
    const SQObject fn = sqApiAt(v, idx); // held by its stack slot for the whole call
    const SQInteger func = v->_top;
    bool ok;
    SQClosure* c = fn._type == OT_CLOSURE ? fn._unVal.pClosure : nullptr;
    const SQInteger stop = static_cast<SQInteger>(v->_frames.size());
    // The fast path is taken only for a script closure that directEntry accepts and while native
    // nesting stays under the limit plus _depthRoom. Everything else goes through v->call.
    if (c && v->directEntry(c, func, nargs) && v->_nativeDepth < kMaxNativeDepth + v->_depthRoom) {
        // What SQVM::call does for a script function called with its exact arguments, with the
        // values written straight into the new frame's slots (every slot above the top is null).
        if (v->_nestedCalls == 0)
            v->_errorReported = false;
        v->ensureStack(1 + c->_proto->_stacksize);
        SQObject* stk = v->_stack.data() + func;
        // The slots above the top are null, so writing them raw with a manual add-ref leaks
        // nothing.
        stk[0] = fn;
        sqAddRefObj(fn);
        for (SQInteger i = 0; i < nargs; ++i) {
            stk[1 + i] = args[i];
            sqAddRefObj(args[i]);
        }
        v->_top = func + 1 + nargs;
        // stop is the frame count before this push, and the frame is marked as an entry frame.
        v->_frames.pushScript(fn, func + 1, c->_proto->_code.data()).entry = true;
        ++v->_nativeDepth;
        ++v->_nestedCalls;
        ok = v->execute(stop, raiseerror != 0);
        --v->_nestedCalls;
        --v->_nativeDepth;
    } else {
        v->ensureStack(nargs + 1);
        v->push(fn);
        for (SQInteger i = 0; i < nargs; ++i)
            v->push(args[i]);
        ok = v->call(func, nargs, raiseerror != 0);
    }
    if (!ok && v->_state != SQ_VMSTATE_SUSPENDED) {
        v->setTop(func);
        return SQ_ERROR;
    }
    // The slot is moved into *result and nulled, then the top drops to func. For a
    // reference-counted value, the slot's reference is released and the caller receives the type
    // with a zeroed payload.
    if (v->_state != SQ_VMSTATE_SUSPENDED && v->_top == func + 1) {
        // The usual end: the result alone above the caller's top.
        SQObject& slot = v->_stack[static_cast<size_t>(func)];
        *result = slot;
        slot = sqNull();
        v->_top = func;
        if (result->_type & SQOBJECT_REF_COUNTED) {
            sqReleaseObj(result->_type, result->_unVal.pRefCounted);
            result->_unVal.raw = 0; // its type alone
        }
        return SQ_OK;
    }
    // On suspension, or when more than the result is above func, the value is copied, a
    // reference-counted payload is zeroed, and the stack is cut back to func.
    const SQObject& value = v->_state == SQ_VMSTATE_SUSPENDED ? v->_suspendValue : v->_stack[static_cast<size_t>(func)];
    *result = value;
    if (value._type & SQOBJECT_REF_COUNTED)
        result->_unVal.raw = 0; // its type alone: the value goes with the slot
    v->setTop(func);
    return SQ_OK;
}

// The table `getinfos` returns for the closure at `idx`.
SQRESULT sqPushClosureInfos(HSQUIRRELVM v, SQInteger idx)
{
    // Keys for a script closure are native, name, src, parameters, defparams and varargs (1 or 0).
    // Keys for a native closure are native, name, paramscheck and typecheck, where typecheck is
    // null when there is no mask. ph and dh keep the arrays referenced while they are filled.
    // Anything else throws and pushes nothing.
    ObjPtr o = sqApiAt(v, idx);
    SQSharedState* ss = v->ss();
    ObjPtr t = ObjPtr::of(OT_TABLE, SQTable::create(ss, 0));
    SQTable* tt = t._unVal.pTable;
    if (o._type == OT_CLOSURE) {
        SQFunctionProto* p = o._unVal.pClosure->_proto;
        SQArray* params = SQArray::create(ss, 0);
        ObjPtr ph = ObjPtr::of(OT_ARRAY, params);
        for (auto& n : p->_parameterNames)
            params->append(n);
        SQArray* defs = SQArray::create(ss, 0);
        ObjPtr dh = ObjPtr::of(OT_ARRAY, defs);
        for (auto& d : o._unVal.pClosure->_defaults)
            defs->append(d);
        tt->newSlot(ss->str("native"), sqBool(false));
        tt->newSlot(ss->str("name"), p->_name);
        tt->newSlot(ss->str("src"), p->_sourcename);
        tt->newSlot(ss->str("parameters"), ph);
        tt->newSlot(ss->str("defparams"), dh);
        tt->newSlot(ss->str("varargs"), sqInt(p->_varparams ? 1 : 0));
    } else if (o._type == OT_NATIVECLOSURE) {
        SQNativeClosure* nc = o._unVal.pNativeClosure;
        tt->newSlot(ss->str("native"), sqBool(true));
        tt->newSlot(ss->str("name"), nc->_name);
        tt->newSlot(ss->str("paramscheck"), sqInt(nc->_nparamscheck));
        ObjPtr tc;
        if (!nc->_typecheck.empty()) {
            SQArray* a = SQArray::create(ss, 0);
            tc = ObjPtr::of(OT_ARRAY, a);
            for (SQInteger m : nc->_typecheck)
                a->append(sqInt(m));
        }
        tt->newSlot(ss->str("typecheck"), tc);
    } else
        return sq_throwerror(v, _SC("the object is not a closure"));
    v->push(t);
    return SQ_OK;
}

// A generator's state by name, or null for anything else.
const SQChar* sqGeneratorStatus(HSQUIRRELVM v, SQInteger idx)
{
    SQObject& o = sqApiAt(v, idx);
    if (o._type != OT_GENERATOR)
        return nullptr;
    // Any state other than Running or Dead reports "suspended".
    switch (o._unVal.pGenerator->_state) {
    case SQGenerator::Running: return _SC("running");
    case SQGenerator::Dead: return _SC("dead");
    default: return _SC("suspended");
    }
}
