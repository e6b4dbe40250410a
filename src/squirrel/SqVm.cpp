// The interpreter loop. Script-to-script calls push a frame and stay in this loop, so deep
// script recursion never deepens the C stack; only natives (and metamethods) that call back
// into scripts re-enter it, and that nesting is bounded.
#include "SqOpcodes.h"
#include "SqState.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>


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
    f.base = base;
    f.target = target;
    f.entry = entry;
    f.prevTop = func;
    _frames.push_back(f);
    return true;
}

static bool checkNativeParams(SQVM* v, SQNativeClosure* nc, SQInteger func, SQInteger nargs)
{
    SQInteger np = nc->_nparamscheck;
    if ((np > 0 && nargs != np) || (np < 0 && nargs < -np))
        return v->raiseText(_SC("wrong number of parameters"));
    size_t nt = nc->_typecheck.size();
    for (size_t i = 0; i < nt && static_cast<SQInteger>(i) < nargs; ++i) {
        SQInteger mask = nc->_typecheck[i];
        if (mask == -1)
            continue;
        SQObjectType t = v->_stack[static_cast<size_t>(func + 1 + static_cast<SQInteger>(i))]._type;
        if (!(sqRawType(t) & mask)) {
            // Describe the expected types the way the type mask names them.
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
    }
    return true;
}

bool SQVM::callNative(SQNativeClosure* nc, SQInteger func, SQInteger nargs, SQInteger target, bool& suspended)
{
    suspended = false;
    if (static_cast<SQInteger>(_frames.size()) >= kMaxCallDepth + _depthRoom)
        return raiseText(_SC("stack overflow"));
    if (!checkNativeParams(this, nc, func, nargs))
        return false;
    SQInteger base = func + 1;
    // Free variables of the native closure follow the arguments.
    for (auto& o : nc->_outers)
        push(o);
    if (nc->_env) {
        SQObject env = nc->_env->_obj;
        if (env._type != OT_NULL)
            sqAssign(_stack[static_cast<size_t>(base)], env);
    }
    SqCallFrame f;
    f.closure = sqMake(OT_NATIVECLOSURE, nc);
    f.base = base;
    f.target = target;
    f.prevTop = func;
    _frames.push_back(f);
    SQInteger savedBase = _stackbase;
    _stackbase = base;
    ObjPtr hold(f.closure);
    SQInteger ret = nc->_function(this);
    _stackbase = savedBase;
    if (ret == SQ_SUSPEND_FLAG) {
        _frames.pop_back();
        suspended = true;
        return true;
    }
    if (ret < 0) {
        setTop(base - 1 > func ? base - 1 : func + 1);
        _frames.pop_back();
        // A null error value (a native that threw null, or passes on a callback's
        // `throw null`) stays null, as in the packaged machine.
        return false;
    }
    ObjPtr result;
    if (ret > 0 && _top > 0)
        result = _stack[static_cast<size_t>(_top - 1)];
    setTop(func + 1);
    sqAssign(_stack[static_cast<size_t>(func)], result);
    _frames.pop_back();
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
        if (!startScriptCall(c, func, nargs, func, true)) {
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
            line = p->lineOf(f.pc);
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

// Names read through `this` are mostly present slots of a table this or of the root table;
// finding them needs no delegates, metamethods or reference traffic.
static inline const SQObject* envFast(const SQObject& self, const SQObject& key, SQClosure* cl)
{
    if (self._type == OT_TABLE) {
        if (SQTable::Node* n = self._unVal.pTable->find(key))
            return n->val._type == OT_WEAKREF ? nullptr : &n->val;
        if (self._unVal.pTable->_delegate)
            return nullptr;
    } else if (self._type == OT_INSTANCE) {
        bool isField;
        if (SQObject* s = self._unVal.pInstance->slot(key, isField))
            return s->_type == OT_WEAKREF ? nullptr : s;
        return nullptr; // _get and the instance delegate take the slow path
    } else
        return nullptr;
    SQObject root = sqWeakValue(cl->_root);
    if (root._type == OT_TABLE) {
        if (SQTable::Node* n = root._unVal.pTable->find(key))
            return n->val._type == OT_WEAKREF ? nullptr : &n->val;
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

namespace {
inline bool fastArith(uint8_t op, const SQObject& a, const SQObject& b, SQObject& out)
{
    if (a._type == OT_INTEGER && b._type == OT_INTEGER) {
        SQInteger x = a._unVal.nInteger, y = b._unVal.nInteger;
        SQUnsignedInteger ux = static_cast<SQUnsignedInteger>(x), uy = static_cast<SQUnsignedInteger>(y);
        switch (op) {
        case AR_ADD: out = sqInt(static_cast<SQInteger>(ux + uy)); return true;
        case AR_SUB: out = sqInt(static_cast<SQInteger>(ux - uy)); return true;
        case AR_MUL: out = sqInt(static_cast<SQInteger>(ux * uy)); return true;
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

// Whether a try of the run that started at frame `stopFrame` is active. A generator resumed
// by that run belongs to it: its errors are reported only when no such try catches them.
static bool trappedIn(const std::vector<SqTrap>& traps, SQInteger stopFrame)
{
    return !traps.empty() && traps.back().frameIndex >= stopFrame;
}

bool SQVM::execute(SQInteger stopFrame, bool raiseerror, bool throwFirst)
{
#define FRAME (_frames.back())
#define STK (_stack.data())
#define BASEP (STK + FRAME.base)
#define TOP (_stack[static_cast<size_t>(_top - 1)])
#define AT(i) (_stack[static_cast<size_t>(i)])
#define THROW_ERR() goto exception_handler

    SqCallFrame* f;
    SQClosure* cl;
    const SqInstr* code;
    const SqInstr* ip;
    SQObject* lits;

#define LOAD_FRAME()                                                                          \
    do {                                                                                       \
        f = &_frames.back();                                                                   \
        cl = f->closure._unVal.pClosure;                                                       \
        code = cl->_proto->_code.data();                                                       \
        lits = cl->_proto->_literals.data();                                                   \
        ip = code + f->pc;                                                                     \
    } while (0)
#define SAVE_PC() (f->pc = ip - code)

    LOAD_FRAME();
    if (throwFirst)
        goto exception_handler;
    if (_nativedebughook || _debughook._type != OT_NULL) {
        callDebugHook('c');
        LOAD_FRAME(); // the hook's own calls may have moved the frame list
    }

    for (;;) {
        { // the instruction lives in registers; the handler below is outside its scope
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
        const SqInstr i = *ip++;
        switch (static_cast<SqOpcode>(i.op)) {
        case OP_NOP: continue;
        case OP_PUSHNULL:
            ensureStack(1);
            ++_top;
            continue;
        case OP_PUSHINT:
            ensureStack(1);
            AT(_top++) = sqInt(i.arg);
            continue;
        case OP_PUSHBOOL:
            ensureStack(1);
            AT(_top++) = sqBool(i.arg != 0);
            continue;
        case OP_PUSHLIT:
            push(lits[i.arg]);
            continue;
        case OP_POP:
            pop(i.arg);
            continue;
        case OP_DUP: {
            ObjPtr v = AT(_top - 1 - i.arg);
            push(v);
            continue;
        }
        case OP_DUP2: {
            ObjPtr a = AT(_top - 2), b = AT(_top - 1);
            push(a);
            push(b);
            continue;
        }
        case OP_SWAP: std::swap(AT(_top - 1), AT(_top - 2)); continue;
        case OP_GETLOCAL: {
        getlocal:
            ensureStack(1);
            SQObject* stk = _stack.data();
            SQObject v = stk[f->base + i.arg];
            sqAddRefObj(v);
            stk[_top++] = v;
            continue;
        }
        // Fused forms: the fast path does the whole sequence; otherwise each acts as the
        // plain instruction it replaced and the sequence runs one instruction at a time.
        case OP_LARITH: {
            SQObject* stk = _stack.data();
            const SQObject& x = stk[f->base + i.arg];
            SQObject y = (i.b & 1) ? stk[f->base + ip[0].arg] : (i.b & 4) ? lits[ip[0].arg] : sqInt(ip[0].arg);
            SQObject r;
            if (!fastArith(i.a, x, y, r))
                goto getlocal;
            if (i.b & 2) {
                SQObject& d = stk[f->base + ip[2].arg];
                SQObject old = d;
                d = r;
                sqReleaseObj(old._type, old._unVal.pRefCounted);
                ip += 3;
                continue;
            }
            ensureStack(1);
            _stack.data()[_top++] = r;
            ip += 2;
            continue;
        }
        case OP_KARITH:
        case OP_ARITHL: {
            SQObject* stk = _stack.data();
            SQObject& t = stk[_top - 1];
            SQObject r;
            if (!fastArith(i.a, t, i.op == OP_KARITH ? sqInt(i.arg) : stk[f->base + i.arg], r)) {
                if (i.op == OP_ARITHL)
                    goto getlocal;
                ensureStack(1);
                AT(_top++) = sqInt(i.arg);
                continue;
            }
            if (i.b & 2) {
                // the operand was a number: its slot holds no reference
                t = sqNull();
                --_top;
                SQObject& d = stk[f->base + ip[1].arg];
                SQObject old = d;
                d = r;
                sqReleaseObj(old._type, old._unVal.pRefCounted);
                ip += 2;
                continue;
            }
            t = r;
            ip += 1;
            continue;
        }
        case OP_ARITHSET: {
            SQObject* stk = _stack.data();
            SQObject& a = stk[_top - 2];
            SQObject& b = stk[_top - 1];
            SQObject r;
            if (fastArith(i.a, a, b, r)) {
                // numbers on both sides: the two slots hold no references
                a = sqNull();
                b = sqNull();
                _top -= 2;
                SQObject& d = stk[f->base + ip[0].arg];
                SQObject old = d;
                d = r;
                sqReleaseObj(old._type, old._unVal.pRefCounted);
                ip += 1;
                continue;
            }
            ObjPtr out;
            SAVE_PC();
            ObjPtr x = a, y = b;
            bool ok = arith(i.a, x, y, out);
            LOAD_FRAME();
            if (!ok)
                THROW_ERR();
            setTop(_top - 2);
            push(out);
            continue;
        }
        case OP_LCMPJZ: {
            SQObject* stk = _stack.data();
            const SQObject& x = stk[f->base + i.arg];
            SQObject y = (i.b & 1) ? stk[f->base + ip[0].arg] : sqInt(ip[0].arg);
            if (x._type != OT_INTEGER || y._type != OT_INTEGER)
                goto getlocal;
            bool t = integerTest(i.a, x._unVal.nInteger, y._unVal.nInteger);
            ip += 3;
            if (!t)
                ip += ip[-1].arg;
            continue;
        }
        case OP_LCMP: {
            SQObject* stk = _stack.data();
            const SQObject& x = stk[f->base + i.arg];
            SQObject y = (i.b & 1) ? stk[f->base + ip[0].arg] : sqInt(ip[0].arg);
            if (x._type != OT_INTEGER || y._type != OT_INTEGER)
                goto getlocal;
            SQInteger a = x._unVal.nInteger, b = y._unVal.nInteger;
            SQObject r = i.a == 4 ? sqInt(a < b ? -1 : (a > b ? 1 : 0)) : sqBool(integerTest(i.a, a, b));
            ensureStack(1);
            _stack.data()[_top++] = r;
            ip += 2;
            continue;
        }
        case OP_LGETK:
        case OP_LGETL: {
            SQObject* stk = _stack.data();
            const SQObject& obj = stk[f->base + i.arg];
            const SQObject& key = i.op == OP_LGETK ? lits[ip[0].arg] : stk[f->base + ip[0].arg];
            SQObject tmp;
            const SQObject* found = plainGet(obj, key, tmp);
            if (!found)
                goto getlocal;
            SQObject v = *found;
            sqAddRefObj(v);
            ensureStack(1);
            _stack.data()[_top++] = v;
            ip += i.op == OP_LGETK ? 1 : 2;
            continue;
        }
        case OP_MOVLOCAL: {
            SQObject* stk = _stack.data();
            sqAssign(stk[f->base + ip[0].arg], stk[f->base + i.arg]);
            ip += 1;
            continue;
        }
        case OP_SETLOCAL:
            sqAssign(AT(f->base + i.arg), TOP);
            continue;
        case OP_SETLOCALPOP: {
            SQObject& dst = AT(f->base + i.arg);
            SQObject old = dst;
            dst = AT(_top - 1);
            AT(--_top) = sqNull();
            sqReleaseObj(old._type, old._unVal.pRefCounted);
            continue;
        }
        case OP_GETOUTER: {
            ObjPtr v = cl->_outers[static_cast<size_t>(i.arg)]->get();
            push(v);
            continue;
        }
        case OP_SETOUTER: {
            ObjPtr v = TOP;
            sqAssign(cl->_outers[static_cast<size_t>(i.arg)]->get(), v);
            continue;
        }
        case OP_GETENV: {
            if (const SQObject* hit = envFast(AT(f->base), lits[i.arg], cl)) {
                push(*hit);
                continue;
            }
            ObjPtr out;
            SQObject self = AT(f->base);
            SAVE_PC();
            if (!get(self, lits[i.arg], out, false, false)) {
                ObjPtr root = sqWeakValue(cl->_root);
                if (root._type == OT_NULL)
                    root = _roottable;
                if (_lasterror._type != OT_NULL || !get(root, lits[i.arg], out, false, true)) {
                    LOAD_FRAME();
                    THROW_ERR();
                }
            }
            LOAD_FRAME();
            push(out);
            continue;
        }
        case OP_SETENV: {
            {
                // A present table slot or an instance field of `this`: assign in place.
                SQObject& selfRef = AT(f->base);
                SQObject* slot = nullptr;
                if (selfRef._type == OT_TABLE) {
                    if (SQTable::Node* n = selfRef._unVal.pTable->find(lits[i.arg]))
                        slot = &n->val;
                } else if (selfRef._type == OT_INSTANCE) {
                    bool isField = false;
                    SQObject* s = selfRef._unVal.pInstance->slot(lits[i.arg], isField);
                    if (s && isField)
                        slot = s;
                }
                if (slot) {
                    sqAssign(*slot, TOP);
                    if (i.a)
                        pop(1);
                    continue;
                }
            }
            SQObject self = AT(f->base);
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
                pop(1);
            continue;
        }
        case OP_GETROOT: {
            ObjPtr root = sqWeakValue(cl->_root);
            if (root._type == OT_NULL)
                root = _roottable;
            push(root);
            continue;
        }
        case OP_GET:
        case OP_GETK: {
            SQInteger objIdx = i.op == OP_GET ? _top - 2 : _top - 1;
            {
                // Fast paths without reference traffic: a present table slot, an array
                // element in range, an instance member. The value replaces the object slot.
                SQObject& objRef = AT(objIdx);
                const SQObject& keyRef = i.op == OP_GET ? AT(_top - 1) : lits[i.arg];
                SQObject tmp;
                if (const SQObject* found = plainGet(objRef, keyRef, tmp)) {
                    if (i.op == OP_GET)
                        sqClearSlot(AT(--_top));
                    sqAssign(AT(objIdx), *found);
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
                    setTop(objIdx);
                    push(out);
                    continue;
                }
            }
            SAVE_PC();
            bool ok = get(obj, key, out, false, true);
            LOAD_FRAME();
            if (!ok)
                THROW_ERR();
            setTop(objIdx);
            push(out);
            continue;
        }
        case OP_SET: {
            {
                SQObject& objRef = AT(_top - 3);
                const SQObject& keyRef = AT(_top - 2);
                const SQObject& valRef = AT(_top - 1);
                SQObject* slot = nullptr;
                switch (objRef._type) {
                case OT_TABLE:
                    if (SQTable::Node* n = objRef._unVal.pTable->find(keyRef))
                        slot = &n->val;
                    break;
                case OT_ARRAY:
                    if (keyRef._type == OT_INTEGER) {
                        SQArray* a = objRef._unVal.pArray;
                        SQInteger k = keyRef._unVal.nInteger;
                        if (k >= 0 && k < a->size())
                            slot = &a->_values[static_cast<size_t>(k)];
                    }
                    break;
                default:
                    break;
                }
                if (slot) {
                    sqAssign(*slot, valRef);
                    if (i.a) {
                        pop(3);
                        continue;
                    }
                    // obj key val -> val
                    SQObject v = valRef;
                    AT(_top - 1) = sqNull();
                    _top -= 1;
                    sqClearSlot(AT(--_top));
                    SQObject old = AT(_top - 1);
                    AT(_top - 1) = v;
                    sqReleaseObj(old._type, old._unVal.pRefCounted);
                    continue;
                }
            }
            ObjPtr obj = AT(_top - 3), key = AT(_top - 2), val = AT(_top - 1);
            SAVE_PC();
            bool ok = set(obj, key, val, false);
            LOAD_FRAME();
            if (!ok)
                THROW_ERR();
            setTop(_top - 3);
            if (!i.a)
                push(val);
            continue;
        }
        case OP_NEWSLOT: {
            if ((i.a & ~4) == 0 && AT(_top - 3)._type == OT_TABLE && !AT(_top - 3)._unVal.pTable->_delegate &&
                AT(_top - 2)._type != OT_NULL) {
                // A plain table (no delegate, so no _newslot): add the slot directly.
                AT(_top - 3)._unVal.pTable->newSlot(AT(_top - 2), AT(_top - 1));
                if (i.a & 4) {
                    // obj key val -> val
                    SQObject v = AT(_top - 1);
                    AT(_top - 1) = sqNull();
                    --_top;
                    sqClearSlot(AT(--_top));
                    SQObject old = AT(_top - 1);
                    AT(_top - 1) = v;
                    sqReleaseObj(old._type, old._unVal.pRefCounted);
                } else
                    pop(3);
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
            setTop(_top - ((i.a & 2) ? 4 : 3));
            if (i.a & 4)
                push(val);
            continue;
        }
        case OP_DELETE: {
            ObjPtr obj = AT(_top - 2), key = AT(_top - 1);
            ObjPtr out;
            SAVE_PC();
            bool ok = deleteSlot(obj, key, out, false);
            LOAD_FRAME();
            if (!ok)
                THROW_ERR();
            setTop(_top - 2);
            push(out);
            continue;
        }
        case OP_GETMETHOD:
        case OP_GETMETHODX: {
            if (i.op == OP_GETMETHOD) {
                ensureStack(1);
                SQObject& objRef = AT(_top - 1);
                SQObject tmp;
                if (const SQObject* found = plainGet(objRef, lits[i.arg], tmp)) {
                    SQObject o = objRef;
                    sqAddRefObj(o);
                    AT(_top++) = o;
                    sqAssign(AT(_top - 2), *found);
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
            setTop(objIdx);
            push(out);
            push(obj);
            continue;
        }
        case OP_GETENVMETHOD: {
            if (const SQObject* hit = envFast(AT(f->base), lits[i.arg], cl)) {
                ensureStack(2);
                SQObject fnv = *hit;
                sqAddRefObj(fnv);
                AT(_top++) = fnv;
                SQObject self = AT(f->base);
                sqAddRefObj(self);
                AT(_top++) = self;
                continue;
            }
            ObjPtr out;
            ObjPtr self = AT(f->base);
            SAVE_PC();
            if (!get(self, lits[i.arg], out, false, false)) {
                ObjPtr root = sqWeakValue(cl->_root);
                if (root._type == OT_NULL)
                    root = _roottable;
                if (_lasterror._type != OT_NULL || !get(root, lits[i.arg], out, false, true)) {
                    LOAD_FRAME();
                    THROW_ERR();
                }
            }
            LOAD_FRAME();
            push(out);
            push(self);
            continue;
        }
        case OP_GETBASE: {
            ObjPtr b;
            if (cl->_base && cl->_base->_base)
                b = sqMake(OT_CLASS, cl->_base->_base);
            push(b);
            continue;
        }
        case OP_TAILCALL:
        case OP_CALL: {
            SQInteger nargs = i.arg;
            SQInteger func = _top - nargs - 1;
            SQObject fn = AT(func);
            SAVE_PC();
            if (i.op == OP_TAILCALL && fn._type == OT_CLOSURE && !fn._unVal.pClosure->_proto->_generator && !f->generator) {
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
                    for (SQInteger k = 0; k <= nargs; ++k)
                        sqAssign(AT(dst + k), AT(func + k));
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
            if (fn._type == OT_CLOSURE && !fn._unVal.pClosure->_proto->_generator) {
                SQClosure* c = fn._unVal.pClosure;
                SQFunctionProto* p = c->_proto;
                if (nargs == p->_nparams && !p->_varparams && !c->_env &&
                    static_cast<SQInteger>(_frames.size()) < kMaxCallDepth && func + 1 + p->_stacksize <= kMaxStackSlots) {
                    // The common call: exact arguments, no bound environment.
                    ensureStack(func + 1 + p->_stacksize - _top);
                    SqCallFrame& nf = _frames.emplace_back();
                    nf.closure = fn;
                    nf.base = func + 1;
                    nf.target = func;
                    nf.prevTop = func;
                    LOAD_FRAME();
                    if (_nativedebughook || _debughook._type != OT_NULL) {
                        callDebugHook('c');
                        LOAD_FRAME();
                    }
                    continue;
                }
                if (!startScriptCall(c, func, nargs, func, false)) {
                    setTop(func + 1);
                    THROW_ERR();
                }
                LOAD_FRAME();
                if (_nativedebughook || _debughook._type != OT_NULL) {
                    callDebugHook('c');
                    LOAD_FRAME();
                }
                continue;
            }
            if (fn._type == OT_NATIVECLOSURE) {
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
                LOAD_FRAME();
                if (!ok)
                    THROW_ERR();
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
        case OP_ADD:
        case OP_SUB:
        case OP_ARITH: {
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
            setTop(_top - 2);
            push(out);
            continue;
        }
        case OP_NEG: {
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
            sqAssign(TOP, out);
            continue;
        }
        case OP_NOT:
            sqAssign(TOP, sqBool(sqIsFalse(TOP)));
            continue;
        case OP_BNOT:
            if (TOP._type != OT_INTEGER) {
                raiseFmt("attempt to perform a bitwise op on a %s", sqTypeNameA(TOP._type));
                THROW_ERR();
            }
            TOP._unVal.nInteger = ~TOP._unVal.nInteger;
            continue;
        case OP_EQ: {
            bool eq = sqIsEqual(AT(_top - 2), AT(_top - 1));
            if (ip->op == OP_JZ) {
                // As for comparisons: the condition's jump is taken here.
                setTop(_top - 2);
                const SqInstr j = *ip++;
                if (!(i.arg ? !eq : eq))
                    ip += j.arg;
                continue;
            }
            setTop(_top - 2);
            push(sqBool(i.arg ? !eq : eq));
            continue;
        }
        case OP_CMP: {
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
            }
            SQObject res;
            switch (i.a) {
            case 0: res = sqBool(r < 0); break;
            case 1: res = sqBool(r > 0); break;
            case 2: res = sqBool(r <= 0); break;
            case 3: res = sqBool(r >= 0); break;
            default: res = sqInt(r); break;
            }
            setTop(_top - 2);
            push(res);
            continue;
        }
        case OP_INSTANCEOF: {
            SQObject& a = AT(_top - 2);
            SQObject& b = AT(_top - 1);
            if (b._type != OT_CLASS) {
                raiseFmt("cannot apply instanceof between a %s and a %s", sqTypeNameA(a._type), sqTypeNameA(b._type));
                THROW_ERR();
            }
            bool r = a._type == OT_INSTANCE && a._unVal.pInstance->instanceOf(b._unVal.pClass);
            setTop(_top - 2);
            push(sqBool(r));
            continue;
        }
        case OP_IN: {
            ObjPtr key = AT(_top - 2), obj = AT(_top - 1);
            ObjPtr out;
            SAVE_PC();
            bool found = get(obj, key, out, true, false); // `in` looks at the object's own slots
            LOAD_FRAME();
            if (!found && _lasterror._type != OT_NULL)
                THROW_ERR();
            setTop(_top - 2);
            push(sqBool(found));
            continue;
        }
        case OP_TYPEOF: {
            ObjPtr a = TOP, out;
            SAVE_PC();
            bool ok = typeOf(a, out);
            LOAD_FRAME();
            if (!ok)
                THROW_ERR();
            sqAssign(TOP, out);
            continue;
        }
        case OP_CLONE: {
            ObjPtr a = TOP, out;
            SAVE_PC();
            bool ok = clone(a, out);
            LOAD_FRAME();
            if (!ok)
                THROW_ERR();
            sqAssign(TOP, out);
            continue;
        }
        case OP_JMP:
            ip += i.arg;
            continue;
        case OP_JZ: {
            bool z = sqIsFalse(TOP);
            pop(1);
            if (z)
                ip += i.arg;
            continue;
        }
        case OP_JNZ: {
            bool z = sqIsFalse(TOP);
            pop(1);
            if (!z)
                ip += i.arg;
            continue;
        }
        case OP_JZKEEP:
            if (sqIsFalse(TOP))
                ip += i.arg;
            else
                pop(1);
            continue;
        case OP_JNZKEEP:
            if (!sqIsFalse(TOP))
                ip += i.arg;
            else
                pop(1);
            continue;
        case OP_INCLOCAL:
        case OP_INCOUTER: {
            SQObject* slot = i.op == OP_INCLOCAL ? &AT(f->base + i.arg) : &cl->_outers[static_cast<size_t>(i.arg)]->get();
            SQInteger step = static_cast<SQInteger>(i.b) - 1;
            if (slot->_type == OT_INTEGER) {
                SQInteger old = slot->_unVal.nInteger;
                slot->_unVal.nInteger = static_cast<SQInteger>(static_cast<SQUnsignedInteger>(old) + static_cast<SQUnsignedInteger>(step));
                if (i.a == 1)
                    push(sqInt(old));
                else if (i.a == 2)
                    push(*slot);
                continue;
            }
            ObjPtr old = *slot, out;
            SAVE_PC();
            bool ok = arith(AR_ADD, old, sqInt(step), out);
            LOAD_FRAME();
            if (!ok)
                THROW_ERR();
            slot = i.op == OP_INCLOCAL ? &AT(f->base + i.arg) : &cl->_outers[static_cast<size_t>(i.arg)]->get();
            sqAssign(*slot, out);
            if (i.a == 1)
                push(old);
            else if (i.a == 2)
                push(out);
            continue;
        }
        case OP_INC: {
            ObjPtr obj = AT(_top - 2), key = AT(_top - 1);
            ObjPtr old, out;
            SAVE_PC();
            bool ok = get(obj, key, old, false, true) && arith(AR_ADD, old, sqInt(static_cast<SQInteger>(i.b) - 1), out) &&
                      set(obj, key, out, false);
            LOAD_FRAME();
            if (!ok)
                THROW_ERR();
            setTop(_top - 2);
            push(i.a == 1 ? old : out);
            continue;
        }
        case OP_NEWTABLE:
            push(ObjPtr::of(OT_TABLE, SQTable::create(_ss, i.arg)));
            continue;
        case OP_NEWARRAY: {
            SQArray* a = SQArray::create(_ss, 0);
            push(ObjPtr::of(OT_ARRAY, a));
            continue;
        }
        case OP_APPEND: {
            SQObject& a = AT(_top - 2);
            a._unVal.pArray->append(TOP);
            pop(1);
            continue;
        }
        case OP_CLOSURE: {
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
            setTop(_top - nd);
            push(ch);
            continue;
        }
        case OP_CLASS: {
            ObjPtr attrs, base;
            if (i.a & 2) {
                attrs = TOP;
                pop(1);
            }
            if (i.a & 1) {
                base = TOP;
                pop(1);
                if (base._type != OT_CLASS) {
                    raiseText(_SC("trying to inherit from a non-class"));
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
                    if (!ok)
                        THROW_ERR();
                }
            }
            push(ch);
            continue;
        }
        case OP_FOREACH: {
            SQInteger c = f->base + i.b;
            ObjPtr cont = AT(c);
            SQInteger it = AT(c + 1)._type == OT_INTEGER ? AT(c + 1)._unVal.nInteger : 0;
            switch (cont._type) {
            case OT_ARRAY: {
                SQArray* a = cont._unVal.pArray;
                if (it >= a->size()) {
                    ip += i.arg;
                    continue;
                }
                sqAssign(AT(c + 2), sqInt(it));
                // A weak reference in the slot reads as what it refers to, as an index does.
                const SQObject& av = a->_values[static_cast<size_t>(it)];
                sqAssign(AT(c + 3), av._type == OT_WEAKREF ? av._unVal.pWeakRef->_obj : av);
                sqAssign(AT(c + 1), sqInt(it + 1));
                continue;
            }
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
                sqAssign(AT(c + 2), kk);
                sqAssign(AT(c + 3), vv);
                sqAssign(AT(c + 1), sqInt(n + 1));
                continue;
            }
            case OT_STRING: {
                SQString* s = cont._unVal.pString;
                if (it >= s->_len) {
                    ip += i.arg;
                    continue;
                }
                sqAssign(AT(c + 2), sqInt(it));
                sqAssign(AT(c + 3), sqInt(static_cast<std::make_unsigned_t<SQChar>>(s->_val[it])));
                sqAssign(AT(c + 1), sqInt(it + 1));
                continue;
            }
            case OT_GENERATOR: {
                SQGenerator* g = cont._unVal.pGenerator;
                if (g->_state == SQGenerator::Dead) {
                    ip += i.arg;
                    continue;
                }
                // The key holds the coming step's index while the generator runs, so an error
                // report from inside it shows the packaged machine's value.
                sqAssign(AT(c + 2), sqInt(it));
                if (g->_state == SQGenerator::Suspended && !_nativedebughook && _debughook._type == OT_NULL &&
                    static_cast<SQInteger>(_frames.size()) < kMaxCallDepth) {
                    // Resumed in place: the generator's frame runs in this loop, and its yield
                    // fills the loop's slots (see OP_YIELD) without a nested run.
                    SQInteger func = _top;
                    ensureStack(static_cast<SQInteger>(g->_stack.size()) + g->_closure._unVal.pClosure->_proto->_stacksize + 2);
                    push(g->_closure);
                    SQInteger gbase = _top;
                    for (auto& o : g->_stack) {
                        SQObject& d = AT(_top++);
                        SQObject old = d;
                        d = o;
                        static_cast<SQObject&>(o) = sqNull();
                        sqReleaseObj(old._type, old._unVal.pRefCounted);
                    }
                    g->_stack.clear();
                    if (g->_pc != 0)
                        pushNull(); // the value of the yield expression
                    SqCallFrame nf;
                    nf.closure = g->_closure;
                    nf.base = gbase;
                    nf.target = func;
                    nf.generator = g;
                    nf.pc = g->_pc;
                    nf.prevTop = func;
                    nf.foreachSlot = c;
                    nf.foreachExit = (ip - code) + i.arg;
                    SAVE_PC();
                    SQInteger fi = static_cast<SQInteger>(_frames.size());
                    _frames.push_back(nf);
                    for (auto& t : g->_traps) {
                        SqTrap nt = t;
                        nt.frameIndex = fi;
                        _traps.push_back(nt);
                    }
                    g->_traps.clear();
                    g->_state = SQGenerator::Running;
                    LOAD_FRAME();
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
                sqAssign(AT(c + 2), sqInt(it));
                sqAssign(AT(c + 3), val);
                sqAssign(AT(c + 1), sqInt(it + 1));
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
                    sqAssign(AT(c + 2), out);
                    ObjPtr val;
                    SAVE_PC();
                    ok = get(cont, out, val, false, true);
                    LOAD_FRAME();
                    if (!ok)
                        THROW_ERR();
                    sqAssign(AT(c + 3), val);
                    sqAssign(AT(c + 1), sqInt(1));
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
        case OP_PUSHTRAP:
            _traps.push_back({_top - f->base, (ip - code) + i.arg, static_cast<SQInteger>(_frames.size()) - 1});
            continue;
        case OP_POPTRAP:
            for (int32_t k = 0; k < i.arg && !_traps.empty(); ++k)
                _traps.pop_back();
            continue;
        case OP_THROW:
            _lasterror = TOP;
            pop(1);
            THROW_ERR();
        case OP_CLOSE:
            closeOuters(f->base + i.arg);
            continue;
        case OP_YIELD: {
            SqCallFrame fr = *f;
            if (!fr.generator) {
                raiseText(_SC("trying to yield a non generator function"));
                THROW_ERR();
            }
            ObjPtr value;
            if (i.a)
                value = TOP, pop(1);
            SQGenerator* g = fr.generator;
            closeOuters(fr.base);
            // The frame's slots move into the generator with their references.
            g->_stack.clear();
            g->_stack.resize(static_cast<size_t>(_top - fr.base));
            for (SQInteger k = fr.base; k < _top; ++k) {
                static_cast<SQObject&>(g->_stack[static_cast<size_t>(k - fr.base)]) = AT(k);
                AT(k) = sqNull();
            }
            g->_pc = ip - code;
            g->_traps.clear();
            SQInteger fi = static_cast<SQInteger>(_frames.size()) - 1;
            while (!_traps.empty() && _traps.back().frameIndex >= fi) {
                g->_traps.insert(g->_traps.begin(), _traps.back());
                _traps.pop_back();
            }
            g->_state = SQGenerator::Suspended;
            _frames.pop_back();
            setTop(fr.base - 1);
            if (fr.foreachSlot >= 0) {
                // Resumed in place by a foreach: the value goes to the loop's slots.
                SQInteger c = fr.foreachSlot;
                SQInteger it = AT(c + 1)._type == OT_INTEGER ? AT(c + 1)._unVal.nInteger : 0;
                sqAssign(AT(c + 2), sqInt(it));
                sqAssign(AT(c + 3), value);
                sqAssign(AT(c + 1), sqInt(it + 1));
                LOAD_FRAME();
                continue;
            }
            push(value);
            _lastYielded = true;
            if (fr.entry)
                return true;
            LOAD_FRAME();
            continue;
        }
        case OP_RETURN: {
            // The value moves out of its slot without touching its count.
            SQObject value = sqNull();
            if (i.a) {
                value = TOP;
                TOP = sqNull();
            }
            SQInteger base = f->base;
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
                _frames.back().pc = foreachExit;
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
        case OP_RESUME: {
            ObjPtr g = TOP;
            if (g._type != OT_GENERATOR) {
                raiseFmt("trying to resume a '%s',only genenerator can be resumed", sqTypeNameA(g._type));
                THROW_ERR();
            }
            ObjPtr val;
            bool yielded;
            SAVE_PC();
            bool ok = resumeGeneratorNested(g._unVal.pGenerator, val, yielded, raiseerror && !trappedIn(_traps, stopFrame));
            LOAD_FRAME();
            if (!ok)
                THROW_ERR();
            sqAssign(TOP, val);
            continue;
        }
        default:
            raiseText(_SC("invalid instruction"));
            THROW_ERR();
        }
        }

    exception_handler: {
        // An error value is in _lasterror. Find the closest handler within this run.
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
            LOAD_FRAME();
            closeOuters(f->base + t.stackTop);
            setTop(f->base + t.stackTop);
            ObjPtr err = _lasterror;
            _lasterror.reset();
            push(err);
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
    f.target = func;
    f.entry = true;
    f.generator = g;
    f.pc = g->_pc;
    f.prevTop = func;
    SQInteger stop = static_cast<SQInteger>(_frames.size());
    _frames.push_back(f);
    for (auto& t : g->_traps) {
        SqTrap nt = t;
        nt.frameIndex = stop;
        _traps.push_back(nt);
    }
    g->_traps.clear();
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
