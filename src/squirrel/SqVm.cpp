// The interpreter loop. Script-to-script calls push a frame and stay in this loop, so deep
// script recursion never deepens the C stack; only natives (and metamethods) that call back
// into scripts re-enter it, and that nesting is bounded.
#include "SqOpcodes.h"
#include "SqState.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>


const char* sqOpcodeName(int op)
{
    static const char* const names[] = {
#define SQ_OP_NAME(name) #name,
        SQ_OPCODES(SQ_OP_NAME)
#undef SQ_OP_NAME
    };
    return op >= 0 && op < OP_COUNT ? names[op] : "?";
}

// ---- errors ---------------------------------------------------------------------------------

bool SQVM::raise(const SQObject& error)
{
    _lasterror = error;
    return false;
}

bool SQVM::raiseText(const SQChar* text)
{
    _lasterror = _ss->strz(text);
    return false;
}

bool SQVM::raiseFmt(const char* fmt, ...)
{
    char buf[1024];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    _lasterror = _ss->str(buf);
    return false;
}

void SQVM::callErrorHandler(const SQObject& error)
{
    if (_errorhandler._type != OT_CLOSURE && _errorhandler._type != OT_NATIVECLOSURE)
        return;
    if (_inDebugHook)
        return;
    ObjPtr handler = _errorhandler;
    ObjPtr err = error;
    SQObject args[2] = {_roottable, err};
    ObjPtr ignored;
    ObjPtr saved = _lasterror;
    _errorhandler.reset(); // no recursion if the handler itself fails
    // A stack overflow is reported where it happened, at the depth limits: the handler gets
    // a little room of its own past them.
    const SQInteger room = _depthRoom;
    _depthRoom = room + 16;
    callValue(handler, args, 2, ignored, false);
    _depthRoom = room;
    _errorhandler = handler;
    _lasterror = saved;
}

// ---- outers ---------------------------------------------------------------------------------

SQOuter* SQVM::findOuter(SQInteger idx)
{
    SQOuter** pp = &_openOuters;
    while (*pp && (*pp)->_idx > idx)
        pp = &(*pp)->_nextOpen;
    if (*pp && (*pp)->_idx == idx)
        return *pp;
    SQOuter* o = new SQOuter();
    o->_vm = this;
    o->_idx = idx;
    o->_nextOpen = *pp;
    ++o->_uiRef; // the open list's reference, dropped when the outer closes
    *pp = o;
    return o;
}

void SQVM::closeOuters(SQInteger fromIdx)
{
    while (_openOuters && _openOuters->_idx >= fromIdx) {
        SQOuter* o = _openOuters;
        _openOuters = o->_nextOpen;
        o->_value = _stack[static_cast<size_t>(o->_idx)];
        o->_open = false;
        o->_vm = nullptr;
        o->_nextOpen = nullptr;
        if (--o->_uiRef == 0)
            sqReleaseZero(o);
    }
}

// ---- calls ----------------------------------------------------------------------------------

// Sets up a frame for a script closure whose function sits at `func` with `nargs` arguments
// (this included) above it.
bool SQVM::startScriptCall(SQClosure* c, SQInteger func, SQInteger nargs, SQInteger target, bool entry)
{
    SQFunctionProto* p = c->_proto;
    if (static_cast<SQInteger>(_frames.size()) >= kMaxCallDepth + _depthRoom)
        return raiseText(_SC("stack overflow"));
    SQInteger base = func + 1;
    SQInteger nparams = p->_nparams;
    if (nargs < nparams) {
        SQInteger ndef = p->_ndefaults;
        if (nargs < nparams - ndef)
            return raiseText(_SC("wrong number of parameters"));
        ensureStack(nparams - nargs);
        for (SQInteger i = nargs; i < nparams; ++i) {
            size_t di = static_cast<size_t>(ndef - (nparams - i));
            sqAssign(_stack[static_cast<size_t>(_top++)], c->_defaults[di]);
        }
        nargs = nparams;
    }
    if (p->_varparams) {
        SQInteger extra = nargs - nparams;
        SQArray* va = SQArray::create(_ss, extra);
        for (SQInteger i = 0; i < extra; ++i)
            sqAssign(va->_values[static_cast<size_t>(i)], _stack[static_cast<size_t>(base + nparams + i)]);
        setTop(base + nparams);
        push(sqMake(OT_ARRAY, va));
    } else if (nargs > nparams)
        return raiseText(_SC("wrong number of parameters"));
    if (base + p->_stacksize > kMaxStackSlots)
        return raiseText(_SC("stack overflow"));
    ensureStack(base + p->_stacksize - _top);
    if (c->_env) {
        // A bound environment replaces `this`.
        SQObject env = c->_env->_obj;
        if (env._type != OT_NULL)
            sqAssign(_stack[static_cast<size_t>(base)], env);
    }
    SqCallFrame f;
    f.closure = sqMake(OT_CLOSURE, c);
    f.ip = p->_code.data();
    f.base = base;
    f.entry = entry;
    _frames.push_back(f);
    return true;
}

// The message for argument i, whose type is not in its mask: the expected types named the way
// the type mask names them. Out of line, so the checks themselves stay small.
[[gnu::noinline, gnu::cold]] static bool raiseNativeParamType(SQVM* v, SQInteger i, SQObjectType t, SQInteger mask)
{
    std::string expected;
    static const struct { SQInteger bit; const char* name; } names[] = {
        {_RT_NULL, "null"}, {_RT_INTEGER, "integer"}, {_RT_FLOAT, "float"}, {_RT_BOOL, "bool"},
        {_RT_STRING, "string"}, {_RT_TABLE, "table"}, {_RT_ARRAY, "array"},
        {_RT_USERDATA, "userdata"}, {_RT_CLOSURE, "closure"}, {_RT_NATIVECLOSURE, "nativeclosure"},
        {_RT_GENERATOR, "generator"}, {_RT_USERPOINTER, "userpointer"}, {_RT_THREAD, "thread"},
        {_RT_FUNCPROTO, "function"}, {_RT_CLASS, "class"}, {_RT_INSTANCE, "instance"},
        {_RT_WEAKREF, "weakref"},
    };
    for (auto& n : names) {
        if (mask & n.bit) {
            if (!expected.empty())
                expected += "|";
            expected += n.name;
        }
    }
    return v->raiseFmt("parameter %d has an invalid type '%s' ; expected: '%s'", static_cast<int>(i),
                       sqTypeNameA(t), expected.c_str());
}

static inline bool checkNativeParams(SQVM* v, SQNativeClosure* nc, SQInteger func, SQInteger nargs)
{
    SQInteger np = nc->_nparamscheck;
    if ((np > 0 && nargs != np) || (np < 0 && nargs < -np)) [[unlikely]]
        return v->raiseText(_SC("wrong number of parameters"));
    const SQInteger checked = std::min(static_cast<SQInteger>(nc->_typecheck.size()), nargs);
    const SQInteger* masks = nc->_typecheck.data();
    const SQObject* args = &v->_stack[static_cast<size_t>(func + 1)];
    // A mask of -1 (any type) passes by itself: every type has a bit of its own. Masks hold
    // raw type bits only (or are -1), so the type's flag bits need no masking off.
    for (SQInteger i = 0; i < checked; ++i) {
        const SQInteger mask = masks[i];
        if (!(static_cast<SQInteger>(args[i]._type) & mask)) [[unlikely]]
            return raiseNativeParamType(v, i, args[i]._type, mask);
    }
    return true;
}

namespace {
// A walk over slots (stack indexes) that lose their values, a return's, a pop's or a native
// call's, once the object `dead` there has lost its last reference (its slot already null): the
// object goes, then the slots below `slot` down to `bottom` lose their values as the walk would
// have taken them. A release hook may use the machine meanwhile, so the top stays just above
// the slots still held and the stack is found again after each release. Out of line, so that
// the walks themselves make no call. Most often the object is a native's argument array
// literal of numbers, which has a direct path.
[[gnu::noinline]] void dropSlotsAfter(SQVM* v, const SQObject& dead, SQInteger bottom, SQInteger slot)
{
    v->_top = slot;
    if (dead._type == OT_ARRAY)
        sqReleaseArrayZero(dead._unVal.pArray);
    else
        sqReleaseZero(dead._unVal.pRefCounted);
    while (slot > bottom) {
        SQObject& s = v->_stack[static_cast<size_t>(--slot)];
        SQObject old = s;
        s = sqNull();
        v->_top = slot;
        sqReleaseObj(old._type, old._unVal.pRefCounted);
    }
}
} // namespace

// The caller holds the native closure (its stack slot and a reference of its own) for the
// whole call. A native call is the hot path of every bound method: the frame is set up in
// place, the checks run only for closures that declare them, and the result's reference moves
// into the target slot instead of being copied.
bool SQVM::callNative(SQNativeClosure* nc, SQInteger func, SQInteger nargs, SQInteger target, bool& suspended)
{
    suspended = false;
    if (static_cast<SQInteger>(_frames.size()) >= kMaxCallDepth + _depthRoom) [[unlikely]]
        return raiseText(_SC("stack overflow"));
    if ((nc->_nparamscheck != 0 || !nc->_typecheck.empty()) && !checkNativeParams(this, nc, func, nargs))
        return false;
    const SQInteger base = func + 1;
    // Free variables of the native closure follow the arguments.
    if (!nc->_outers.empty()) [[unlikely]] {
        for (auto& o : nc->_outers)
            push(o);
    }
    if (nc->_env) [[unlikely]] {
        SQObject env = nc->_env->_obj;
        if (env._type != OT_NULL)
            sqAssign(_stack[static_cast<size_t>(base)], env);
    }
    // A native's frame has the same fields as a plain script frame (its result goes to func).
    _frames.pushScript(sqMake(OT_NATIVECLOSURE, nc), base, nullptr);
    const SQInteger savedBase = _stackbase;
    _stackbase = base;
    const SQInteger ret = nc->_function(this);
    _stackbase = savedBase;
    if (ret < 0) [[unlikely]] {
        if (ret == SQ_SUSPEND_FLAG) {
            _frames.pop_back();
            suspended = true;
            return true;
        }
        setTop(func + 1);
        _frames.pop_back();
        // A null error value (a native that threw null, or passes on a callback's
        // `throw null`) stays null, as in the packaged machine.
        return false;
    }
    _frames.pop_back();
    // The stack may have moved during the call. The result's reference moves out of its slot
    // (which then needs no clearing); then the frame's slots are dropped, as a script return
    // drops them.
    SQObject* const stk = _stack.data();
    SQInteger top = _top;
    SQObject result = sqNull();
    if (ret > 0 && top > 0) {
        SQObject& topSlot = stk[top - 1];
        result = topSlot;
        if (top - 1 > func) {
            topSlot = sqNull();
            --top;
        } else
            sqAddRefObj(result);
    }
    if (_top > base) [[likely]] {
        // Mostly numbers: a slot is read for its pointer only when it holds a reference, and
        // nulled with one 16-byte copy.
        SQObject nullSlot;
        std::memset(static_cast<void*>(&nullSlot), 0, sizeof nullSlot); // padding included
        nullSlot._type = OT_NULL;
        for (SQObject* slot = stk + top; slot != stk + base;) {
            --slot;
            if ((slot->_type & SQOBJECT_REF_COUNTED) && --slot->_unVal.pRefCounted->_uiRef == 0) {
                const SQObject dead = *slot;
                std::memcpy(static_cast<void*>(slot), &nullSlot, sizeof(SQObject));
                dropSlotsAfter(this, dead, base, slot - stk);
                break;
            }
            std::memcpy(static_cast<void*>(slot), &nullSlot, sizeof(SQObject));
        }
        _top = base;
    } else {
        setTop(base);
    }
    SQObject& dst = _stack[static_cast<size_t>(func)];
    SQObject old = dst;
    dst = result;
    sqReleaseObj(old._type, old._unVal.pRefCounted);
    return true;
}

// Whether a generator that a foreach resumed in place is running: a thread cannot suspend
// from inside one, as from inside any generator.
bool SQVM::inGeneratorInPlace() const
{
    for (const SqCallFrame& f : _frames)
        if (f.foreachSlot >= 0)
            return true;
    return false;
}

// Calls the value at `func` with `nargs` arguments above it; on return the result sits at
// `func` and the stack top is just above it.
bool SQVM::call(SQInteger func, SQInteger nargs, bool raiseerror)
{
    if (_nestedCalls == 0)
        _errorReported = false;
    if (_nativeDepth >= kMaxNativeDepth + _depthRoom)
        return raiseText(_SC("stack overflow"));
    SQObject fn = _stack[static_cast<size_t>(func)];
    switch (fn._type) {
    case OT_CLOSURE: {
        SQClosure* c = fn._unVal.pClosure;
        ObjPtr hold(fn);
        SQInteger stop = static_cast<SQInteger>(_frames.size());
        SQFunctionProto* p = c->_proto;
        if (directEntry(c, func, nargs)) {
            // The common call (a callback with its exact arguments): the frame is set up here.
            ensureStack(func + 1 + p->_stacksize - _top);
            _frames.pushScript(fn, func + 1, p->_code.data()).entry = true;
        } else if (!startScriptCall(c, func, nargs, func, true)) {
            setTop(func + 1);
            if (raiseerror && _traps.empty() && !_errorReported) {
                _errorReported = true;
                callErrorHandler(_lasterror);
            }
            return false;
        }
        if (c->_proto->_generator) {
            // Calling a generator function makes a suspended generator.
            SqCallFrame& f = _frames.back();
            SQGenerator* g = SQGenerator::create(_ss, fn);
            ObjPtr gh = ObjPtr::of(OT_GENERATOR, g);
            for (SQInteger i = f.base; i < _top; ++i)
                g->_stack.emplace_back(_stack[static_cast<size_t>(i)]);
            g->_pc = 0;
            _frames.pop_back();
            setTop(func + 1);
            sqAssign(_stack[static_cast<size_t>(func)], gh);
            return true;
        }
        ++_nativeDepth;
        ++_nestedCalls;
        bool ok = execute(stop, raiseerror);
        --_nestedCalls;
        --_nativeDepth;
        return ok;
    }
    case OT_NATIVECLOSURE: {
        bool suspended;
        ObjPtr hold(fn);
        ++_nativeDepth;
        bool ok = callNative(fn._unVal.pNativeClosure, func, nargs, func, suspended);
        --_nativeDepth;
        if (!ok && raiseerror && _traps.empty() && !_errorReported) {
            _errorReported = true;
            callErrorHandler(_lasterror);
        }
        if (suspended) {
            if (_nestedCalls > 0)
                return raiseText(_SC("cannot suspend through native calls"));
            _state = SQ_VMSTATE_SUSPENDED;
            _suspendTarget = func;
            _suspendStop = static_cast<SQInteger>(_frames.size());
        }
        return ok;
    }
    case OT_CLASS: {
        ObjPtr inst;
        SQClass* cls = fn._unVal.pClass;
        inst = ObjPtr::of(OT_INSTANCE, cls->createInstance());
        if (cls->_constructoridx >= 0) {
            ObjPtr ctor = cls->_methods[static_cast<size_t>(cls->_constructoridx)].val;
            sqAssign(_stack[static_cast<size_t>(func)], ctor);
            sqAssign(_stack[static_cast<size_t>(func + 1)], inst);
            if (!call(func, nargs, raiseerror))
                return false;
        }
        setTop(func + 1);
        sqAssign(_stack[static_cast<size_t>(func)], inst);
        return true;
    }
    case OT_TABLE:
    case OT_INSTANCE:
    case OT_USERDATA: {
        SQObject mm;
        if (getMetaMethod(fn, MT_CALL, mm)) {
            // _call(this = the object, the original this, args...)
            ObjPtr self(fn), hold(mm);
            ensureStack(1);
            for (SQInteger i = _top; i > func; --i)
                _stack[static_cast<size_t>(i)] = _stack[static_cast<size_t>(i - 1)];
            ++_top;
            _stack[static_cast<size_t>(func)] = mm;
            sqAddRefObj(mm);
            // func: mm, func+1: self (the object, ref moved), then the original this and args
            return call(func, nargs + 1, raiseerror);
        }
        break;
    }
    default:
        break;
    }
    setTop(func + 1);
    return raiseFmt("attempt to call '%s'", sqTypeNameA(fn._type));
}

bool SQVM::callValue(const SQObject& closure, const SQObject* args, SQInteger nargs, ObjPtr& result, bool raiseerror)
{
    SQInteger func = _top;
    push(closure);
    for (SQInteger i = 0; i < nargs; ++i)
        push(args[i]);
    bool ok = call(func, nargs, raiseerror);
    if (ok)
        result = _stack[static_cast<size_t>(func)];
    setTop(func);
    return ok;
}

void SQVM::popFrame()
{
    SqCallFrame& f = _frames.back();
    if (_openOuters && _openOuters->_idx >= f.base)
        closeOuters(f.base);
    while (!_traps.empty() && _traps.back().frameIndex >= static_cast<SQInteger>(_frames.size()) - 1)
        _traps.pop_back();
    _frames.pop_back();
}

void SQVM::callDebugHook(SQInteger type, SQInteger forceLine)
{
    if (_inDebugHook || (!_nativedebughook && _debughook._type == OT_NULL) || _frames.empty())
        return;
    _inDebugHook = true;
    SqCallFrame& f = _frames.back();
    const SQChar* src = _SC("unknown");
    const SQChar* name = _SC("unknown");
    SQInteger line = forceLine;
    ObjPtr srcObj, nameObj;
    if (f.closure._type == OT_CLOSURE) {
        SQFunctionProto* p = f.closure._unVal.pClosure->_proto;
        srcObj = p->_sourcename;
        nameObj = p->_name;
        if (line < 0)
            line = p->lineOf(f.pc());
    } else if (f.closure._type == OT_NATIVECLOSURE) {
        nameObj = f.closure._unVal.pNativeClosure->_name;
    }
    if (srcObj._type == OT_STRING)
        src = sqStrVal(srcObj);
    if (nameObj._type == OT_STRING)
        name = sqStrVal(nameObj);
    if (_nativedebughook) {
        _nativedebughook(this, type, src, line, name);
    } else {
        SQObject args[5] = {_roottable, sqInt(type), srcObj, sqInt(line), nameObj};
        ObjPtr ignored;
        ObjPtr hook = _debughook;
        callValue(hook, args, 5, ignored, false);
    }
    _inDebugHook = false;
}

// ---- the loop -------------------------------------------------------------------------------

// A member of an instance's class, read in place: a field of the instance or a method of the
// class; null when absent or a weak reference (the full path handles those).
static inline const SQObject* instanceMember(const SQInstance* in, const SQObject& key)
{
    if (!in->_class)
        return nullptr;
    if (SQTable::Node* n = in->_class->_members->find(key)) {
        const SQInteger e = n->val._unVal.nInteger;
        const size_t idx = static_cast<size_t>(e & kMemberIndexMask);
        const SQObject* s = (e & kMemberField) ? &in->_values[idx] : &in->_class->_methods[idx].val;
        return s->_type == OT_WEAKREF ? nullptr : s;
    }
    return nullptr;
}

// A found slot's value; a weak reference goes through the full lookup, which follows it.
static inline const SQObject* plainValue(const SQTable::Node* n)
{
    return n->val._type == OT_WEAKREF ? nullptr : &n->val;
}

// The name in the closure's root table, asked when `this` is a table without a delegate.
static inline const SQObject* rootSlot(SQClosure* cl, const SQObject& key)
{
    SQObject root = sqWeakValue(cl->_root);
    if (root._type == OT_TABLE) {
        if (SQTable::Node* n = root._unVal.pTable->find(key))
            return plainValue(n);
    }
    return nullptr;
}

// Names read through `this` are mostly present slots of a table this or of the root table;
// finding them needs no delegates, metamethods or reference traffic.
static inline const SQObject* envFast(const SQObject& self, const SQObject& key, SQClosure* cl)
{
    if (self._type == OT_TABLE) {
        if (SQTable::Node* n = self._unVal.pTable->find(key))
            return plainValue(n);
        if (self._unVal.pTable->_delegate)
            return nullptr;
        return rootSlot(cl, key);
    }
    if (self._type == OT_INSTANCE)
        return instanceMember(self._unVal.pInstance, key); // else _get and the delegate
    return nullptr;
}

// envFast for a table `this`, whose lookups of a literal key go through the literal's cache
// entry: a global function calling a global finds it in the root table, its `this`.
[[gnu::noinline]] static const SQObject* envFill(SQTable* t, SQInteger lit, SQClosure* cl)
{
    SQFunctionProto* p = cl->_proto;
    const SQObject& key = p->_literals[static_cast<size_t>(lit)];
    if (SQTable::Node* n = t->find(key)) {
        if (p->_envCache.empty())
            p->_envCache.resize(p->_literals.size());
        SqEnvCacheEntry& e = p->_envCache[static_cast<size_t>(lit)];
        e.table = t;
        e.stamp = t->_stamp;
        e.node = n;
        return plainValue(n);
    }
    if (t->_delegate)
        return nullptr;
    return rootSlot(cl, key);
}

static inline const SQObject* envCached(const SQObject& self, SQInteger lit, SQClosure* cl, const SQObject* lits)
{
    if (self._type != OT_TABLE)
        return envFast(self, lits[lit], cl);
    SQTable* t = self._unVal.pTable;
    if (const SqEnvCacheEntry* cache = cl->_proto->_envCache.data()) [[likely]] {
        const SqEnvCacheEntry& e = cache[lit];
        if (e.table == t && e.stamp == t->_stamp) {
            const SQObject& v = e.node->val;
            return v._type == OT_WEAKREF ? nullptr : &v;
        }
    }
    return envFill(t, lit, cl);
}

// The slot a member assignment on `this` writes in place: a present slot of a table this or a
// field of an instance this (what SETENV assigns without the full path).
static inline SQObject* envField(const SQObject& self, const SQObject& key)
{
    if (self._type == OT_TABLE) {
        if (SQTable::Node* n = self._unVal.pTable->find(key))
            return &n->val;
    } else if (self._type == OT_INSTANCE) {
        bool isField = false;
        SQObject* s = self._unVal.pInstance->slot(key, isField);
        if (s && isField)
            return s;
    }
    return nullptr;
}

// A plain read: a present table slot, an array element in range or an instance member, found
// without delegates, metamethods or reference traffic; null sends the read to the full path.
// `tmp` holds an instance member the instance hands back by value.
static inline const SQObject* plainGet(const SQObject& obj, const SQObject& key, SQObject& tmp)
{
    const SQObject* found = nullptr;
    switch (obj._type) {
    case OT_TABLE:
        if (SQTable::Node* n = obj._unVal.pTable->find(key))
            found = &n->val;
        break;
    case OT_ARRAY:
        if (key._type == OT_INTEGER) {
            SQArray* a = obj._unVal.pArray;
            SQInteger k = key._unVal.nInteger;
            if (k >= 0 && k < a->size())
                found = &a->_values[static_cast<size_t>(k)];
        }
        break;
    case OT_INSTANCE:
        if (obj._unVal.pInstance->get(key, tmp))
            found = &tmp;
        break;
    default:
        break;
    }
    return found && found->_type != OT_WEAKREF ? found : nullptr;
}

// An array's element at an integer index in range, read as plainGet reads it, without its call:
// the commonest read of a loop (`xs[i]`). Null for anything else.
[[gnu::always_inline]] static inline const SQObject* arrayElement(const SQObject& obj, const SQObject& key)
{
    if (obj._type != OT_ARRAY || key._type != OT_INTEGER)
        return nullptr;
    const SQArray* a = obj._unVal.pArray;
    const SQUnsignedInteger k = static_cast<SQUnsignedInteger>(key._unVal.nInteger);
    if (k >= static_cast<SQUnsignedInteger>(a->size()))
        return nullptr;
    const SQObject* e = &a->_values[static_cast<size_t>(k)];
    return e->_type != OT_WEAKREF ? e : nullptr;
}

// The most slots or elements a table or array literal reserves room for up front.
constexpr int32_t kLiteralReserve = 256;

// The slot a plain store writes: a present table slot or an array element in range; null
// sends the store to the full path.
static inline SQObject* plainSlot(const SQObject& obj, const SQObject& key)
{
    switch (obj._type) {
    case OT_TABLE:
        if (SQTable::Node* n = obj._unVal.pTable->find(key))
            return &n->val;
        return nullptr;
    case OT_ARRAY:
        if (key._type == OT_INTEGER) {
            SQArray* a = obj._unVal.pArray;
            SQInteger k = key._unVal.nInteger;
            if (k >= 0 && k < a->size())
                return &a->_values[static_cast<size_t>(k)];
        }
        return nullptr;
    case OT_INSTANCE: {
        bool isField = false;
        SQObject* s = obj._unVal.pInstance->slot(key, isField);
        return s && isField ? s : nullptr;
    }
    default:
        return nullptr;
    }
}

// Stores a number (no reference) into obj[key] when that is a plain store; the value it
// replaced goes to `old`, whose reference the caller releases.
static inline bool plainStoreNumber(const SQObject& obj, const SQObject& key, const SQObject& num, SQObject& old)
{
    SQObject* slot = plainSlot(obj, key);
    if (!slot)
        return false;
    old = *slot;
    *slot = num;
    return true;
}

namespace {
[[gnu::always_inline]] inline bool fastArith(uint8_t op, const SQObject& a, const SQObject& b, SQObject& out)
{
    if (a._type == OT_INTEGER && b._type == OT_INTEGER) {
        SQInteger x = a._unVal.nInteger, y = b._unVal.nInteger;
        SQUnsignedInteger ux = static_cast<SQUnsignedInteger>(x), uy = static_cast<SQUnsignedInteger>(y);
        // The commonest operators are tested first: a jump through a table costs more, and a
        // shared handler's indirect jump is hard to predict.
        if (op == AR_ADD) {
            out = sqInt(static_cast<SQInteger>(ux + uy));
            return true;
        }
        if (op == AR_SUB) {
            out = sqInt(static_cast<SQInteger>(ux - uy));
            return true;
        }
        if (op == AR_MUL) {
            out = sqInt(static_cast<SQInteger>(ux * uy));
            return true;
        }
        switch (op) {
        case AR_DIV:
            if (y == 0 || y == -1)
                return false; // errors and the wrap-around case take the slow path
            out = sqInt(x / y);
            return true;
        case AR_MOD:
            if (y == 0 || y == -1)
                return false;
            out = sqInt(x % y);
            return true;
        case AR_BAND: out = sqInt(x & y); return true;
        case AR_BOR: out = sqInt(x | y); return true;
        case AR_BXOR: out = sqInt(x ^ y); return true;
        case AR_SHL: out = sqInt(static_cast<SQInteger>(ux << (y & 63))); return true;
        case AR_SHR: out = sqInt(x >> (y & 63)); return true;
        case AR_USHR: out = sqInt(static_cast<SQInteger>(ux >> (y & 63))); return true;
        default: return false;
        }
    }
    if ((a._type | b._type) & SQOBJECT_NUMERIC && (a._type & SQOBJECT_NUMERIC) && (b._type & SQOBJECT_NUMERIC)) {
        SQFloat x = a._type == OT_INTEGER ? static_cast<SQFloat>(a._unVal.nInteger) : a._unVal.fFloat;
        SQFloat y = b._type == OT_INTEGER ? static_cast<SQFloat>(b._unVal.nInteger) : b._unVal.fFloat;
        switch (op) {
        case AR_ADD: out = sqFloat(x + y); return true;
        case AR_SUB: out = sqFloat(x - y); return true;
        case AR_MUL: out = sqFloat(x * y); return true;
        case AR_DIV: out = sqFloat(x / y); return true;
        default: return false;
        }
    }
    return false;
}
} // namespace

// The fused local comparisons on two integers: 0 <, 1 >, 2 <=, 3 >=, 5 ==, anything else !=.
static inline bool integerTest(uint8_t op, SQInteger a, SQInteger b)
{
    switch (op) {
    case 0: return a < b;
    case 1: return a > b;
    case 2: return a <= b;
    case 3: return a >= b;
    case 5: return a == b;
    default: return a != b;
    }
}

// Stores an integer into a stack slot that owns its value.
static inline void setIntSlot(SQObject& d, SQInteger v)
{
    SQObject old = d;
    d = sqInt(v);
    sqReleaseObj(old._type, old._unVal.pRefCounted);
}

// A resumed generator's open trys go back on the machine's list, now for its new frame.
static void restoreTraps(std::vector<SqTrap>& saved, std::vector<SqTrap>& traps, SQInteger frameIndex)
{
    for (SqTrap t : saved) {
        t.frameIndex = frameIndex;
        traps.push_back(t);
    }
    saved.clear();
}

// Whether a try of the run that started at frame `stopFrame` is active. A generator resumed
// by that run belongs to it: its errors are reported only when no such try catches them.
static bool trappedIn(const std::vector<SqTrap>& traps, SQInteger stopFrame)
{
    return !traps.empty() && traps.back().frameIndex >= stopFrame;
}

template <class... T>
static inline void resetAll(T&... handles)
{
    (handles.reset(), ...);
}

// `resume` on the top value, which the result replaces. Out of line, with the handles it
// holds: the generator may lose its last reference here, and a release hook use the machine,
// before the loop finds its frame again.
[[gnu::noinline]] static bool resumeTop(SQVM* v, bool raiseerror)
{
    ObjPtr g = v->top();
    if (g._type != OT_GENERATOR)
        return v->raiseFmt("trying to resume a '%s',only genenerator can be resumed", sqTypeNameA(g._type));
    ObjPtr val;
    bool yielded;
    if (!v->resumeGeneratorNested(g._unVal.pGenerator, val, yielded, raiseerror))
        return false;
    sqAssign(v->top(), val);
    return true;
}

// A push onto slots the running frame has reserved (see ROOM in the loop).
static inline void pushInRoom(SQObject* stk, SQInteger& top, const SQObject& o)
{
    SQObject v = o;
    sqAddRefObj(v);
    stk[top++] = v;
}

[[gnu::aligned(64)]] bool SQVM::execute(SQInteger stopFrame, bool raiseerror, bool throwFirst)
{
#define FRAME (_frames.back())
#define STK (_stack.data())
#define BASEP (STK + FRAME.base)
#define TOP (_stack[static_cast<size_t>(_top - 1)])
#define AT(k) (_stack[static_cast<size_t>(k)])
#define THROW_ERR() goto exception_handler

    SqCallFrame* f; // the running frame
    SQClosure* cl;
    // The running function's code: cl's, read where needed (rare steps), so that the loop keeps
    // one value fewer in registers.
#define code (cl->_proto->_code.data())
    // The next instruction. In a loop this large GCC otherwise keeps it in memory and
    // reloads it on every step; naming a callee-saved register keeps it there.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
    register const SqInstr* ip asm("r15");
#else
    const SqInstr* ip;
#endif
    SQObject* lits;
    const SqInstr* cur; // the running instruction, read in place
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
    register SQObject* bp asm("r14"); // the running frame's slots (its `this` first)
#else
    SQObject* bp; // the running frame's slots (its `this` first)
#endif
#define i (*cur)

    // Dispatch. With GCC's labels as values a step is one indirect jump through a table (no
    // bounds check); elsewhere a switch.
    // While a debug hook is set the table in use sends every step through the line check,
    // so the plain table pays nothing for hooks. The table is chosen again whenever the
    // frame is reloaded, which follows everything that can call out (and so set a hook).
#if defined(__GNUC__) && !defined(SQ_SWITCH_DISPATCH)
#define SQ_THREADED 1
#define SQ_LABEL_ADDR(name) &&L_##name,
#define SQ_X8(x) x, x, x, x, x, x, x, x
#define SQ_X256(x) SQ_X8(SQ_X8(SQ_X8(x))), SQ_X8(SQ_X8(SQ_X8(x))), SQ_X8(SQ_X8(SQ_X8(x))), SQ_X8(SQ_X8(SQ_X8(x)))
    // Every opcode's handler, then room for any byte (the loader and the verifier refuse
    // unknown opcodes; this keeps a stray one from jumping anywhere but the error).
    static const void* const opTable[] = {SQ_OPCODES(SQ_LABEL_ADDR) SQ_X256(&&L_invalid)};
    static const void* const hookTable[] = {SQ_X256(&&L_hooked)};
    static_assert(sizeof opTable / sizeof opTable[0] >= 256);
    const void* const* dispatch = opTable;
#define PICK_TABLE() (dispatch = __builtin_expect(_hooked, 0) ? hookTable : opTable)
#define CASE(name) case OP_##name: L_##name
#else
#define PICK_TABLE() ((void)0)
#define CASE(name) case OP_##name
#endif

// The running frame's state into the loop's locals. The plain return skips choosing the
// table again: it has just seen that no hook is set.
#define LOAD_FRAME_STATE()                                                                    \
    do {                                                                                       \
        f = &_frames.back();                                                                   \
        cl = f->closure._unVal.pClosure;                                                       \
        lits = cl->_proto->_literals.data();                                                   \
        ip = f->ip;                                                                            \
        bp = _stack.data() + f->base;                                                          \
    } while (0)
#define LOAD_FRAME()                                                                          \
    do {                                                                                       \
        LOAD_FRAME_STATE();                                                                    \
        PICK_TABLE();                                                                          \
    } while (0)
#define SAVE_PC() (f->ip = ip)

    // Releasing a value may run a release hook that uses the machine (calls a script, which
    // can grow the stack and the frame list). Where a step releases a value, the top is above
    // every slot still held, and when an object dies (out of line) the running frame and its
    // slots are found again; the common case, no object dying, costs what a release costs.
#define REFIND()                                                                               \
    do {                                                                                       \
        f = &_frames.back();                                                                   \
        bp = _stack.data() + f->base;                                                          \
    } while (0)
#define RELEASE(o)                                                                             \
    do {                                                                                       \
        if (((o)._type & SQOBJECT_REF_COUNTED) && --(o)._unVal.pRefCounted->_uiRef == 0) {      \
            sqReleaseZero((o)._unVal.pRefCounted);                                             \
            REFIND();                                                                          \
        }                                                                                      \
    } while (0)
    // as sqAssign and sqClearSlot, the old value released as above
#define ASSIGN(dst, src)                                                                       \
    do {                                                                                       \
        SQObject& assignDst_ = (dst);                                                          \
        const SQObject assignOld_ = assignDst_;                                                \
        assignDst_ = (src);                                                                    \
        sqAddRefObj(assignDst_);                                                               \
        RELEASE(assignOld_);                                                                   \
    } while (0)
#define CLEAR(dst)                                                                             \
    do {                                                                                       \
        SQObject& clearDst_ = (dst);                                                           \
        const SQObject clearOld_ = clearDst_;                                                  \
        clearDst_ = sqNull();                                                                  \
        RELEASE(clearOld_);                                                                    \
    } while (0)
#define POPN(n)                                                                                \
    do {                                                                                       \
        for (SQInteger popLeft_ = (n); popLeft_ > 0 && _top > 0; --popLeft_)                   \
            CLEAR(AT(--_top));                                                                 \
    } while (0)
    // A slow step's own handles let go before it ends, then the frame is found again.
#define DROP(...)                                                                              \
    do {                                                                                       \
        resetAll(__VA_ARGS__);                                                                 \
        REFIND();                                                                              \
    } while (0)

    // The value stack moves only when a frame is entered (which reserves the frame's
    // _stacksize slots) or when something calls out (a release hook too, see REFIND), and
    // every call-out is followed by LOAD_FRAME or REFIND: so `bp` stays valid from one step
    // to the next, and a push inside a step needs no room check. The compiler counts the depth every step reaches, and for a
    // compiled file read from disk the verifier proves it (SqVerify.cpp).
#define ROOM(n)                                                                                \
    assert(_top + (n) <= f->base + cl->_proto->_stacksize && _top + (n) <= static_cast<SQInteger>(_stack.size()))
#define PUSH(o)                                                                                \
    do {                                                                                       \
        ROOM(1);                                                                               \
        pushInRoom(_stack.data(), _top, (o));                                                  \
    } while (0)

    // The loop's speed depends on where its handlers fall within 64-byte lines (by a quarter
    // for the numeric loops): the function starts on a line of its own (see its definition)
    // and this shifts its code to the placement measured best, so that changes elsewhere in
    // the program leave it where it is.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
    asm volatile(".skip 16, 0x90");
#endif
    LOAD_FRAME();
    if (throwFirst)
        goto exception_handler;
    if (_nativedebughook || _debughook._type != OT_NULL) {
        callDebugHook('c');
        LOAD_FRAME(); // the hook's own calls may have moved the frame list
    }

    for (;;) {
        { // the instruction lives in registers; the handler below is outside its scope
        assert(bp == _stack.data() + f->base);
#if SQ_THREADED
        // Every handler ends with `continue`, which leaves its scope (releasing what it
        // holds) and comes here. A computed goto would not run those destructors.
        cur = ip++;
        goto *dispatch[i.op];
    L_hooked:
        --ip; // the step is taken again once its line is reported
#endif
        if (__builtin_expect(_hooked, 0) && !_inDebugHook) {
            // Line events: reported when the running frame reaches a new line.
            SQInteger pc = ip - code;
            SQInteger line = cl->_proto->lineOf(pc);
            if (line != _lastHookLine || pc == 0) {
                _lastHookLine = line;
                SAVE_PC();
                callDebugHook('l', line);
                LOAD_FRAME();
            }
        }
        cur = ip++;
#if SQ_THREADED
        goto *opTable[i.op];
#endif
        switch (static_cast<SqOpcode>(i.op)) {
        CASE(NOP): continue;
        CASE(PUSHNULL):
            ROOM(1);
            ++_top;
            continue;
        CASE(PUSHINT):
            ROOM(1);
            AT(_top++) = sqInt(i.arg);
            continue;
        CASE(PUSHBOOL):
            ROOM(1);
            AT(_top++) = sqBool(i.arg != 0);
            continue;
        CASE(PUSHLIT):
            PUSH(lits[i.arg]);
            continue;
        CASE(POP): {
            // as pop(), with the top written once
            SQInteger n = std::min<SQInteger>(i.arg, _top);
            SQObject* slot = _stack.data() + _top;
            _top -= n;
            for (; n > 0; --n) {
                --slot;
                SQObject old = *slot;
                *slot = sqNull();
                if ((old._type & SQOBJECT_REF_COUNTED) && --old._unVal.pRefCounted->_uiRef == 0) {
                    // the rest out of line, as a return's walk does it; a release hook may
                    // have used the machine, so the frame and its slots are found again
                    dropSlotsAfter(this, old, _top, slot - _stack.data());
                    REFIND();
                    break;
                }
            }
            continue;
        }
        CASE(DUP): {
            ObjPtr v = AT(_top - 1 - i.arg);
            PUSH(v);
            continue;
        }
        CASE(DUP2): {
            ObjPtr a = AT(_top - 2), b = AT(_top - 1);
            PUSH(a);
            PUSH(b);
            continue;
        }
        CASE(SWAP): std::swap(AT(_top - 1), AT(_top - 2)); continue;
        CASE(GETLOCAL): {
        getlocal:
            ROOM(1);
            SQObject* stk = _stack.data();
            SQObject v = bp[i.arg];
            sqAddRefObj(v);
            stk[_top++] = v;
            continue;
        }
        // Fused forms: the fast path does the whole sequence; otherwise each acts as the
        // plain instruction it replaced and the sequence runs one instruction at a time.
        CASE(LARITH): {
        larith:
            SQObject* stk = _stack.data();
            const SQObject& x = bp[i.arg];
            SQObject y = (i.b & 1) ? bp[ip[0].arg] : (i.b & 4) ? lits[ip[0].arg] : sqInt(ip[0].arg);
            SQObject r;
            if (!fastArith(i.a, x, y, r))
                goto getlocal;
            if (i.b & 2) {
                SQObject& d = bp[ip[2].arg];
                SQObject old = d;
                d = r;
                ip += 3;
                RELEASE(old);
                continue;
            }
            SQObject replaced;
            if ((i.b & 8) && plainStoreNumber(stk[_top - 2], stk[_top - 1], r, replaced)) {
                // obj key -> nothing
                CLEAR(AT(--_top));
                CLEAR(AT(--_top));
                ip += 3;
                RELEASE(replaced);
                continue;
            }
            if (i.b & 16) {
                // x op2= r on numbers; otherwise r is pushed and the fused x op2= takes it
                SQObject& x = bp[ip[2].arg];
                SQObject r2;
                if (fastArith(static_cast<uint8_t>(i.b >> 8), x, r, r2)) {
                    x = r2;
                    ip += 6;
                    continue;
                }
            }
            ROOM(1);
            _stack.data()[_top++] = r;
            ip += 2;
            continue;
        }
        CASE(KARITH):
        CASE(ARITHL): {
            SQObject* stk = _stack.data();
            SQObject& t = stk[_top - 1];
            SQObject r;
            if (!fastArith(i.a, t, i.op == OP_KARITH ? sqInt(i.arg) : bp[i.arg], r)) {
                if (i.op == OP_ARITHL)
                    goto getlocal;
                ROOM(1);
                AT(_top++) = sqInt(i.arg);
                continue;
            }
            if (i.b & 2) {
                // the operand was a number: its slot holds no reference
                t = sqNull();
                --_top;
                SQObject& d = bp[ip[1].arg];
                SQObject old = d;
                d = r;
                ip += 2;
                RELEASE(old);
                continue;
            }
            SQObject replaced;
            if ((i.b & 8) && plainStoreNumber(stk[_top - 3], stk[_top - 2], r, replaced)) {
                // obj key operand -> nothing; the operand was a number
                t = sqNull();
                --_top;
                CLEAR(AT(--_top));
                CLEAR(AT(--_top));
                ip += 2;
                RELEASE(replaced);
                continue;
            }
            if (i.b & 16) {
                // x op2= r on numbers (the operand was a number)
                SQObject& x = bp[ip[1].arg];
                SQObject r2;
                if (fastArith(static_cast<uint8_t>(i.b >> 8), x, r, r2)) {
                    t = sqNull();
                    --_top;
                    x = r2;
                    ip += 5;
                    continue;
                }
            }
            t = r;
            ip += 1;
            continue;
        }
        CASE(ARITHSET): {
            SQObject* stk = _stack.data();
            SQObject& a = stk[_top - 2];
            SQObject& b = stk[_top - 1];
            SQObject r;
            if (fastArith(i.a, a, b, r)) {
                // numbers on both sides: the two slots hold no references
                a = sqNull();
                b = sqNull();
                _top -= 2;
                SQObject& d = bp[ip[0].arg];
                SQObject old = d;
                d = r;
                ip += 1;
                RELEASE(old);
                continue;
            }
            ObjPtr out;
            SAVE_PC();
            ObjPtr x = a, y = b;
            bool ok = arith(i.a, x, y, out);
            LOAD_FRAME();
            if (!ok)
                THROW_ERR();
            POPN(2);
            PUSH(out);
            DROP(x, y, out);
            continue;
        }
        CASE(LCMPJZ): {
            const SQObject& x = bp[i.arg];
            SQObject y = (i.b & 1) ? bp[ip[0].arg] : sqInt(ip[0].arg);
            if (x._type != OT_INTEGER || y._type != OT_INTEGER)
                goto getlocal;
            // `<` (a loop's test) without the dispatch on the operator
            bool t = i.a == 0 ? x._unVal.nInteger < y._unVal.nInteger : integerTest(i.a, x._unVal.nInteger, y._unVal.nInteger);
            ip += 3;
            if (!t)
                ip += ip[-1].arg;
            continue;
        }
        CASE(LCMP): {
            const SQObject& x = bp[i.arg];
            SQObject y = (i.b & 1) ? bp[ip[0].arg] : sqInt(ip[0].arg);
            if (x._type != OT_INTEGER || y._type != OT_INTEGER)
                goto getlocal;
            SQInteger a = x._unVal.nInteger, b = y._unVal.nInteger;
            SQObject r = i.a == 4 ? sqInt(a < b ? -1 : (a > b ? 1 : 0)) : sqBool(integerTest(i.a, a, b));
            ROOM(1);
            _stack.data()[_top++] = r;
            ip += 2;
            continue;
        }
        CASE(LGETK):
        CASE(LGETL): {
            const SQObject& obj = bp[i.arg];
            const SQObject& key = i.op == OP_LGETK ? lits[ip[0].arg] : bp[ip[0].arg];
            SQObject tmp;
            const SQObject* found = plainGet(obj, key, tmp);
            if (!found)
                goto getlocal;
            PUSH(*found); // a container's slot or tmp, never the stack itself
            ip += i.op == OP_LGETK ? 1 : 2;
            continue;
        }
        CASE(PUSH2L): {
            const size_t len = (i.b & 4) ? 4 : 5; // the instructions that push x, y and x[y]
            if (i.b & 2) {
                // x[y] = x[y] op z on numbers, in place
                const SqInstr& opnd = ip[len - 1];
                SQObject z = (i.b & 8) ? sqInt(opnd.arg) : bp[opnd.arg];
                SQObject r;
                SQObject* slot = plainSlot(bp[i.arg], bp[ip[0].arg]);
                if (slot && fastArith(i.a, *slot, z, r)) {
                    *slot = r; // a number replaces a number
                    ip += len + 2;
                    continue;
                }
            }
            ROOM(3);
            SQObject* stk = _stack.data();
            // y is read after x is pushed: it may be the slot x lands in (a switch's value)
            SQObject x = bp[i.arg];
            sqAddRefObj(x);
            stk[_top++] = x;
            SQObject y = bp[ip[0].arg];
            sqAddRefObj(y);
            stk[_top++] = y;
            if (i.b & 1) {
                SQObject tmp;
                if (const SQObject* found = plainGet(x, y, tmp)) {
                    SQObject v = *found;
                    sqAddRefObj(v);
                    stk[_top++] = v;
                    ip += len - 1;
                    continue;
                }
            }
            ip += 1;
            continue;
        }
        CASE(LOPSET): {
            SQObject* stk = _stack.data();
            SQObject& x = bp[i.arg];
            SQObject& v = stk[_top - 1];
            SQObject r;
            if (fastArith(i.a, x, v, r)) {
                // numbers on both sides: neither slot holds a reference
                v = sqNull();
                --_top;
                x = r;
                ip += 3;
                continue;
            }
            // strings, metamethods and errors: what the plain ARITH does, then the store
            ObjPtr a = x, b = v, out;
            SAVE_PC();
            bool ok = arith(i.a, a, b, out);
            LOAD_FRAME();
            if (!ok)
                THROW_ERR();
            POPN(1);
            ASSIGN(bp[i.arg], out);
            ip += 3;
            DROP(a, b, out);
            continue;
        }
        CASE(EOPSET): {
            const SQObject& self = bp[0];
            SQObject* dst = envField(self, lits[i.arg]);
            SQObject k;
            const SQObject* y;
            if (i.b == 1)
                k = sqInt(ip[0].arg), y = &k;
            else if (i.b == 2)
                y = &bp[ip[0].arg];
            else
                y = envFast(self, lits[ip[0].arg], cl);
            SQObject r;
            if (!dst || !y || !fastArith(i.a, *dst, *y, r))
                goto getenv;
            *dst = r; // a number replaces a number
            ip += 3;
            continue;
        }
        CASE(LSTORE): {
            const SQObject& obj = bp[i.arg];
            const SQObject& key = (i.b & 8) ? lits[ip[0].arg] : bp[ip[0].arg];
            SQObject k;
            const SQObject* val;
            switch (i.b & 3) {
            case 0: val = &bp[ip[1].arg]; break;
            case 1: k = sqInt(ip[1].arg), val = &k; break;
            default: val = &lits[ip[1].arg]; break;
            }
            if (i.b & 4) {
                // as NEWSLOT's own short path: a plain table (no delegate, so no _newslot)
                if (obj._type != OT_TABLE || obj._unVal.pTable->_delegate || key._type == OT_NULL)
                    goto getlocal;
                obj._unVal.pTable->newSlot(key, *val);
                REFIND(); // a value it replaced may have gone
            } else {
                SQObject* slot = plainSlot(obj, key);
                if (!slot)
                    goto getlocal;
                ASSIGN(*slot, *val);
            }
            ip += 3;
            continue;
        }
        CASE(OGETL): {
            const SQObject& obj = cl->_outers[static_cast<size_t>(i.arg)]->get();
            SQObject tmp;
            const SQObject* found = plainGet(obj, bp[ip[0].arg], tmp);
            if (!found)
                goto getouter;
            PUSH(*found); // a container's slot or tmp, never the stack itself
            ip += 2;
            continue;
        }
        // call forms 2
        CASE(NEWARRAYL): {
            // the literal's leading plain elements go straight into the new array
            const size_t count = i.a;
            // every slot is written below, with nothing in between that could see the array
            SQArray* a = SQArray::createUnwritten(_ss, static_cast<SQInteger>(count), std::min<int32_t>(i.arg, kLiteralReserve));
            const SQObject* locals = bp;
            for (size_t k = 0; k < count; ++k) {
                const int32_t arg = ip[2 * k].arg;
                const unsigned kind = (i.b >> (2 * k)) & 3u;
                SQObject v = kind == 0 ? locals[arg] : (kind == 1 ? sqInt(arg) : lits[arg]);
                sqAddRefObj(v);
                a->_values[k] = v;
            }
            ROOM(1);
            SQObject o = sqMake(OT_ARRAY, a);
            sqAddRefObj(o);
            _stack.data()[_top++] = o;
            ip += 2 * count;
            continue;
        }
        CASE(LAPPEND): {
            SQObject* stk = _stack.data();
            SQObject v = bp[i.arg];
            sqAddRefObj(v);
            stk[_top - 1]._unVal.pArray->_values.push_back(v);
            ip += 1;
            continue;
        }
        CASE(EGETL): {
            const SQObject* obj = envFast(bp[0], lits[i.arg], cl);
            if (!obj)
                goto getenv;
            SQObject tmp;
            const SQObject* found = arrayElement(*obj, bp[ip[0].arg]);
            if (!found)
                found = plainGet(*obj, bp[ip[0].arg], tmp);
            if (!found)
                goto getenv;
            PUSH(*found); // a container's slot or tmp, never the stack itself
            ip += 2;
            continue;
        }
        CASE(LGETMETHOD): {
            const SQObject& obj = bp[i.arg];
            const SQObject& key = lits[ip[0].arg];
            SQObject tmp;
            const SQObject* found = obj._type == OT_INSTANCE ? instanceMember(obj._unVal.pInstance, key) : plainGet(obj, key, tmp);
            if (!found)
                goto getlocal;
            SQObject fn = *found, self = obj;
            sqAddRefObj(fn);
            sqAddRefObj(self);
            ROOM(2);
            SQObject* stk = _stack.data();
            stk[_top++] = fn;
            stk[_top++] = self;
            ip += 1;
            continue;
        }
        CASE(POP2):
            POPN(i.arg + ip[0].arg);
            ip += 1;
            continue;
        CASE(INCJMP): {
            SQObject& s = bp[i.arg];
            if (s._type != OT_INTEGER)
                goto inclocal;
            s._unVal.nInteger = static_cast<SQInteger>(static_cast<SQUnsignedInteger>(s._unVal.nInteger) +
                                                       static_cast<SQUnsignedInteger>(static_cast<SQInteger>(i.b) - 1));
            ip += 1 + ip[0].arg;
            if (i.a) {
                // the loop's test, an LCMPJZ, as that step would run it (else it runs next)
                const SqInstr& t = ip[0];
                const SQObject& x = bp[t.arg];
                SQObject y = (t.b & 1) ? bp[ip[1].arg] : sqInt(ip[1].arg);
                if (x._type == OT_INTEGER && y._type == OT_INTEGER) {
                    SQInteger a = x._unVal.nInteger, b = y._unVal.nInteger;
                    bool go = t.a == 0 ? a < b : integerTest(t.a, a, b);
                    ip += 4;
                    if (!go)
                        ip += ip[-1].arg;
                }
            }
            continue;
        }
        CASE(MOVLOCAL): {
            ASSIGN(bp[ip[0].arg], bp[i.arg]);
            ip += 1;
            continue;
        }
        CASE(SETLOCAL):
            ASSIGN(bp[i.arg], TOP);
            continue;
        CASE(SETLOCALPOP): {
            SQObject& dst = bp[i.arg];
            SQObject old = dst;
            dst = AT(_top - 1);
            AT(--_top) = sqNull();
            RELEASE(old);
            continue;
        }
        CASE(GETOUTER): {
        getouter:
            ObjPtr v = cl->_outers[static_cast<size_t>(i.arg)]->get();
            PUSH(v);
            continue;
        }
        CASE(SETOUTER):
            // the value stays on the stack, so the copy needs no handle of its own
            ASSIGN(cl->_outers[static_cast<size_t>(i.arg)]->get(), TOP);
            continue;
        CASE(GETENV): {
        getenv:
            if (const SQObject* hit = envCached(bp[0], i.arg, cl, lits)) {
                PUSH(*hit);
                continue;
            }
            ObjPtr out;
            SQObject self = bp[0];
            SAVE_PC();
            if (!get(self, lits[i.arg], out, false, false)) {
                ObjPtr root = sqWeakValue(cl->_root);
                if (root._type == OT_NULL)
                    root = _roottable;
                if (_lasterror._type != OT_NULL || !get(root, lits[i.arg], out, false, true)) {
                    root.reset(); // it may have been the root table's last reference
                    LOAD_FRAME();
                    THROW_ERR();
                }
            }
            LOAD_FRAME();
            PUSH(out);
            continue;
        }
        CASE(SETENV): {
            {
                // A present table slot or an instance field of `this`: assign in place.
                SQObject& selfRef = bp[0];
                SQObject* slot = nullptr;
                if (selfRef._type == OT_TABLE) {
                    if (SQTable::Node* n = selfRef._unVal.pTable->find(lits[i.arg]))
                        slot = &n->val;
                } else if (selfRef._type == OT_INSTANCE) {
                    SQInstance* in = selfRef._unVal.pInstance;
                    if (in->_class) {
                        if (SQTable::Node* n = in->_class->_members->find(lits[i.arg])) {
                            const SQInteger e = n->val._unVal.nInteger;
                            if (e & kMemberField)
                                slot = &in->_values[e & kMemberIndexMask];
                        }
                    }
                }
                if (slot) {
                    ASSIGN(*slot, TOP);
                    if (i.a)
                        POPN(1);
                    continue;
                }
            }
            SQObject self = bp[0];
            ObjPtr val = TOP;
            SAVE_PC();
            ObjPtr probe;
            bool ok;
            if (get(self, lits[i.arg], probe, false, false))
                ok = set(self, lits[i.arg], val, false);
            else if (_lasterror._type == OT_NULL) {
                ObjPtr root = sqWeakValue(cl->_root);
                if (root._type == OT_NULL)
                    root = _roottable;
                ok = set(root, lits[i.arg], val, false);
            } else
                ok = false;
            LOAD_FRAME();
            if (!ok)
                THROW_ERR();
            if (i.a)
                POPN(1);
            DROP(val, probe);
            continue;
        }
        CASE(GETROOT): {
            ObjPtr root = sqWeakValue(cl->_root);
            if (root._type == OT_NULL)
                root = _roottable;
            PUSH(root);
            continue;
        }
        CASE(GET):
        CASE(GETK): {
            SQInteger objIdx = i.op == OP_GET ? _top - 2 : _top - 1;
            {
                // Fast paths without reference traffic: a present table slot, an array
                // element in range, an instance member. The value replaces the object slot.
                SQObject& objRef = AT(objIdx);
                const SQObject& keyRef = i.op == OP_GET ? AT(_top - 1) : lits[i.arg];
                SQObject tmp;
                if (const SQObject* found = plainGet(objRef, keyRef, tmp)) {
                    // the value first: a release hook run by the key could change the container
                    ASSIGN(AT(objIdx), *found);
                    if (i.op == OP_GET)
                        CLEAR(AT(--_top));
                    continue;
                }
            }
            ObjPtr obj = AT(objIdx);
            ObjPtr key = i.op == OP_GET ? ObjPtr(AT(_top - 1)) : ObjPtr(lits[i.arg]);
            ObjPtr out;
            // Fast path: a table with the key present.
            if (obj._type == OT_TABLE) {
                SQTable::Node* n = obj._unVal.pTable->find(key);
                if (n && n->val._type != OT_WEAKREF) {
                    out = n->val;
                    POPN(_top - objIdx);
                    PUSH(out);
                    DROP(obj, key, out);
                    continue;
                }
            }
            SAVE_PC();
            bool ok = get(obj, key, out, false, true);
            LOAD_FRAME();
            if (!ok)
                THROW_ERR();
            POPN(_top - objIdx);
            PUSH(out);
            DROP(obj, key, out);
            continue;
        }
        CASE(SET): {
            {
                if (SQObject* slot = plainSlot(AT(_top - 3), AT(_top - 2))) {
                    ASSIGN(*slot, AT(_top - 1));
                    if (i.a) {
                        POPN(3);
                        continue;
                    }
                    // obj key val -> val
                    SQObject v = AT(_top - 1);
                    AT(_top - 1) = sqNull();
                    _top -= 1;
                    CLEAR(AT(--_top));
                    SQObject old = AT(_top - 1);
                    AT(_top - 1) = v;
                    RELEASE(old);
                    continue;
                }
            }
            ObjPtr obj = AT(_top - 3), key = AT(_top - 2), val = AT(_top - 1);
            SAVE_PC();
            bool ok = set(obj, key, val, false);
            LOAD_FRAME();
            if (!ok)
                THROW_ERR();
            POPN(3);
            if (!i.a)
                PUSH(val);
            DROP(obj, key, val);
            continue;
        }
        CASE(NEWSLOT): {
            if ((i.a & ~4) == 0 && AT(_top - 3)._type == OT_TABLE && !AT(_top - 3)._unVal.pTable->_delegate &&
                AT(_top - 2)._type != OT_NULL) {
                // A plain table (no delegate, so no _newslot): add the slot directly.
                AT(_top - 3)._unVal.pTable->newSlot(AT(_top - 2), AT(_top - 1));
                REFIND(); // a value it replaced may have gone
                if (i.a & 4) {
                    // obj key val -> val
                    SQObject v = AT(_top - 1);
                    AT(_top - 1) = sqNull();
                    --_top;
                    CLEAR(AT(--_top));
                    SQObject old = AT(_top - 1);
                    AT(_top - 1) = v;
                    RELEASE(old);
                } else
                    POPN(3);
                continue;
            }
            ObjPtr obj = AT(_top - 3), key = AT(_top - 2), val = AT(_top - 1);
            ObjPtr attrs;
            if (i.a & 2)
                attrs = AT(_top - 4);
            SAVE_PC();
            bool ok;
            if ((i.a & 8) && obj._type == OT_CLASS) {
                SQClass* c = obj._unVal.pClass;
                ok = newSlot(obj, key, val, (i.a & 1) != 0, false);
                if (ok && (i.a & 2))
                    c->setAttributes(key, attrs);
            } else
                ok = newSlot(obj, key, val, (i.a & 1) != 0, false);
            LOAD_FRAME();
            if (!ok)
                THROW_ERR();
            POPN((i.a & 2) ? 4 : 3);
            if (i.a & 4)
                PUSH(val);
            DROP(obj, key, val, attrs);
            continue;
        }
        CASE(DELETE): {
            ObjPtr obj = AT(_top - 2), key = AT(_top - 1);
            ObjPtr out;
            SAVE_PC();
            bool ok = deleteSlot(obj, key, out, false);
            LOAD_FRAME();
            if (!ok)
                THROW_ERR();
            POPN(2);
            PUSH(out);
            DROP(obj, key, out);
            continue;
        }
        CASE(GETMETHOD):
        CASE(GETMETHODX): {
            if (i.op == OP_GETMETHOD) {
                ROOM(1);
                SQObject& objRef = AT(_top - 1);
                SQObject tmp;
                const SQObject* found = objRef._type == OT_INSTANCE ? instanceMember(objRef._unVal.pInstance, lits[i.arg])
                                                                    : plainGet(objRef, lits[i.arg], tmp);
                if (found) {
                    SQObject o = objRef;
                    sqAddRefObj(o);
                    AT(_top++) = o;
                    ASSIGN(AT(_top - 2), *found);
                    continue;
                }
            }
            SQInteger objIdx = i.op == OP_GETMETHOD ? _top - 1 : _top - 2;
            ObjPtr obj = AT(objIdx);
            ObjPtr key = i.op == OP_GETMETHOD ? ObjPtr(lits[i.arg]) : ObjPtr(AT(_top - 1));
            ObjPtr out;
            bool ok;
            SQObject fast;
            if (obj._type == OT_INSTANCE && obj._unVal.pInstance->get(key, fast) && fast._type != OT_WEAKREF)
                ok = true, out = fast;
            else {
                SAVE_PC();
                ok = get(obj, key, out, false, true);
                LOAD_FRAME();
            }
            if (!ok)
                THROW_ERR();
            POPN(_top - objIdx);
            PUSH(out);
            PUSH(obj);
            DROP(obj, key, out);
            continue;
        }
        CASE(GETENVMETHOD): {
            if (const SQObject* hit = envCached(bp[0], i.arg, cl, lits)) {
                ROOM(2);
                SQObject fnv = *hit;
                sqAddRefObj(fnv);
                AT(_top++) = fnv;
                SQObject self = bp[0];
                sqAddRefObj(self);
                AT(_top++) = self;
                continue;
            }
            ObjPtr out;
            ObjPtr self = bp[0];
            SAVE_PC();
            if (!get(self, lits[i.arg], out, false, false)) {
                ObjPtr root = sqWeakValue(cl->_root);
                if (root._type == OT_NULL)
                    root = _roottable;
                if (_lasterror._type != OT_NULL || !get(root, lits[i.arg], out, false, true)) {
                    root.reset(); // it may have been the root table's last reference
                    LOAD_FRAME();
                    THROW_ERR();
                }
            }
            LOAD_FRAME();
            PUSH(out);
            PUSH(self);
            continue;
        }
        CASE(GETBASE): {
            ObjPtr b;
            if (cl->_base && cl->_base->_base)
                b = sqMake(OT_CLASS, cl->_base->_base);
            PUSH(b);
            continue;
        }
        CASE(TAILCALL): {
            SQInteger nargs = i.arg;
            SQInteger func = _top - nargs - 1;
            SQObject fn = AT(func);
            SAVE_PC();
            if (fn._type == OT_CLOSURE && !fn._unVal.pClosure->_proto->_generator && !f->generator) {
                SQFunctionProto* p = fn._unVal.pClosure->_proto;
                bool arity = nargs >= p->_nparams - p->_ndefaults && (nargs <= p->_nparams || p->_varparams);
                if (arity) {
                    // Replace the running frame: move the callee and its arguments down.
                    ObjPtr hold(fn);
                    SQInteger dst = f->base - 1;
                    bool entry = f->entry;
                    closeOuters(f->base);
                    SQInteger fi = static_cast<SQInteger>(_frames.size()) - 1;
                    while (!_traps.empty() && _traps.back().frameIndex >= fi)
                        _traps.pop_back();
                    for (SQInteger k = 0; k <= nargs; ++k) {
                        // Moved down with their references; the old frame's values go.
                        SQObject& d = AT(dst + k);
                        SQObject old = d;
                        d = AT(func + k);
                        AT(func + k) = sqNull();
                        sqReleaseObj(old._type, old._unVal.pRefCounted);
                    }
                    setTop(dst + nargs + 1);
                    _frames.pop_back();
                    if (!startScriptCall(hold._unVal.pClosure, dst, nargs, dst, entry)) {
                        setTop(dst + 1);
                        if (static_cast<SQInteger>(_frames.size()) <= stopFrame)
                            return false;
                        LOAD_FRAME();
                        THROW_ERR();
                    }
                    LOAD_FRAME();
                    continue;
                }
            }
            // Anything else is called as CALL calls it; the RETURN that follows hands the value on.
            goto call;
        }
        CASE(CALLPOP):
        CASE(CALL): {
        call:
            SAVE_PC();
            {
                // The common call, a closure's with its exact arguments (never a generator's: its
                // _directArgs is -1), no bound environment, and room on the stack already (as
                // directEntry has it): the frame is set up here. Nothing it computes outlives
                // this block, so the other calls below read their operands again.
                const SQInteger base = _top - i.arg;
                const SQObject& fn = AT(base - 1);
                if (fn._type == OT_CLOSURE) {
                    SQClosure* c = fn._unVal.pClosure;
                    SQFunctionProto* p = c->_proto;
                    const SQInteger end = base + p->_stacksize;
                    if (i.arg == p->_directArgs && !c->_env && static_cast<SQInteger>(_frames.size()) < kMaxCallDepth &&
                        end <= static_cast<SQInteger>(_stack.size()) && end <= kMaxStackSlots) {
                        f = &_frames.pushScript(fn, base, p->_code.data());
                        bp = _stack.data() + base;
                        cl = c;
                        lits = p->_literals.data();
                        ip = p->_code.data();
                        if (__builtin_expect(_hooked, 0)) {
                            callDebugHook('c');
                            LOAD_FRAME();
                        }
                        continue;
                    }
                }
            }
            SQInteger nargs = i.arg;
            SQInteger func = _top - nargs - 1;
            SQObject fn = AT(func);
            if (fn._type == OT_CLOSURE) {
                // Anything else sets up through startScriptCall, which also grows the stack; a
                // generator is made by call() below.
                SQClosure* c = fn._unVal.pClosure;
                SQFunctionProto* p = c->_proto;
                if (!p->_generator) {
                    if (!startScriptCall(c, func, nargs, func, false)) {
                        setTop(func + 1); // the arguments go, and may run a release hook
                        REFIND();
                        THROW_ERR();
                    }
                    LOAD_FRAME();
                    if (_nativedebughook || _debughook._type != OT_NULL) {
                        callDebugHook('c');
                        LOAD_FRAME();
                    }
                    continue;
                }
            } else if (fn._type == OT_NATIVECLOSURE) {
                bool suspended = false;
                ObjPtr hold(fn);
                bool ok = callNative(fn._unVal.pNativeClosure, func, nargs, func, suspended);
                if (suspended) {
                    if (_nestedCalls > 1 || _frames.empty() || inGeneratorInPlace()) {
                        setTop(func + 1);
                        LOAD_FRAME();
                        raiseText(_SC("cannot suspend through native calls"));
                        THROW_ERR();
                    }
                    // Leave the loop; sq_wakeupvm continues from here.
                    ObjPtr value;
                    if (_top > func + 1)
                        value = AT(_top - 1); // suspend()'s argument, as the last value pushed
                    setTop(func + 1);
                    _state = SQ_VMSTATE_SUSPENDED;
                    _suspendTarget = func;
                    _suspendStop = stopFrame;
                    _suspendValue = value;
                    return true;
                }
                // The call's hold goes first: a temporary closure dies here, and what it held
                // may run a release hook that uses the machine. The running frame is the same
                // one (its closure, code and pc unchanged); only the frame list and the stack
                // may have moved, and a hook may have been set.
                DROP(hold);
                PICK_TABLE();
                if (!ok)
                    THROW_ERR();
                if (i.op == OP_CALLPOP) {
                    // the POP 1 that follows, in the same step (script calls return to it)
                    POPN(1);
                    ++ip;
                }
                continue;
            }
            // A constructor or a _call metamethod runs nested but belongs to this run: a try
            // here that catches its error keeps it from being reported.
            ++_nativeDepth;
            bool ok = call(func, nargs, raiseerror && !trappedIn(_traps, stopFrame));
            --_nativeDepth;
            LOAD_FRAME();
            if (!ok)
                THROW_ERR();
            if (i.op == OP_TAILCALL)
                continue; // the RETURN that follows hands the value on
            continue;
        }
        CASE(ADD):
        CASE(SUB):
        CASE(ARITH): {
            uint8_t op = i.op == OP_ADD ? uint8_t(AR_ADD) : (i.op == OP_SUB ? uint8_t(AR_SUB) : i.a);
            SQObject& a = AT(_top - 2);
            SQObject& b = AT(_top - 1);
            SQObject r;
            if (fastArith(op, a, b, r)) {
                sqClearSlot(AT(--_top));
                sqClearSlot(a);
                a = r;
                continue;
            }
            ObjPtr out;
            SAVE_PC();
            ObjPtr x = a, y = b;
            bool ok = arith(op, x, y, out);
            LOAD_FRAME();
            if (!ok)
                THROW_ERR();
            POPN(2);
            PUSH(out);
            DROP(x, y, out);
            continue;
        }
        CASE(NEG): {
            ObjPtr a = TOP;
            ObjPtr out;
            if (a._type == OT_INTEGER)
                out = sqInt(static_cast<SQInteger>(0ULL - static_cast<SQUnsignedInteger>(a._unVal.nInteger)));
            else if (a._type == OT_FLOAT)
                out = sqFloat(-a._unVal.fFloat);
            else {
                bool found = false;
                SAVE_PC();
                bool ok = callMeta(a, MT_UNM, nullptr, 0, out, found);
                LOAD_FRAME();
                if (!found) {
                    raiseFmt("attempt to negate a %s", sqTypeNameA(a._type));
                    THROW_ERR();
                }
                if (!ok)
                    THROW_ERR();
            }
            ASSIGN(TOP, out);
            DROP(a, out);
            continue;
        }
        CASE(NOT):
            ASSIGN(TOP, sqBool(sqIsFalse(TOP)));
            continue;
        CASE(BNOT):
            if (TOP._type != OT_INTEGER) {
                raiseFmt("attempt to perform a bitwise op on a %s", sqTypeNameA(TOP._type));
                THROW_ERR();
            }
            TOP._unVal.nInteger = ~TOP._unVal.nInteger;
            continue;
        CASE(EQ): {
            bool eq = sqIsEqual(AT(_top - 2), AT(_top - 1));
            if (ip->op == OP_JZ) {
                // As for comparisons: the condition's jump is taken here.
                POPN(2);
                const SqInstr j = *ip++;
                if (!(i.arg ? !eq : eq))
                    ip += j.arg;
                continue;
            }
            POPN(2);
            PUSH(sqBool(i.arg ? !eq : eq));
            continue;
        }
        CASE(CMP): {
            SQObject& a = AT(_top - 2);
            SQObject& b = AT(_top - 1);
            SQInteger r;
            if (a._type == OT_INTEGER && b._type == OT_INTEGER) {
                r = a._unVal.nInteger < b._unVal.nInteger ? -1 : (a._unVal.nInteger > b._unVal.nInteger ? 1 : 0);
                // A loop or if condition: the jump that follows is taken here, without pushing
                // the bool (integers hold no references, so the two slots just become null).
                if (ip->op == OP_JZ && i.a < 4) {
                    bool t = i.a == 0 ? r < 0 : i.a == 1 ? r > 0 : i.a == 2 ? r <= 0 : r >= 0;
                    sqClearSlot(b);
                    sqClearSlot(a);
                    _top -= 2;
                    const SqInstr j = *ip++;
                    if (!t)
                        ip += j.arg;
                    continue;
                }
            } else {
                ObjPtr x = a, y = b;
                SAVE_PC();
                bool ok = compare(x, y, r);
                LOAD_FRAME();
                if (!ok)
                    THROW_ERR();
                // the slots still hold the operands: their release below is the one that counts
                x.reset();
                y.reset();
            }
            SQObject res;
            switch (i.a) {
            case 0: res = sqBool(r < 0); break;
            case 1: res = sqBool(r > 0); break;
            case 2: res = sqBool(r <= 0); break;
            case 3: res = sqBool(r >= 0); break;
            default: res = sqInt(r); break;
            }
            POPN(2);
            PUSH(res);
            continue;
        }
        CASE(INSTANCEOF): {
            SQObject& a = AT(_top - 2);
            SQObject& b = AT(_top - 1);
            if (b._type != OT_CLASS) {
                raiseFmt("cannot apply instanceof between a %s and a %s", sqTypeNameA(a._type), sqTypeNameA(b._type));
                THROW_ERR();
            }
            bool r = a._type == OT_INSTANCE && a._unVal.pInstance->instanceOf(b._unVal.pClass);
            POPN(2);
            PUSH(sqBool(r));
            continue;
        }
        CASE(IN): {
            ObjPtr key = AT(_top - 2), obj = AT(_top - 1);
            ObjPtr out;
            SAVE_PC();
            bool found = get(obj, key, out, true, false); // `in` looks at the object's own slots
            LOAD_FRAME();
            if (!found && _lasterror._type != OT_NULL)
                THROW_ERR();
            POPN(2);
            PUSH(sqBool(found));
            DROP(key, obj, out);
            continue;
        }
        CASE(TYPEOF): {
            ObjPtr a = TOP, out;
            SAVE_PC();
            bool ok = typeOf(a, out);
            LOAD_FRAME();
            if (!ok)
                THROW_ERR();
            ASSIGN(TOP, out);
            DROP(a, out);
            continue;
        }
        CASE(CLONE): {
            ObjPtr a = TOP, out;
            SAVE_PC();
            bool ok = clone(a, out);
            LOAD_FRAME();
            if (!ok)
                THROW_ERR();
            ASSIGN(TOP, out);
            DROP(a, out);
            continue;
        }
        CASE(JMP):
            ip += i.arg;
            continue;
        CASE(JZ): {
            bool z = sqIsFalse(TOP);
            POPN(1);
            if (z)
                ip += i.arg;
            continue;
        }
        CASE(JNZ): {
            bool z = sqIsFalse(TOP);
            POPN(1);
            if (!z)
                ip += i.arg;
            continue;
        }
        CASE(JZKEEP):
            if (sqIsFalse(TOP))
                ip += i.arg;
            else
                POPN(1);
            continue;
        CASE(JNZKEEP):
            if (!sqIsFalse(TOP))
                ip += i.arg;
            else
                POPN(1);
            continue;
        CASE(INCLOCAL):
        CASE(INCOUTER): {
        inclocal:
            SQObject* slot = i.op != OP_INCOUTER ? &bp[i.arg] : &cl->_outers[static_cast<size_t>(i.arg)]->get();
            SQInteger step = static_cast<SQInteger>(i.b) - 1;
            const uint8_t pushes = i.op == OP_INCJMP ? 0 : i.a; // INCJMP's a marks its jump
            if (slot->_type == OT_INTEGER) {
                SQInteger old = slot->_unVal.nInteger;
                slot->_unVal.nInteger = static_cast<SQInteger>(static_cast<SQUnsignedInteger>(old) + static_cast<SQUnsignedInteger>(step));
                if (pushes == 1)
                    PUSH(sqInt(old));
                else if (pushes == 2)
                    PUSH(*slot);
                continue;
            }
            ObjPtr old = *slot, out;
            SAVE_PC();
            bool ok = arith(AR_ADD, old, sqInt(step), out);
            LOAD_FRAME();
            if (!ok)
                THROW_ERR();
            slot = i.op != OP_INCOUTER ? &bp[i.arg] : &cl->_outers[static_cast<size_t>(i.arg)]->get();
            ASSIGN(*slot, out);
            if (pushes == 1)
                PUSH(old);
            else if (pushes == 2)
                PUSH(out);
            DROP(old, out);
            continue;
        }
        CASE(INC): {
            ObjPtr obj = AT(_top - 2), key = AT(_top - 1);
            ObjPtr old, out;
            SAVE_PC();
            bool ok = get(obj, key, old, false, true) && arith(AR_ADD, old, sqInt(static_cast<SQInteger>(i.b) - 1), out) &&
                      set(obj, key, out, false);
            LOAD_FRAME();
            if (!ok)
                THROW_ERR();
            POPN(2);
            PUSH(i.a == 1 ? old : out);
            DROP(obj, key, old, out);
            continue;
        }
        CASE(NEWTABLE):
            // a compiled file's size hint is only a hint: it never sizes a table beyond reason
            PUSH(ObjPtr::of(OT_TABLE, SQTable::create(_ss, std::min<int32_t>(i.arg, kLiteralReserve))));
            continue;
        CASE(NEWARRAY): {
            // room for the literal's elements; a compiled file's count is only a hint
            SQArray* a = SQArray::create(_ss, 0, std::min<int32_t>(i.arg, kLiteralReserve));
            PUSH(ObjPtr::of(OT_ARRAY, a));
            continue;
        }
        CASE(APPEND): {
            // the value moves from the stack into the array
            SQObject& a = AT(_top - 2);
            SQObject& v = AT(_top - 1);
            a._unVal.pArray->_values.push_back(v);
            v = sqNull();
            --_top;
            continue;
        }
        CASE(CLOSURE): {
            SQFunctionProto* p = cl->_proto->_functions[static_cast<size_t>(i.arg)]._unVal.pFunctionProto;
            SQClosure* c = SQClosure::create(_ss, p, cl->_root);
            ObjPtr ch = ObjPtr::of(OT_CLOSURE, c);
            for (auto& o : p->_outers) {
                SQOuter* outer = o.fromLocal ? findOuter(f->base + o.index) : cl->_outers[static_cast<size_t>(o.index)];
                ++outer->_uiRef;
                c->_outers.push_back(outer);
            }
            SQInteger nd = i.b;
            for (SQInteger k = 0; k < nd; ++k)
                c->_defaults.emplace_back(AT(_top - nd + k));
            POPN(nd);
            PUSH(ch);
            continue;
        }
        CASE(CLASS): {
            ObjPtr attrs, base;
            if (i.a & 2) {
                attrs = TOP;
                POPN(1);
            }
            if (i.a & 1) {
                base = TOP;
                POPN(1);
                if (base._type != OT_CLASS) {
                    raiseText(_SC("trying to inherit from a non-class"));
                    DROP(attrs, base); // what they held may run a release hook
                    THROW_ERR();
                }
            }
            SQClass* c = SQClass::create(_ss, base._type == OT_CLASS ? base._unVal.pClass : nullptr);
            ObjPtr ch = ObjPtr::of(OT_CLASS, c);
            c->_attributes = attrs;
            if (base._type == OT_CLASS) {
                SQObject mm = base._unVal.pClass->_metamethods[MT_INHERITED];
                if (mm._type != OT_NULL) {
                    // _inherited(attributes) runs on the new class
                    SQObject args[2] = {ch, attrs};
                    ObjPtr ignored;
                    SAVE_PC();
                    bool ok = callValue(mm, args, 2, ignored, false);
                    LOAD_FRAME();
                    if (!ok) {
                        DROP(attrs, base, ch); // the refused class goes, and what it held
                        THROW_ERR();
                    }
                }
            }
            PUSH(ch);
            continue;
        }
        CASE(FOREACH): {
            SQInteger c = f->base + i.b;
            SQInteger it = AT(c + 1)._type == OT_INTEGER ? AT(c + 1)._unVal.nInteger : 0;
            if (AT(c)._type == OT_ARRAY) {
                // The loop's slot holds the array; the index and position slots hold numbers
                // (or null before the first step).
                SQArray* a = AT(c)._unVal.pArray;
                if (it >= a->size()) {
                    ip += i.arg;
                    continue;
                }
                // A weak reference in the slot reads as what it refers to, as an index does.
                // The value is taken first: a release below may run a hook that changes the array.
                const SQObject& av = a->_values[static_cast<size_t>(it)];
                ASSIGN(AT(c + 3), av._type == OT_WEAKREF ? av._unVal.pWeakRef->_obj : av);
                CLEAR(AT(c + 2));
                AT(c + 2) = sqInt(it);
                CLEAR(AT(c + 1));
                AT(c + 1) = sqInt(it + 1);
                continue;
            }
            if (AT(c)._type == OT_GENERATOR) {
                // The loop's slot keeps the generator alive (a nested resume holds it too).
            SQGenerator* g = AT(c)._unVal.pGenerator;
            if (g->_state == SQGenerator::Dead) {
                ip += i.arg;
                continue;
            }
            // The key and the hidden index advance before the resume, as the packaged
            // machine does: an error inside the generator reports them already moved on.
            if (g->_state == SQGenerator::Suspended) {
                setIntSlot(AT(c + 2), it);
                setIntSlot(AT(c + 1), it + 1);
            }
            if (g->_state == SQGenerator::Suspended && !_hooked &&
                static_cast<SQInteger>(_frames.size()) < kMaxCallDepth) {
                // Resumed in place: the generator's frame runs in this loop, and its yield
                // fills the loop's value slot (see OP_YIELD) without a nested run. The
                // saved slots move onto the stack (above the top every slot is null) and
                // leave nulls behind, so the yield can move them back without a resize.
                SQClosure* gcl = g->_closure._unVal.pClosure;
                const size_t n = g->_stack.size();
                ensureStack(static_cast<SQInteger>(n) + gcl->_proto->_stacksize + 2);
                SQObject* stk = _stack.data();
                const SQInteger func = _top;
                stk[func] = g->_closure;
                sqAddRefObj(g->_closure);
                SQObject* to = stk + func + 1;
                for (ObjPtr *from = g->_stack.data(), *end = from + n; from != end; ++from, ++to) {
                    *to = *from;
                    static_cast<SQObject&>(*from) = sqNull();
                }
                _top = func + 1 + static_cast<SQInteger>(n);
                if (g->_pc != 0)
                    ++_top; // the value of the yield expression: a null slot
                SAVE_PC();
                const SQInteger fi = static_cast<SQInteger>(_frames.size());
                SqCallFrame& nf = _frames.pushScript(g->_closure, func + 1, gcl->_proto->_code.data() + g->_pc);
                nf.generator = g;
                nf.foreachSlot = static_cast<int32_t>(c);
                nf.foreachExit = static_cast<int32_t>((ip - code) + i.arg);
                if (!g->_traps.empty())
                    restoreTraps(g->_traps, _traps, fi);
                g->_state = SQGenerator::Running;
                f = &nf;
                bp = stk + nf.base;
                cl = gcl;
                lits = gcl->_proto->_literals.data();
                ip = nf.ip;
                continue;
            }
            ObjPtr val;
            bool yielded = false;
            SAVE_PC();
            bool ok = resumeGeneratorNested(g, val, yielded, raiseerror && !trappedIn(_traps, stopFrame));
            LOAD_FRAME();
            if (!ok)
                THROW_ERR();
            if (!yielded) {
                ip += i.arg;
                continue;
            }
            ASSIGN(AT(c + 3), val);
            continue;
            }
            ObjPtr cont = AT(c);
            switch (cont._type) {
            case OT_TABLE:
            case OT_CLASS: {
                SQObject k, v;
                SQInteger n = cont._type == OT_TABLE ? cont._unVal.pTable->next(it, k, v)
                                                     : cont._unVal.pClass->next(it, k, v);
                if (n < 0) {
                    ip += i.arg;
                    continue;
                }
                ObjPtr kk = k, vv = v._type == OT_WEAKREF ? v._unVal.pWeakRef->_obj : v;
                ASSIGN(AT(c + 2), kk);
                ASSIGN(AT(c + 3), vv);
                ASSIGN(AT(c + 1), sqInt(n + 1));
                continue;
            }
            case OT_STRING: {
                SQString* s = cont._unVal.pString;
                if (it >= s->_len) {
                    ip += i.arg;
                    continue;
                }
                ASSIGN(AT(c + 2), sqInt(it));
                ASSIGN(AT(c + 3), sqInt(static_cast<std::make_unsigned_t<SQChar>>(s->_val[it])));
                ASSIGN(AT(c + 1), sqInt(it + 1));
                continue;
            }
            case OT_INSTANCE:
            case OT_USERDATA: {
                SQObject mm;
                if (getMetaMethod(cont, MT_NEXTI, mm)) {
                    ObjPtr hold(mm), idx = AT(c + 1), out;
                    SQObject args[2] = {cont, AT(c + 1)._type == OT_NULL ? sqNull() : AT(c + 2)};
                    (void)idx;
                    SAVE_PC();
                    bool ok = callValue(mm, args, 2, out, false);
                    LOAD_FRAME();
                    if (!ok)
                        THROW_ERR();
                    if (out._type == OT_NULL) {
                        ip += i.arg;
                        continue;
                    }
                    ASSIGN(AT(c + 2), out);
                    ObjPtr val;
                    SAVE_PC();
                    ok = get(cont, out, val, false, true);
                    LOAD_FRAME();
                    if (!ok)
                        THROW_ERR();
                    ASSIGN(AT(c + 3), val);
                    ASSIGN(AT(c + 1), sqInt(1));
                    continue;
                }
                if (cont._type == OT_INSTANCE)
                    raiseFmt("_nexti failed");
                else
                    raiseFmt("cannot iterate %s", sqTypeNameA(cont._type));
                THROW_ERR();
            }
            default:
                raiseFmt("cannot iterate %s", sqTypeNameA(cont._type));
                THROW_ERR();
            }
        }
        CASE(PUSHTRAP):
            _traps.push_back({_top - f->base, (ip - code) + i.arg, static_cast<SQInteger>(_frames.size()) - 1});
            continue;
        CASE(POPTRAP):
            for (int32_t k = 0; k < i.arg && !_traps.empty(); ++k)
                _traps.pop_back();
            continue;
        CASE(THROW):
            _lasterror = TOP;
            POPN(1);
            THROW_ERR();
        CASE(CLOSE):
            closeOuters(f->base + i.arg);
            continue;
        CASE(YIELD): {
            SQGenerator* g = f->generator;
            if (!g) {
                raiseText(_SC("trying to yield a non generator function"));
                THROW_ERR();
            }
            // The value moves out of its slot without touching its count.
            SQObject value = sqNull();
            if (i.a) {
                value = TOP;
                TOP = sqNull();
                --_top;
            }
            const SQInteger base = f->base;
            const SQInteger slot = f->foreachSlot;
            const bool entry = f->entry;
            if (_openOuters && _openOuters->_idx >= base)
                closeOuters(base);
            // The frame's slots move into the generator with their references; its saved
            // slots are all null while it runs.
            const size_t n = static_cast<size_t>(_top - base);
            if (g->_stack.size() != n)
                g->_stack.resize(n);
            SQObject* from = _stack.data() + base;
            for (ObjPtr *to = g->_stack.data(), *end = to + n; to != end; ++from, ++to) {
                static_cast<SQObject&>(*to) = *from;
                *from = sqNull();
            }
            _top = base;
            g->_pc = ip - code;
            const SQInteger fi = static_cast<SQInteger>(_frames.size()) - 1;
            if (!_traps.empty() && _traps.back().frameIndex >= fi) {
                g->_traps.clear();
                while (!_traps.empty() && _traps.back().frameIndex >= fi) {
                    g->_traps.insert(g->_traps.begin(), _traps.back());
                    _traps.pop_back();
                }
            }
            g->_state = SQGenerator::Suspended;
            _frames.pop_back();
            {
                // the generator's closure: the last slot of the frame left
                SQObject& fs = AT(base - 1);
                SQObject old = fs;
                fs = sqNull();
                _top = base - 1;
                sqReleaseObj(old._type, old._unVal.pRefCounted);
            }
            if (slot >= 0) {
                // Resumed in place by a foreach: the value goes to the loop's value slot.
                SQObject& d = AT(slot + 3);
                SQObject old = d;
                d = value;
                sqReleaseObj(old._type, old._unVal.pRefCounted);
                LOAD_FRAME();
                continue;
            }
            AT(_top++) = value; // room: the frame's slots were just freed
            _lastYielded = true;
            if (entry)
                return true;
            LOAD_FRAME();
            continue;
        }
        CASE(RETURNL):
        CASE(JRETURN): // a JMP to a RETURN, with the RETURN's `a`
        CASE(RETURN): {
            SQInteger base = f->base;
            const bool plain = __builtin_expect(!f->generator && !_hooked &&
                                                    !(_openOuters && _openOuters->_idx >= base) &&
                                                    (_traps.empty() || _traps.back().frameIndex < static_cast<SQInteger>(_frames.size()) - 1),
                                                1);
            // The value moves out of its slot without touching its count (a local returned in
            // the same step too: its slot is left null for the walk below).
            SQObject value = sqNull();
            SQInteger moved = 0;
            if (i.op == OP_RETURNL) {
                if (!plain)
                    goto getlocal;
                value = bp[i.arg];
                bp[i.arg] = sqNull();
            } else if (i.a) { // any nonzero `a`: a file read from disk may carry any byte there
                value = TOP;
                TOP = sqNull();
                moved = 1;
            }
            if (plain) {
                // The common return: no outers to close, no trys to drop, no hook to tell.
                // The value replaces the function's slot.
                const bool entry = f->entry;
                _frames.pop_back();
                // A moved value's slot, the top one, is null already.
                SQObject* slot = bp + (_top - base) - moved;
                _top = base;
                while (slot > bp) {
                    --slot;
                    SQObject old = *slot;
                    *slot = sqNull();
                    if ((old._type & SQOBJECT_REF_COUNTED) && --old._unVal.pRefCounted->_uiRef == 0) {
                        dropSlotsAfter(this, old, base, base + (slot - bp));
                        // a release hook may have used the machine: the lists are found again
                        f = _frames.end(); // one past the caller
                        bp = _stack.data() + base;
                        break;
                    }
                }
                SQObject old = bp[-1];
                bp[-1]._type = value._type; // field by field: no padding bits to carry over
                bp[-1]._unVal = value._unVal;
                if ((old._type & SQOBJECT_REF_COUNTED) && --old._unVal.pRefCounted->_uiRef == 0) {
                    sqReleaseZero(old._unVal.pRefCounted);
                    f = _frames.end(); // one past the caller
                }
                if (entry)
                    return true;
                // The caller's frame is the one below this one's (popped) place in the list:
                // only a release above could have moved the list, and then f was found again.
                --f;
                cl = f->closure._unVal.pClosure;
                lits = cl->_proto->_literals.data();
                ip = f->ip;
                bp = _stack.data() + f->base;
                continue;
            }
            bool entry = f->entry;
            SQInteger foreachExit = f->foreachSlot >= 0 ? f->foreachExit : -1;
            if (f->generator) {
                f->generator->_state = SQGenerator::Dead;
                _lastYielded = false;
            }
            popFrame();
            setTop(base - 1);
            if (foreachExit >= 0) {
                // A generator a foreach resumed in place has ended: so has the loop.
                sqReleaseObj(value._type, value._unVal.pRefCounted);
                SqCallFrame& loopFrame = _frames.back();
                loopFrame.ip = loopFrame.closure._unVal.pClosure->_proto->_code.data() + foreachExit;
                LOAD_FRAME();
                continue;
            }
            AT(_top++) = value;
            if (entry)
                return true;
            LOAD_FRAME();
            if (_nativedebughook || _debughook._type != OT_NULL) {
                callDebugHook('r');
                LOAD_FRAME();
            }
            continue;
        }
        CASE(LARITHK): {
            const SQObject& x = bp[i.arg];
            if (x._type != OT_INTEGER)
                goto larith; // as LARITH (b 0): floats, metamethods, errors
            const SQUnsignedInteger ux = static_cast<SQUnsignedInteger>(x._unVal.nInteger);
            const SQUnsignedInteger k = static_cast<SQUnsignedInteger>(static_cast<SQInteger>(ip[0].arg));
            ROOM(1);
            const SQUnsignedInteger r = i.a == AR_ADD ? ux + k : (i.a == AR_SUB ? ux - k : ux * k);
            _stack.data()[_top++] = sqInt(static_cast<SQInteger>(r));
            ip += 2;
            continue;
        }
        CASE(RESUME): {
            SAVE_PC();
            const bool ok = resumeTop(this, raiseerror && !trappedIn(_traps, stopFrame));
            LOAD_FRAME();
            if (!ok)
                THROW_ERR();
            continue;
        }
        default:
#if SQ_THREADED
        L_invalid:
#endif
            raiseText(_SC("invalid instruction"));
            THROW_ERR();
        }
        }

    exception_handler: {
        // An error value is in _lasterror. Find the closest handler within this run. `f` is
        // current here: a step whose handles may hold a last reference lets them go, and finds
        // its frame again, before it jumps here (a release hook may move the frame list).
        SAVE_PC();
        // Reported when no try of this run catches it, even if one of an outer run (behind a
        // native call) will.
        bool caught = trappedIn(_traps, stopFrame);
        if (raiseerror && !_errorReported && (!caught || _ss->_notifyallexceptions)) {
            // Shown once, where it happened, with the whole call stack still in place.
            _errorReported = !caught;
            ObjPtr err = _lasterror;
            callErrorHandler(err);
        }
        if (caught)
            _errorReported = false;
        if (caught) {
            SqTrap t = _traps.back();
            _traps.pop_back();
            while (static_cast<SQInteger>(_frames.size()) - 1 > t.frameIndex) {
                SqCallFrame fr = _frames.back();
                if (fr.generator)
                    fr.generator->_state = SQGenerator::Dead;
                popFrame();
                setTop(fr.base);
            }
            // The try's own slots above its level go too (a release hook may run): the frame
            // is loaded once they have.
            const SQInteger tryTop = _frames.back().base + t.stackTop;
            closeOuters(tryTop);
            setTop(tryTop);
            LOAD_FRAME();
            ObjPtr err = _lasterror;
            _lasterror.reset();
            PUSH(err);
            ip = code + t.handlerPc;
            continue;
        }
        // Unwind every frame of this run and report failure to the caller.
        while (static_cast<SQInteger>(_frames.size()) > stopFrame) {
            SqCallFrame fr = _frames.back();
            if (fr.generator)
                fr.generator->_state = SQGenerator::Dead;
            popFrame();
            setTop(fr.base);
            if (fr.entry) {
                setTop(fr.base - 1 + 1);
                break;
            }
        }
        return false;
    }
    }
}

#undef i
#undef code

// Resumes a generator in a nested run of the loop; `yielded` tells a yield from a return.
bool SQVM::resumeGeneratorNested(SQGenerator* g, ObjPtr& out, bool& yielded, bool raiseerror)
{
    if (g->_state == SQGenerator::Dead)
        return raiseText(_SC("resuming dead generator"));
    if (g->_state == SQGenerator::Running)
        return raiseText(_SC("resuming active generator"));
    if (_nativeDepth >= kMaxNativeDepth || static_cast<SQInteger>(_frames.size()) >= kMaxCallDepth)
        return raiseText(_SC("stack overflow"));
    ObjPtr hold = sqMake(OT_GENERATOR, g);
    SQInteger func = _top;
    push(g->_closure);
    SQInteger base = _top;
    ensureStack(static_cast<SQInteger>(g->_stack.size()) + g->_closure._unVal.pClosure->_proto->_stacksize + 1);
    // The saved slots move back onto the stack with their references (the slots above the
    // top are null).
    for (auto& o : g->_stack) {
        SQObject& d = _stack[static_cast<size_t>(_top++)];
        SQObject old = d;
        d = o;
        static_cast<SQObject&>(o) = sqNull();
        sqReleaseObj(old._type, old._unVal.pRefCounted);
    }
    g->_stack.clear();
    bool firstRun = g->_pc == 0;
    if (!firstRun)
        pushNull(); // the value of the yield expression
    SqCallFrame f;
    f.closure = g->_closure;
    f.base = base;
    f.entry = true;
    f.generator = g;
    f.ip = g->_closure._unVal.pClosure->_proto->_code.data() + g->_pc;
    SQInteger stop = static_cast<SQInteger>(_frames.size());
    _frames.push_back(f);
    restoreTraps(g->_traps, _traps, stop);
    g->_state = SQGenerator::Running;
    _lastYielded = false;
    ++_nativeDepth;
    ++_nestedCalls;
    bool ok = execute(stop, raiseerror);
    --_nestedCalls;
    --_nativeDepth;
    yielded = ok && _lastYielded;
    if (!yielded && g->_state != SQGenerator::Suspended)
        g->_state = SQGenerator::Dead;
    if (ok)
        out = _stack[static_cast<size_t>(func)];
    setTop(func);
    return ok;
}
