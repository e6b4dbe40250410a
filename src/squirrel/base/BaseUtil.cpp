// Helpers shared by the base functions and the default delegates (see BaseUtil.h).
#include "BaseUtil.h"

#include <cmath>
#include <cstring>

namespace QvSqBase {

void registerFunctions(HSQUIRRELVM v, const SQRegFunction* fns)
{
    // The loop ends at the entry with a null name. Each closure is given its script name so it
    // shows by name in stack infos. sq_newslot pops the key and the closure, leaving the table in
    // place for the next entry.
    for (const SQRegFunction* f = fns; f->name; ++f) {
        sq_pushstring(v, f->name, -1);
        sq_newclosure(v, f->f, 0);
        // An entry with a zero count and no mask gets no parameter check, so any arguments are
        // accepted.
        if (f->nparamscheck != 0 || f->typemask)
            sq_setparamscheck(v, f->nparamscheck, f->typemask);
        sq_setnativeclosurename(v, -1, f->name);
        sq_newslot(v, -3, SQFalse);
    }
}

void installDelegate(HSQUIRRELVM v, const SQRegFunction* fns, const SQObjectType* types, int ntypes)
{
    sq_newtable(v);
    registerFunctions(v, fns);
    SQInteger top = sq_gettop(v);
    // Each type receives its own pushed copy of the table, and the top is reset after each call.
    // Only the original copy is left afterwards, and it is popped at the end.
    for (int i = 0; i < ntypes; ++i) {
        sq_push(v, -1);
        sqSetDefaultDelegate(v, types[i]);
        sq_settop(v, top); // whether a refused type popped its copy or not
    }
    sq_poptop(v);
}

SQInteger floatToInt(SQFloat f)
{
    // The packaged machine runs on x86, where an out-of-range conversion yields INT64_MIN.
    if (!(f >= -9223372036854775808.0f && f < 9223372036854775808.0f))
        return INT64_MIN;
    return static_cast<SQInteger>(f);
}

SQInteger intArg(HSQUIRRELVM v, SQInteger idx)
{
    // Integers are read directly, and a float goes through floatToInt, so 2.9 gives 2 and -2.9
    // gives -2.
    if (sq_gettype(v, idx) == OT_FLOAT) {
        SQFloat f = 0;
        sq_getfloat(v, idx, &f);
        return floatToInt(f);
    }
    SQInteger i = 0;
    sq_getinteger(v, idx, &i);
    return i;
}

const SQChar* rawTypeName(SQObjectType t)
{
    // Both closure kinds and function prototypes are all named function. Any type not listed is
    // named unknown.
    switch (t) {
    case OT_NULL: return _SC("null");
    case OT_INTEGER: return _SC("integer");
    case OT_FLOAT: return _SC("float");
    case OT_BOOL: return _SC("bool");
    case OT_STRING: return _SC("string");
    case OT_TABLE: return _SC("table");
    case OT_ARRAY: return _SC("array");
    case OT_USERDATA: return _SC("userdata");
    case OT_CLOSURE:
    case OT_NATIVECLOSURE: return _SC("function");
    case OT_GENERATOR: return _SC("generator");
    case OT_USERPOINTER: return _SC("userpointer");
    case OT_THREAD: return _SC("thread");
    case OT_FUNCPROTO: return _SC("function");
    case OT_CLASS: return _SC("class");
    case OT_INSTANCE: return _SC("instance");
    case OT_WEAKREF: return _SC("weakref");
    case OT_OUTER: return _SC("outer");
    }
    return _SC("unknown");
}

bool sameValue(HSQUIRRELVM v, SQInteger a, SQInteger b)
{
    SQObjectType ta = sq_gettype(v, a);
    SQObjectType tb = sq_gettype(v, b);
    // Mixed integer and float compare as floats, so 3 matches 3.0. Any other type mismatch is
    // unequal, including null against any non-null value.
    if (ta != tb) {
        if ((ta == OT_INTEGER || ta == OT_FLOAT) && (tb == OT_INTEGER || tb == OT_FLOAT)) {
            SQFloat fa = 0, fb = 0;
            sq_getfloat(v, a, &fa);
            sq_getfloat(v, b, &fb);
            return fa == fb;
        }
        return false;
    }
    switch (ta) {
    case OT_NULL: return true;
    case OT_INTEGER: {
        SQInteger x = 0, y = 0;
        sq_getinteger(v, a, &x);
        sq_getinteger(v, b, &y);
        return x == y;
    }
    case OT_FLOAT: {
        SQFloat x = 0, y = 0;
        sq_getfloat(v, a, &x);
        sq_getfloat(v, b, &y);
        return x == y;
    }
    case OT_BOOL: {
        SQBool x = 0, y = 0;
        sq_getbool(v, a, &x);
        sq_getbool(v, b, &y);
        return x == y;
    }
    case OT_STRING: {
        // Strings compare by length first and then by their characters. Two empty strings are
        // equal without the pointers being read.
        SQInteger la = sq_getsize(v, a);
        if (la != sq_getsize(v, b))
            return false;
        const SQChar* sa = nullptr;
        const SQChar* sb = nullptr;
        sq_getstring(v, a, &sa);
        sq_getstring(v, b, &sb);
        return la == 0 || std::memcmp(sa, sb, static_cast<size_t>(la) * sizeof(SQChar)) == 0;
    }
    default: {
        // The remaining types compare the raw union value, that is, whether they are the same
        // object. Two distinct tables with equal contents are therefore unequal.
        HSQOBJECT oa, ob;
        sq_getstackobj(v, a, &oa);
        sq_getstackobj(v, b, &ob);
        return oa._unVal.raw == ob._unVal.raw;
    }
    }
}

bool sliceRange(HSQUIRRELVM v, SQInteger startIdx, SQInteger len, SQInteger& start, SQInteger& end)
{
    SQInteger top = sq_gettop(v);
    // Missing arguments default to 0 and len. A negative value counts once from the end: with len
    // 5, start -2 becomes 3 and end -1 becomes 4. Start equal to end is an empty range. slice(3,1)
    // fails as wrong indexes, while start -10 becomes -5 and fails as out of range.
    start = top >= startIdx ? intArg(v, startIdx) : 0;
    end = top >= startIdx + 1 ? intArg(v, startIdx + 1) : len;
    if (start < 0)
        start += len;
    if (end < 0)
        end += len;
    if (start > end) {
        sq_throwerror(v, _SC("wrong indexes"));
        return false;
    }
    if (start < 0 || end > len) {
        sq_throwerror(v, _SC("slice out of range"));
        return false;
    }
    return true;
}

void pushStackInfos(HSQUIRRELVM v, HSQUIRRELVM target, SQInteger level)
{
    SQStackInfos si;
    // A negative level, or one the target's stack does not reach, gives null instead of an error.
    if (level < 0 || SQ_FAILED(sq_stackinfos(target, level, &si))) {
        sq_pushnull(v);
        return;
    }
    // Missing names are replaced so that func and src are always strings.
    SqText func = si.funcname ? SqText(si.funcname) : SqText(_SC("unknown"));
    SqText src = si.source ? SqText(si.source) : SqText(_SC("NATIVE"));
    sq_newtable(v);
    sq_pushstring(v, _SC("func"), -1);
    sq_pushstring(v, func.c_str(), static_cast<SQInteger>(func.size()));
    sq_newslot(v, -3, SQFalse);
    sq_pushstring(v, _SC("src"), -1);
    sq_pushstring(v, src.c_str(), static_cast<SQInteger>(src.size()));
    sq_newslot(v, -3, SQFalse);
    sq_pushstring(v, _SC("line"), -1);
    sq_pushinteger(v, si.line);
    sq_newslot(v, -3, SQFalse);
    sq_pushstring(v, _SC("locals"), -1);
    sq_newtable(v);
    for (SQUnsignedInteger seq = 0;; ++seq) {
        // Locals are read by sequence number until sq_getlocal returns null. Each successful call
        // pushes the local's value onto target's stack.
        const SQChar* name = sq_getlocal(target, static_cast<SQUnsignedInteger>(level), seq);
        if (!name)
            break;
        SqText key(name);
        // When target is another thread, the value is moved onto v and popped from target so both
        // stacks stay balanced. Then the key and a copy of the value go into the locals table at
        // -4, and the original value is popped.
        if (target != v) {
            sq_move(v, target, -1);
            sq_poptop(target);
        }
        sq_pushstring(v, key.c_str(), static_cast<SQInteger>(key.size()));
        sq_push(v, -2);
        sq_newslot(v, -4, SQFalse);
        sq_poptop(v);
    }
    // The locals table is stored under locals in the result table, which is left on top of v.
    sq_newslot(v, -3, SQFalse);
}

SQInteger delegateToString(HSQUIRRELVM v)
{
    // The VM's own conversion is used, so an instance's _tostring metamethod is honoured.
    if (SQ_FAILED(sq_tostring(v, 1)))
        return SQ_ERROR;
    return 1;
}

SQInteger delegateWeakRef(HSQUIRRELVM v)
{
    // sq_weakref pushes a weak reference to this. For values that are not reference counted it
    // pushes the value itself.
    sq_weakref(v, 1);
    return 1;
}

} // namespace QvSqBase
