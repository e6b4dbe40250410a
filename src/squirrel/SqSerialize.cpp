// Closure serialization: sq_writeclosure / sq_readclosure write and read a compiled script in
// the machine's own format. It starts with a mark, a version and the character width, so that
// anything else (another machine's bytecode, the other width, a truncated or corrupted file)
// is refused cleanly; indices and jumps inside are checked before the code can run.
#include "ApiCommon.h"
#include "SqOpcodes.h"
#include "SqVerify.h"

#include <cstring>

namespace {

// The four bytes every file starts with; sq_readclosure compares them with memcmp before reading
// anything else, so data of another kind is refused before any count or code is read.
constexpr char kMark[4] = {'Q', 'V', 'S', 'Q'};
// Version 2: SET and SETENV may carry a = 1 (the value is not pushed). Version 1 files, which
// never do, read the same.
constexpr uint32_t kVersion = 2;
// A file is accepted when its version lies from kOldestVersion to kVersion inclusive: with these
// values 1 and 2 pass, while 0 or 3 are refused.
constexpr uint32_t kOldestVersion = 1;
// Upper bound on every count read back (1 << 24 = 16777216 items, or characters for a string), so
// a corrupted length cannot drive the reader into a huge allocation or loop.
constexpr SQInteger kMaxCount = 1 << 24;

// One-byte tags written before each constant; their values follow from the order here, so
// reordering them changes the file format.
enum : uint8_t { TAG_NULL, TAG_INT, TAG_FLOAT, TAG_BOOL, TAG_STRING };

// Failure is sticky: once a write comes back short, ok stays false and every later bytes call does
// nothing, so callers check ok once at the end.
struct Writer {
    SQWRITEFUNC f;
    SQUserPointer up;
    bool ok = true;
    void bytes(const void* p, SQInteger n)
    {
        // The callback must report exactly n bytes written; anything else, including a partial
        // write, marks failure. Zero-length writes never reach the callback.
        if (ok && n > 0 && f(up, const_cast<void*>(p), n) != n)
            ok = false;
    }
    template <class T>
    void put(T v) { bytes(&v, sizeof v); }
    // Only null, integer, float, bool and string constants can be stored; any other type sets ok
    // to false and the whole serialization fails. Integers are written as 64 bits and bools as a
    // single 0 or 1 byte.
    void object(const SQObject& o)
    {
        switch (o._type) {
        case OT_NULL: put<uint8_t>(TAG_NULL); break;
        case OT_INTEGER: put<uint8_t>(TAG_INT); put<int64_t>(o._unVal.nInteger); break;
        case OT_FLOAT: put<uint8_t>(TAG_FLOAT); put<float>(o._unVal.fFloat); break;
        case OT_BOOL: put<uint8_t>(TAG_BOOL); put<uint8_t>(o._unVal.nInteger ? 1 : 0); break;
        // A string is its length in characters followed by its raw characters, so its byte size
        // depends on sizeof(SQChar), which is why the header records the width.
        case OT_STRING:
            put<uint8_t>(TAG_STRING);
            put<int64_t>(sqStr(o)->_len);
            bytes(sqStrVal(o), sqStr(o)->_len * static_cast<SQInteger>(sizeof(SQChar)));
            break;
        default: ok = false; break;
        }
    }
    // The field order here must match Reader::proto exactly; nested prototypes follow the parent's
    // code, depth first.
    void proto(const SQFunctionProto* p)
    {
        object(p->_name);
        object(p->_sourcename);
        put<int64_t>(p->_nparams);
        put<int64_t>(p->_ndefaults);
        put<uint8_t>(p->_varparams);
        put<uint8_t>(p->_generator);
        put<int64_t>(p->_stacksize);
        put<int64_t>(p->_firstLine);
        put<int64_t>(static_cast<int64_t>(p->_literals.size()));
        for (auto& l : p->_literals)
            object(l);
        put<int64_t>(static_cast<int64_t>(p->_parameterNames.size()));
        for (auto& n : p->_parameterNames)
            object(n);
        put<int64_t>(static_cast<int64_t>(p->_outers.size()));
        for (auto& o : p->_outers) {
            object(o.name);
            put<uint8_t>(o.fromLocal);
            put<int64_t>(o.index);
        }
        put<int64_t>(static_cast<int64_t>(p->_locals.size()));
        for (auto& l : p->_locals) {
            object(l.name);
            put<int64_t>(l.pos);
            put<int64_t>(l.start_op);
            put<int64_t>(l.end_op);
        }
        put<int64_t>(static_cast<int64_t>(p->_lines.size()));
        for (auto& l : p->_lines) {
            put<int64_t>(l.line);
            put<int64_t>(l.op);
        }
        // Files carry the plain instructions; the reader fuses them again once they are checked.
        std::vector<SqInstr> plain;
        plain.reserve(p->_code.size());
        for (const SqInstr& i : p->_code)
            plain.push_back(sqPlainInstr(i));
        put<int64_t>(static_cast<int64_t>(plain.size()));
        // Instructions are dumped as raw SqInstr structs, so the format depends on that struct's
        // in-memory layout and byte order.
        bytes(plain.data(), static_cast<SQInteger>(plain.size() * sizeof(SqInstr)));
        put<int64_t>(static_cast<int64_t>(p->_functions.size()));
        for (auto& f : p->_functions)
            proto(f._unVal.pFunctionProto);
    }
};

// Uses the same sticky ok as Writer; depth counts how deeply prototypes are nested during the
// read.
struct Reader {
    SQREADFUNC f;
    SQUserPointer up;
    SQSharedState* ss;
    bool ok = true;
    int depth = 0;
    void bytes(void* p, SQInteger n)
    {
        if (ok && n > 0 && f(up, p, n) != n)
            ok = false;
    }
    template <class T>
    T get()
    {
        T v{};
        bytes(&v, sizeof v);
        // On failure a zero value is returned, so callers always get a defined value but must
        // still consult ok.
        return ok ? v : T{};
    }
    SQInteger count()
    {
        int64_t n = get<int64_t>();
        // A negative or oversized count fails the read, and 0 is returned so that every loop
        // driven by it ends at once.
        if (n < 0 || n > kMaxCount)
            ok = false;
        return ok ? n : 0;
    }
    ObjPtr object()
    {
        switch (get<uint8_t>()) {
        case TAG_NULL: return ObjPtr();
        case TAG_INT: return sqInt(get<int64_t>());
        case TAG_FLOAT: return sqFloat(get<float>());
        case TAG_BOOL: return sqBool(get<uint8_t>() != 0);
        case TAG_STRING: {
            SQInteger n = count();
            if (!ok)
                return ObjPtr();
            // A zero-filled buffer of n characters is read into and then interned with its
            // explicit length.
            SqString16 s(static_cast<size_t>(n), SQChar(0));
            bytes(s.data(), n * static_cast<SQInteger>(sizeof(SQChar)));
            return ok ? ss->str(s.c_str(), n) : ObjPtr();
        }
        default: ok = false; return ObjPtr();
        }
    }
    // Reads a prototype; `parentSlots`/`parentOuters` bound the free variables it may take.
    ObjPtr proto(SQInteger parentSlots, SQInteger parentOuters)
    {
        // Nesting is capped at 200 levels. After ok turns false, reads do nothing and counts
        // return 0, so the recursion winds down instead of running on.
        if (++depth > 200)
            ok = false;
        SQFunctionProto* p = new SQFunctionProto();
        ObjPtr hold = ObjPtr::of(OT_FUNCPROTO, p);
        p->_ss = ss;
        p->_name = object();
        p->_sourcename = object();
        p->_nparams = get<int64_t>();
        p->_ndefaults = get<int64_t>();
        p->_varparams = get<uint8_t>() != 0;
        p->_generator = get<uint8_t>() != 0;
        p->_stacksize = get<int64_t>();
        p->_firstLine = get<int64_t>();
        // A prototype needs at least one parameter, fewer defaults than parameters, and a stack of
        // at least nparams + 1 and at most 65536 slots; for example, nparams 3 requires a
        // stacksize of at least 4.
        if (p->_nparams < 1 || p->_nparams > 4096 || p->_ndefaults < 0 || p->_ndefaults >= p->_nparams ||
            p->_stacksize < p->_nparams + 1 || p->_stacksize > 65536)
            ok = false;
        for (SQInteger i = 0, n = count(); ok && i < n; ++i)
            p->_literals.push_back(object());
        for (SQInteger i = 0, n = count(); ok && i < n; ++i)
            p->_parameterNames.push_back(object());
        for (SQInteger i = 0, n = count(); ok && i < n; ++i) {
            SqOuterInfo o;
            o.name = object();
            o.fromLocal = get<uint8_t>() != 0;
            o.index = get<int64_t>();
            // A free variable taken from a local must index the parent's slots, otherwise the
            // parent's outers. Because the root is read with bounds 0 and 0, a top-level prototype
            // with any outer is refused.
            if (o.index < 0 || o.index >= (o.fromLocal ? parentSlots : parentOuters))
                ok = false;
            p->_outers.push_back(o);
        }
        for (SQInteger i = 0, n = count(); ok && i < n; ++i) {
            SqLocalInfo l;
            l.name = object();
            l.pos = get<int64_t>();
            l.start_op = get<int64_t>();
            l.end_op = get<int64_t>();
            // Each local's slot must lie inside this prototype's stack, and its name must be a
            // string.
            if (l.pos < 0 || l.pos >= p->_stacksize || l.name._type != OT_STRING)
                ok = false;
            p->_locals.push_back(l);
        }
        for (SQInteger i = 0, n = count(); ok && i < n; ++i) {
            SqLineInfo l;
            l.line = get<int64_t>();
            l.op = get<int64_t>();
            p->_lines.push_back(l);
        }
        // The code count is consumed even after an earlier failure, but the instructions are read
        // only while ok holds.
        SQInteger ncode = count();
        if (ok) {
            p->_code.resize(static_cast<size_t>(ncode));
            bytes(p->_code.data(), ncode * static_cast<SQInteger>(sizeof(SqInstr)));
        }
        for (SQInteger i = 0, n = count(); ok && i < n; ++i)
            p->_functions.push_back(proto(p->_stacksize, static_cast<SQInteger>(p->_outers.size())));
        // Fusing runs only on code that has passed check, since check rejects any opcode from
        // kFirstFusedOp up.
        if (ok)
            ok = check(p);
        if (ok)
            sqFuseCode(p);
        --depth;
        return ok ? hold : ObjPtr();
    }
    // Every index an instruction names must exist and every jump must land inside the code.
    static bool check(const SQFunctionProto* p)
    {
        SQInteger nlit = static_cast<SQInteger>(p->_literals.size());
        SQInteger nfun = static_cast<SQInteger>(p->_functions.size());
        SQInteger nout = static_cast<SQInteger>(p->_outers.size());
        SQInteger ncode = static_cast<SQInteger>(p->_code.size());
        // The last instruction must be RETURN, so straight-line execution cannot run past the end
        // of the code.
        if (ncode == 0 || p->_code.back().op != OP_RETURN)
            return false;
        for (SQInteger pc = 0; pc < ncode; ++pc) {
            const SqInstr& i = p->_code[static_cast<size_t>(pc)];
            if (i.op >= kFirstFusedOp)
                return false;
            switch (i.op) {
            case OP_PUSHLIT: case OP_GETENV: case OP_SETENV: case OP_GETK: case OP_GETMETHOD: case OP_GETENVMETHOD:
                if (i.arg < 0 || i.arg >= nlit)
                    return false;
                break;
            case OP_CLOSURE:
                // The default count a CLOSURE carries in b must equal the _ndefaults of the child
                // it builds.
                if (i.arg < 0 || i.arg >= nfun || i.b != p->_functions[static_cast<size_t>(i.arg)]._unVal.pFunctionProto->_ndefaults)
                    return false;
                break;
            case OP_GETLOCAL: case OP_SETLOCAL: case OP_SETLOCALPOP: case OP_INCLOCAL: case OP_CLOSE:
                if (i.arg < 0 || i.arg >= p->_stacksize)
                    return false;
                break;
            case OP_GETOUTER: case OP_SETOUTER: case OP_INCOUTER:
                if (i.arg < 0 || i.arg >= nout)
                    return false;
                break;
            case OP_FOREACH:
                // FOREACH works on four slots, local[b] through local[b+3], so b + 3 must fit in
                // the stack: with stacksize 10, b may be at most 6. It then falls through to the
                // jump-target check.
                if (i.b + 3 >= p->_stacksize)
                    return false;
                [[fallthrough]];
            case OP_JMP: case OP_JZ: case OP_JNZ: case OP_JZKEEP: case OP_JNZKEEP: case OP_PUSHTRAP: {
                // Targets are relative to the next instruction: at pc 5, arg -6 lands on 0 and
                // passes, while arg -7 gives -1 and is refused.
                SQInteger target = pc + 1 + i.arg;
                if (target < 0 || target >= ncode)
                    return false;
                break;
            }
            case OP_ARITH:
                if (i.a > AR_USHR)
                    return false;
                break;
            case OP_CMP:
                if (i.a > 4)
                    return false;
                break;
            case OP_POP: case OP_DUP: case OP_CALL: case OP_TAILCALL:
                // These counts may equal the stack size but not exceed it.
                if (i.arg < 0 || i.arg > p->_stacksize)
                    return false;
                break;
            default: break;
            }
        }
        return sqCheckStackUse(p);
    }
};

} // namespace

extern "C" {

// Serializes the closure on top of the stack, at index -1, without popping it.
SQRESULT sq_writeclosure(HSQUIRRELVM v, SQWRITEFUNC writef, SQUserPointer up)
{
    SQObject& o = sqApiAt(v, -1);
    if (o._type != OT_CLOSURE)
        return sq_throwerror(v, _SC("the object is not a closure"));
    SQClosure* c = o._unVal.pClosure;
    // Captured outer values are not part of the format, so a closure that holds any is refused.
    if (!c->_outers.empty())
        return sq_throwerror(v, _SC("a closure with free variables cannot be serialized"));
    Writer w{writef, up};
    w.bytes(kMark, 4);
    w.put<uint32_t>(kVersion);
    w.put<uint8_t>(static_cast<uint8_t>(sizeof(SQChar)));
    w.proto(c->_proto);
    if (!w.ok)
        return sq_throwerror(v, _SC("cannot serialize the closure"));
    return SQ_OK;
}

SQRESULT sq_readclosure(HSQUIRRELVM v, SQREADFUNC readf, SQUserPointer up)
{
    Reader r{readf, up, v->ss()};
    char mark[4] = {};
    r.bytes(mark, 4);
    if (!r.ok || std::memcmp(mark, kMark, 4) != 0)
        return sq_throwerror(v, _SC("the data is not a compiled script of this machine"));
    uint32_t version = r.get<uint32_t>();
    uint8_t width = r.get<uint8_t>();
    if (!r.ok || version < kOldestVersion || version > kVersion)
        return sq_throwerror(v, _SC("the compiled script is of an unsupported version"));
    if (width != sizeof(SQChar))
        return sq_throwerror(v, _SC("the compiled script was made for another character width"));
    // The whole prototype tree is read and checked before anything is pushed; on any error the
    // stack is left unchanged.
    ObjPtr proto = r.proto(0, 0);
    if (!r.ok || proto._type != OT_FUNCPROTO)
        return sq_throwerror(v, _SC("the compiled script is damaged"));
    // The new closure is bound to a weak reference to the VM's root table and pushed as the
    // result.
    SQWeakRef* root = v->_roottable._unVal.pRefCounted->getWeakRef(OT_TABLE);
    v->push(sqMake(OT_CLOSURE, SQClosure::create(v->ss(), proto._unVal.pFunctionProto, root)));
    return SQ_OK;
}

} // extern "C"
