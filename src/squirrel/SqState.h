// What the threads of one machine share (interned strings, registry, constant table, default
// delegates, the collector's object chain) and the thread itself: its value stack, its call
// frames and the interpreter entry points.
#pragma once

#include "SqObject.h"

#include <cstdlib>
#include <type_traits>
#include <unordered_map>

struct SQSharedState {
    // Interned strings: one copy of each text, found by its cached hash.
    std::vector<SQString*> _strings;
    SQInteger _nstrings = 0;

    SQCollectable* _gcChain = nullptr;
    ObjPtr _registry;
    ObjPtr _consts;
    ObjPtr _metaNames[MT_LAST];
    SQTable* _metaIndex = nullptr; // name -> metamethod number
    ObjPtr _delegates[20];         // by raw type bit index
    ObjPtr _constructorName;
    ObjPtr _refsTable;             // object -> count of sq_addref holds (as table keys)
    std::vector<SqString16> _scratch;
    SQChar* _scratchpad = nullptr;
    SQInteger _scratchsize = 0;
    SQPRINTFUNCTION _printfunc = nullptr;
    SQPRINTFUNCTION _errorfunc = nullptr;
    SQCOMPILERERROR _compilererrorhandler = nullptr;
    SQUserPointer _foreignptr = nullptr;
    SQRELEASEHOOK _releasehook = nullptr;
    bool _debuginfo = false;
    bool _notifyallexceptions = false;
    SQVM* _rootvm = nullptr;
    SQInteger _vmcount = 0;

    SQSharedState();
    ~SQSharedState();
    SQString* intern(const SQChar* s, SQInteger len) { return intern(s, len, nullptr, 0); }
    // The string spelled by `a` then `b`, built in place without a temporary copy.
    SQString* intern(const SQChar* a, SQInteger alen, const SQChar* b, SQInteger blen);
    void unintern(SQString* s);
    ObjPtr str(const SQChar* s, SQInteger len);
    ObjPtr strz(const SQChar* s) { return str(s, -1); }
    ObjPtr str(const char* ascii);
    SQChar* scratch(SQInteger size);
    void init();
    SQInteger collectGarbage(SQVM* v, SQArray* resurrected);
};

struct SqCallFrame {
    SQObject closure;       // closure or native closure (the stack slot below base keeps it alive)
    // A script frame's next instruction, kept as a pointer into its function's code (which
    // never moves): a return resumes the caller without going through closure and function.
    const SqInstr* ip = nullptr;
    SQInteger base = 0;     // stack index of `this` (the function's slot, where the result goes, is below)
    SQGenerator* generator = nullptr;
    // A generator that a foreach resumes in place: the loop's container slot (absolute), where
    // a yield puts the value, and the loop's exit, where the caller goes on when the generator
    // ends. -1 for every other frame. (Stack indexes and code offsets fit 32 bits.)
    int32_t foreachSlot = -1;
    int32_t foreachExit = 0;
    bool entry = false;     // first frame of an interpreter run: returning leaves the loop

    // The next instruction as an offset into the function's code (0 for a native's frame).
    SQInteger pc() const
    {
        return closure._type == OT_CLOSURE && ip ? ip - closure._unVal.pClosure->_proto->_code.data() : 0;
    }
};

// The call frames of one thread: a plain growable array (frames are trivially copyable), so a
// push in the interpreter loop stays a few inline stores. Pointers into it move when it grows.
class SqFrameStack {
public:
    SqFrameStack() = default;
    SqFrameStack(const SqFrameStack&) = delete;
    SqFrameStack& operator=(const SqFrameStack&) = delete;
    ~SqFrameStack() { std::free(_data); }
    size_t size() const { return _size; }
    bool empty() const { return _size == 0; }
    SqCallFrame& back() { return _data[_size - 1]; }
    const SqCallFrame& back() const { return _data[_size - 1]; }
    SqCallFrame& operator[](size_t i) { return _data[i]; }
    const SqCallFrame& operator[](size_t i) const { return _data[i]; }
    SqCallFrame* begin() { return _data; }
    SqCallFrame* end() { return _data + _size; }
    const SqCallFrame* begin() const { return _data; }
    const SqCallFrame* end() const { return _data + _size; }
    void pop_back() { --_size; }
    void clear() { _size = 0; }
    __attribute__((always_inline)) SqCallFrame& emplace_back()
    {
        if (__builtin_expect(_size == _cap, 0))
            grow();
        return *new (&_data[_size++]) SqCallFrame();
    }
    // A plain script frame (not an entry, generator or foreach frame) with every field set;
    // `start` is its function's code (null for a native's frame).
    __attribute__((always_inline)) SqCallFrame& pushScript(const SQObject& closure, SQInteger base, const SqInstr* start)
    {
        if (__builtin_expect(_size == _cap, 0))
            grow();
        SqCallFrame& f = _data[_size++];
        f.closure = closure;
        f.ip = start;
        f.base = base;
        f.generator = nullptr;
        f.foreachSlot = -1; // foreachExit is read only with a foreach slot
        f.entry = false;
        return f;
    }
    __attribute__((always_inline)) void push_back(const SqCallFrame& f)
    {
        if (__builtin_expect(_size == _cap, 0))
            grow();
        _data[_size++] = f;
    }

private:
    void grow()
    {
        size_t cap = _cap < 16 ? 16 : _cap * 2;
        void* p = std::realloc(_data, cap * sizeof(SqCallFrame));
        if (!p)
            std::abort(); // as the standard containers do when memory runs out
        _data = static_cast<SqCallFrame*>(p);
        _cap = cap;
    }
    SqCallFrame* _data = nullptr;
    size_t _size = 0;
    size_t _cap = 0;
};
static_assert(std::is_trivially_copyable_v<SqCallFrame> && std::is_trivially_destructible_v<SqCallFrame>);

struct SQVM : SQCollectable {
    SqVec<SQObject> _stack; // each slot owns its reference
    SQInteger _top = 0;
    SQInteger _stackbase = 0;     // base of the running native call (its index 1 is here)
    SqFrameStack _frames;
    std::vector<SqTrap> _traps;
    ObjPtr _roottable;
    ObjPtr _errorhandler;
    ObjPtr _lasterror;
    ObjPtr _debughook;
    SQDEBUGHOOK _nativedebughook = nullptr;
    SQUserPointer _foreignptr = nullptr;
    SQRELEASEHOOK _releasehook = nullptr;
    SQOuter* _openOuters = nullptr;
    SQInteger _state = SQ_VMSTATE_IDLE;
    SQInteger _nativeDepth = 0;   // C-stack re-entries into the interpreter
    SQInteger _nestedCalls = 0;
    SQInteger _suspendTarget = -1;  // slot that receives the value of the suspending call
    SQInteger _suspendStop = 0;     // frame count below the suspended run
    ObjPtr _suspendValue;           // value passed to suspend()
    bool _lastYielded = false;
    bool _inDebugHook = false;
    bool _hooked = false;          // a debug hook is set: the loop reports lines
    SQInteger _lastHookLine = -1;
    bool _errorReported = false;    // the error unwinding now has been shown to the handler
    SQInteger _depthRoom = 0;       // frames and re-entries the error handler may use past the limits

    explicit SQVM(SQSharedState* ss);
    ~SQVM() override;
    SQObjectType objType() const override { return OT_THREAD; }
    void mark(SqMarker& m) override;
    void finalize() override;

    // Stack primitives for the C API and natives.
    void ensureStack(SQInteger n)
    {
        if (_top + n > static_cast<SQInteger>(_stack.size()))
            growStack(_top + n);
    }
    void growStack(SQInteger need);
    // Every slot above the top is null, so a push needs no release.
    void push(const SQObject& o)
    {
        ensureStack(1);
        SQObject& d = _stack[static_cast<size_t>(_top++)];
        d = o;
        sqAddRefObj(d);
    }
    void pushNull()
    {
        ensureStack(1);
        ++_top;
    }
    void pop(SQInteger n = 1)
    {
        if (n > _top)
            n = _top;
        for (; n > 0; --n)
            sqClearSlot(_stack[static_cast<size_t>(--_top)]);
    }
    void setTop(SQInteger t)
    {
        if (t > _top) {
            ensureStack(t - _top);
            while (_top < t)
                sqClearSlot(_stack[_top++]);
        } else
            pop(_top - t);
    }
    SQObject& top() { return _stack[_top - 1]; }
    // API index (1-based from the running native's base, negative from the top) to absolute.
    SQInteger absIndex(SQInteger idx) const { return idx >= 0 ? _stackbase + idx - 1 : _top + idx; }
    SQObject& at(SQInteger idx) { return _stack[absIndex(idx)]; }
    bool validIndex(SQInteger idx) const
    {
        SQInteger a = absIndex(idx);
        return a >= _stackbase && a < _top;
    }

    SQSharedState* ss() const { return _ss; }

    // Calls the value at `func` with `nargs` arguments (this included) that sit above it. On
    // success the result replaces the function slot and the arguments are popped.
    bool call(SQInteger func, SQInteger nargs, bool raiseerror);
    // Calls `closure` with explicit arguments; the result lands in `result`.
    bool callValue(const SQObject& closure, const SQObject* args, SQInteger nargs, ObjPtr& result,
                   bool raiseerror);
    bool wakeup(bool resumedret, const SQObject& value, bool retval, bool raiseerror, bool throwerror);

    // Raising errors: the error value is stored in _lasterror and false returned.
    bool raise(const SQObject& error);
    bool raiseText(const SQChar* text);
    bool raiseFmt(const char* fmt, ...);
    void callErrorHandler(const SQObject& error);

    // The operations the interpreter and the API share (with delegates and metamethods).
    bool get(const SQObject& self, const SQObject& key, ObjPtr& out, bool raw, bool raiseMissing);
    bool getSlot(const SQObject& self, const SQObject& key, ObjPtr& out, bool raw, bool raiseMissing);
    bool set(const SQObject& self, const SQObject& key, const SQObject& val, bool raw);
    bool newSlot(const SQObject& self, const SQObject& key, const SQObject& val, bool bstatic, bool raw);
    bool deleteSlot(const SQObject& self, const SQObject& key, ObjPtr& out, bool raw);
    bool arith(int op, const SQObject& a, const SQObject& b, ObjPtr& out);
    struct ConcatPiece;
    bool concatPiece(const SQObject& o, ConcatPiece& p);
    bool compare(const SQObject& a, const SQObject& b, SQInteger& res);
    bool toString(const SQObject& o, ObjPtr& out);
    bool clone(const SQObject& o, ObjPtr& out);
    bool typeOf(const SQObject& o, ObjPtr& out);
    bool callMeta(const SQObject& self, SqMetaMethod mm, const SQObject* args, SQInteger nargs, ObjPtr& out, bool& found);
    bool getMetaMethod(const SQObject& self, SqMetaMethod mm, SQObject& closure);
    SQTable* defaultDelegate(SQObjectType t);

    bool execute(SQInteger stopFrame, bool raiseerror, bool throwFirst = false);
    bool resumeGeneratorNested(SQGenerator* g, ObjPtr& out, bool& yielded, bool raiseerror = false);
    bool startScriptCall(SQClosure* c, SQInteger func, SQInteger nargs, SQInteger target, bool entry);
    bool callNative(SQNativeClosure* c, SQInteger func, SQInteger nargs, SQInteger target, bool& suspended);
    bool handleError(SQInteger stopFrame);
    void closeOuters(SQInteger fromIdx);
    SQOuter* findOuter(SQInteger idx);
    void popFrame();
    bool inGeneratorInPlace() const;
    void callDebugHook(SQInteger type, SQInteger forceLine = -1);
    bool directEntry(const SQClosure* c, SQInteger func, SQInteger nargs) const;
};

// Limits that keep hostile scripts from exhausting the C stack or the machine.
constexpr SQInteger kMaxCallDepth = 20000;   // script frames per thread
constexpr SQInteger kMaxNativeDepth = 90;    // native -> script re-entries per thread
constexpr SQInteger kMaxStackSlots = 1 << 24;

// Whether a call of c with nargs arguments, the function at stack index func, can have its
// frame set up in place: exact arguments, no generator, no bound environment, within the
// depth and stack limits. Anything else goes through startScriptCall.
inline bool SQVM::directEntry(const SQClosure* c, SQInteger func, SQInteger nargs) const
{
    const SQFunctionProto* p = c->_proto;
    return nargs == p->_directArgs && !c->_env &&
           static_cast<SQInteger>(_frames.size()) < kMaxCallDepth && func + 1 + p->_stacksize <= kMaxStackSlots;
}

#define SQ_SUSPEND_FLAG -666

void sqFormatFloat(SQFloat f, char* buf, size_t n);
ObjPtr sqPrintToString(SQSharedState* ss, const SQObject& o);
