// The C API: the stack, creating and reading values, and manipulating tables, arrays,
// classes and instances from C, including raw handles held with sq_addref.
#include "ApiCommon.h"

#include <algorithm>
#include <cstring>

namespace {
// Class or instance type tags match along the base-class chain.
bool classHasTag(const SQClass* c, SQUserPointer tag)
{
    // Walks from the given class up through each _base until the chain ends, so a tag set on any
    // ancestor matches. For example, an instance of a derived class passes a check for its base
    // class's tag. A null class yields false.
    for (; c; c = c->_base)
        if (c->_typetag == tag)
            return true;
    return false;
}
} // namespace

extern "C" {

// ---- stack ----------------------------------------------------------------------------------

void sq_push(HSQUIRRELVM v, SQInteger idx)
{
    SQObject o = sqApiAt(v, idx); // held by its stack slot while the stack grows
    v->push(o);
}

void sq_pop(HSQUIRRELVM v, SQInteger nelemstopop)
{
    // The count is clamped to the number of values above _stackbase. Asking to pop 5 from a frame
    // holding 3 pops 3, so the pop cannot reach into the caller's part of the stack.
    SQInteger n = std::min(nelemstopop, v->_top - v->_stackbase);
    v->pop(n);
}

void sq_poptop(HSQUIRRELVM v) { sq_pop(v, 1); }

void sq_remove(HSQUIRRELVM v, SQInteger idx)
{
    // An index outside the frame is a silent no-op: nothing is removed and no error is raised.
    if (!v->validIndex(idx))
        return;
    SQInteger a = v->absIndex(idx);
    // hold copies the removed value before its slot is cleared, so the object stays referenced
    // while the slots above are shifted down.
    ObjPtr hold = v->_stack[static_cast<size_t>(a)];
    sqClearSlot(v->_stack[static_cast<size_t>(a)]);
    // Each slot above the removed one moves down by one. With _top 5 and a 2, slots 3 and 4 move
    // to 2 and 3. Slot 4 is then nulled so it keeps no stale reference, and _top drops to 4.
    for (SQInteger i = a; i < v->_top - 1; ++i) {
        v->_stack[static_cast<size_t>(i)] = v->_stack[static_cast<size_t>(i + 1)];
    }
    v->_stack[static_cast<size_t>(v->_top - 1)] = sqNull();
    --v->_top;
}

// The count is relative to the current frame, so a fresh native call sees only its own arguments.
SQInteger sq_gettop(HSQUIRRELVM v) { return v->_top - v->_stackbase; }

void sq_settop(HSQUIRRELVM v, SQInteger newtop)
{
    // A negative top is treated as 0, which empties the frame. setTop receives an absolute
    // position, because newtop is relative to _stackbase.
    if (newtop < 0)
        newtop = 0;
    v->setTop(v->_stackbase + newtop);
}

SQRESULT sq_reservestack(HSQUIRRELVM v, SQInteger nsize)
{
    // Rejects a negative size, and any request that would take _top past kMaxStackSlots, by
    // raising an error instead of growing the stack.
    if (nsize < 0 || v->_top + nsize > kMaxStackSlots)
        return sq_throwerror(v, _SC("stack overflow"));
    v->ensureStack(nsize);
    return SQ_OK;
}

SQInteger sq_cmp(HSQUIRRELVM v)
{
    SQInteger res = 0;
    ObjPtr a = sqApiAt(v, -2), b = sqApiAt(v, -1);
    // Compares the value at -2 with the value at -1 and leaves both on the stack. A failed
    // comparison also returns 0, so the result alone cannot tell "equal" apart from "not
    // comparable".
    if (!v->compare(a, b, res))
        return 0;
    return res;
}

void sq_move(HSQUIRRELVM dest, HSQUIRRELVM src, SQInteger idx)
{
    // Reads from the src stack and pushes onto dest. The source stack is left unchanged.
    ObjPtr o = sqApiAt(src, idx);
    dest->push(o);
}

// ---- creation -------------------------------------------------------------------------------

SQUserPointer sq_newuserdata(HSQUIRRELVM v, SQUnsignedInteger size)
{
    // The new userdata is pushed before its payload pointer is returned. The caller fills the
    // payload in place while the stack slot keeps the object alive.
    SQUserData* u = SQUserData::create(v->ss(), static_cast<SQInteger>(size));
    v->push(sqMake(OT_USERDATA, u));
    return u->data();
}

void sq_newtable(HSQUIRRELVM v) { v->push(sqMake(OT_TABLE, SQTable::create(v->ss(), 0))); }

void sq_newtableex(HSQUIRRELVM v, SQInteger initialcapacity)
{
    // A capacity outside 0 to 16777216 (1 << 24) falls back to 0 instead of failing.
    if (initialcapacity < 0 || initialcapacity > (1 << 24))
        initialcapacity = 0;
    v->push(sqMake(OT_TABLE, SQTable::create(v->ss(), initialcapacity)));
}

void sq_newarray(HSQUIRRELVM v, SQInteger size)
{
    // A negative size yields an empty array rather than an error.
    if (size < 0)
        size = 0;
    v->push(sqMake(OT_ARRAY, SQArray::create(v->ss(), size)));
}

void sq_newclosure(HSQUIRRELVM v, SQFUNCTION func, SQUnsignedInteger nfreevars)
{
    SQInteger n = static_cast<SQInteger>(nfreevars);
    // The free-variable count is clamped to the values present in the frame. Asking for 3 with
    // only 2 on the stack captures 2.
    if (n > v->_top - v->_stackbase)
        n = v->_top - v->_stackbase;
    SQNativeClosure* nc = SQNativeClosure::create(v->ss(), func, n);
    // Copies the top n stack values in stack order, so outer 0 is the deepest of them and outer
    // n-1 is the value at -1.
    for (SQInteger i = 0; i < n; ++i)
        nc->_outers[static_cast<size_t>(i)] = v->_stack[static_cast<size_t>(v->_top - n + i)];
    // The captured values are popped and replaced by the new closure, which leaves one value where
    // there were n.
    v->pop(n);
    v->push(sqMake(OT_NATIVECLOSURE, nc));
}

SQRESULT sq_setparamscheck(HSQUIRRELVM v, SQInteger nparamscheck, const SQChar* typemask)
{
    // Works on the native closure at -1 and changes it in place.
    SQObject& o = sqApiAt(v, -1);
    if (o._type != OT_NATIVECLOSURE)
        return sq_throwerror(v, _SC("native closure expected"));
    SQNativeClosure* nc = o._unVal.pNativeClosure;
    nc->_nparamscheck = nparamscheck;
    // Each call rebuilds the type checks from scratch. A null typemask leaves no per-parameter
    // type checks and keeps only the count.
    nc->_typecheck.clear();
    if (typemask) {
        SQInteger mask = 0;
        // Each letter ORs a type bit into the current mask. A mask is closed and stored when the
        // next character is not '|', so '|' joins alternatives. For example, "s|n" gives one entry
        // of STRING|FLOAT|INTEGER, while "tn" gives two entries.
        for (const SQChar* p = typemask;; ++p) {
            SQChar c = *p;
            switch (c) {
            case 'o': mask |= _RT_NULL; break;
            case 'i': mask |= _RT_INTEGER; break;
            case 'f': mask |= _RT_FLOAT; break;
            case 'n': mask |= _RT_FLOAT | _RT_INTEGER; break;
            case 's': mask |= _RT_STRING; break;
            case 't': mask |= _RT_TABLE; break;
            case 'a': mask |= _RT_ARRAY; break;
            case 'u': mask |= _RT_USERDATA; break;
            case 'c': mask |= _RT_CLOSURE | _RT_NATIVECLOSURE; break;
            case 'b': mask |= _RT_BOOL; break;
            case 'g': mask |= _RT_GENERATOR; break;
            case 'p': mask |= _RT_USERPOINTER; break;
            case 'v': mask |= _RT_THREAD; break;
            case 'x': mask |= _RT_INSTANCE; break;
            case 'y': mask |= _RT_CLASS; break;
            case 'r': mask |= _RT_WEAKREF; break;
            // '.' stores -1, a mask with every bit set that accepts any type. It skips the '|'
            // look-ahead, so it always stands as its own entry.
            case '.': mask = -1; nc->_typecheck.push_back(mask); mask = 0; continue;
            case '|': continue;
            case ' ': continue;
            // At the terminator, a mask still open after a trailing '|' is stored. For example,
            // "s|" stores STRING here.
            case 0:
                if (mask)
                    nc->_typecheck.push_back(mask);
                break;
            // Any other character raises an error. Entries stored before that point, and the
            // _nparamscheck already written, stay on the closure.
            default: return sq_throwerror(v, _SC("invalid typemask"));
            }
            if (c == 0)
                break;
            if (p[1] != '|') {
                nc->_typecheck.push_back(mask);
                mask = 0;
            }
        }
        // With SQ_MATCHTYPEMASKSTRING, the parameter count becomes the number of mask entries. For
        // example, "tsn" sets it to 3.
        if (nparamscheck == SQ_MATCHTYPEMASKSTRING)
            nc->_nparamscheck = static_cast<SQInteger>(nc->_typecheck.size());
    }
    return SQ_OK;
}

SQRESULT sq_bindenv(HSQUIRRELVM v, SQInteger idx)
{
    ObjPtr o = sqApiAt(v, idx);
    ObjPtr env = sqApiAt(v, -1);
    // The target at idx must be a script or native closure, and the environment at -1 must be a
    // reference-counted non-string object, since a weak reference is taken to it.
    if (o._type != OT_CLOSURE && o._type != OT_NATIVECLOSURE)
        return sq_throwerror(v, _SC("the target is not a closure"));
    if (!(env._type & SQOBJECT_REF_COUNTED) || env._type == OT_STRING)
        return sq_throwerror(v, _SC("invalid environment"));
    SQWeakRef* w = env._unVal.pRefCounted->getWeakRef(env._type);
    ObjPtr result;
    if (o._type == OT_CLOSURE) {
        // The closure is cloned, so the original keeps its own environment and only the pushed
        // copy is bound.
        SQClosure* c = o._unVal.pClosure->clone();
        result = ObjPtr::of(OT_CLOSURE, c);
        // The clone carries the original's environment reference. That reference is dropped,
        // releasing it when the count reaches zero, before the new weak reference is stored and
        // counted.
        if (c->_env && --c->_env->_uiRef == 0)
            sqReleaseZero(c->_env);
        c->_env = w;
        ++w->_uiRef;
    } else {
        // The native closure path mirrors the script closure path: clone, drop the inherited
        // environment, then store and count the new weak reference.
        SQNativeClosure* c = o._unVal.pNativeClosure->clone();
        result = ObjPtr::of(OT_NATIVECLOSURE, c);
        if (c->_env && --c->_env->_uiRef == 0)
            sqReleaseZero(c->_env);
        c->_env = w;
        ++w->_uiRef;
    }
    // Pops the environment and pushes the bound clone. The closure at idx stays where it was.
    v->pop(1);
    v->push(result);
    return SQ_OK;
}

SQRESULT sq_setclosureroot(HSQUIRRELVM v, SQInteger idx)
{
    ObjPtr o = sqApiAt(v, idx);
    ObjPtr root = sqApiAt(v, -1);
    if (o._type != OT_CLOSURE || root._type != OT_TABLE)
        return sq_throwerror(v, _SC("invalid type"));
    // Unlike sq_bindenv, the root is changed on the closure itself, not on a clone.
    SQClosure* c = o._unVal.pClosure;
    SQWeakRef* w = root._unVal.pRefCounted->getWeakRef(OT_TABLE);
    // The new root is counted before the old one is released. Setting the same root twice
    // therefore cannot free it between the two steps.
    ++w->_uiRef;
    if (c->_root && --c->_root->_uiRef == 0)
        sqReleaseZero(c->_root);
    c->_root = w;
    // Only the root table is popped. The closure stays on the stack.
    v->pop(1);
    return SQ_OK;
}

SQRESULT sq_getclosureroot(HSQUIRRELVM v, SQInteger idx)
{
    ObjPtr o = sqApiAt(v, idx);
    if (o._type != OT_CLOSURE)
        return sq_throwerror(v, _SC("closure expected"));
    // Pushes the value that the closure's root weak reference leads to, through sqWeakValue.
    v->push(sqWeakValue(o._unVal.pClosure->_root));
    return SQ_OK;
}

void sq_pushstring(HSQUIRRELVM v, const SQChar* s, SQInteger len)
{
    // A null pointer pushes null instead of a string. len is passed unchanged to the shared string
    // table.
    if (!s) {
        v->pushNull();
        return;
    }
    v->push(v->ss()->str(s, len));
}

// Native functions push their plain results here on every call: with room on the stack (the
// usual case) the value is stored with no call and no reference to count; a stack that must
// grow takes the general push.
[[gnu::noinline]] static void pushGrowing(HSQUIRRELVM v, SQObject o) { v->push(o); }
static inline void pushPlain(HSQUIRRELVM v, SQObject o)
{
    // A slot exists at _top, so the value is written in place and _top advanced. With a stack size
    // of 64 and _top 63, this writes slot 63 and sets _top to 64; the next push goes through
    // pushGrowing.
    if (v->_top < static_cast<SQInteger>(v->_stack.size())) {
        v->_stack[static_cast<size_t>(v->_top++)] = o;
        return;
    }
    pushGrowing(v, o);
}

// Float, integer and bool values carry no reference count, which is why they can use the in-place
// store.
void sq_pushfloat(HSQUIRRELVM v, SQFloat f) { pushPlain(v, sqFloat(f)); }
void sq_pushinteger(HSQUIRRELVM v, SQInteger n) { pushPlain(v, sqInt(n)); }
void sq_pushbool(HSQUIRRELVM v, SQBool b) { pushPlain(v, sqBool(b != 0)); }
// A user pointer is built field by field and goes through the general push.
void sq_pushuserpointer(HSQUIRRELVM v, SQUserPointer p)
{
    SQObject o;
    o._type = OT_USERPOINTER;
    o._unVal.pUserPointer = p;
    v->push(o);
}
void sq_pushnull(HSQUIRRELVM v) { v->pushNull(); }
void sq_pushthread(HSQUIRRELVM v, HSQUIRRELVM thread) { v->push(sqMake(OT_THREAD, thread)); }

SQObjectType sq_gettype(HSQUIRRELVM v, SQInteger idx) { return sqApiAt(v, idx)._type; }

SQRESULT sq_typeof(HSQUIRRELVM v, SQInteger idx)
{
    // Pushes the type name only when typeOf succeeds. On failure nothing is pushed and SQ_ERROR is
    // returned.
    ObjPtr o = sqApiAt(v, idx), out;
    if (!v->typeOf(o, out))
        return SQ_ERROR;
    v->push(out);
    return SQ_OK;
}

SQInteger sq_getsize(HSQUIRRELVM v, SQInteger idx)
{
    SQObject& o = sqApiAt(v, idx);
    // Tables report their count of used slots. Arrays report their element count. Userdata,
    // instances and classes report their user-data byte size.
    switch (o._type) {
    case OT_STRING: return o._unVal.pString->_len;
    case OT_TABLE: return o._unVal.pTable->countUsed();
    case OT_ARRAY: return o._unVal.pArray->size();
    case OT_USERDATA: return o._unVal.pUserData->_size;
    case OT_INSTANCE: return static_cast<SQInteger>(o._unVal.pInstance->_udsize);
    case OT_CLASS: return o._unVal.pClass->_udsize;
    // For unsupported types, the result of sq_throwerror is returned in place of a size, so
    // callers must not treat it as a length.
    default: return sq_throwerror(v, _SC("type not supported"));
    }
}

// Hashes the value with the same sqHashKey function used on keys.
SQHash sq_gethash(HSQUIRRELVM v, SQInteger idx) { return sqHashKey(sqApiAt(v, idx)); }

SQRESULT sq_getbase(HSQUIRRELVM v, SQInteger idx)
{
    SQObject& o = sqApiAt(v, idx);
    if (o._type != OT_CLASS)
        return sq_throwerror(v, _SC("class expected"));
    SQClass* b = o._unVal.pClass->_base;
    // A class with no base pushes null, so a successful call always pushes exactly one value.
    if (b)
        v->push(sqMake(OT_CLASS, b));
    else
        v->pushNull();
    return SQ_OK;
}

SQBool sq_instanceof(HSQUIRRELVM v)
{
    // Reads the instance at -2 and the class at -1 and leaves both on the stack. Wrong types give
    // false without raising an error.
    SQObject& inst = sqApiAt(v, -2);
    SQObject& cls = sqApiAt(v, -1);
    if (inst._type != OT_INSTANCE || cls._type != OT_CLASS)
        return SQFalse;
    return inst._unVal.pInstance->instanceOf(cls._unVal.pClass) ? SQTrue : SQFalse;
}

SQRESULT sq_tostring(HSQUIRRELVM v, SQInteger idx)
{
    // Pushes the string form only when toString succeeds.
    ObjPtr o = sqApiAt(v, idx), out;
    if (!v->toString(o, out))
        return SQ_ERROR;
    v->push(out);
    return SQ_OK;
}

// Follows the language's truth rules through sqIsFalse and never fails. The stack is unchanged.
void sq_tobool(HSQUIRRELVM v, SQInteger idx, SQBool* b) { *b = sqIsFalse(sqApiAt(v, idx)) ? SQFalse : SQTrue; }

SQRESULT sq_getstring(HSQUIRRELVM v, SQInteger idx, const SQChar** c)
{
    SQObject& o = sqApiAt(v, idx);
    // A non-string returns SQ_ERROR without raising, unlike the thread and userpointer getters
    // below. On success, *c points into the string object on the stack.
    if (o._type != OT_STRING)
        return SQ_ERROR;
    *c = sqStrVal(o);
    return SQ_OK;
}

SQRESULT sq_getinteger(HSQUIRRELVM v, SQInteger idx, SQInteger* i)
{
    SQObject& o = sqApiAt(v, idx);
    // Floats are converted with sqFloatToInt, and bools become 0 or 1. Other types return SQ_ERROR
    // without raising and leave *i unchanged.
    switch (o._type) {
    case OT_INTEGER: *i = o._unVal.nInteger; return SQ_OK;
    case OT_FLOAT: *i = sqFloatToInt(o._unVal.fFloat); return SQ_OK;
    case OT_BOOL: *i = o._unVal.nInteger ? 1 : 0; return SQ_OK;
    default: return SQ_ERROR;
    }
}

SQRESULT sq_getfloat(HSQUIRRELVM v, SQInteger idx, SQFloat* f)
{
    SQObject& o = sqApiAt(v, idx);
    // Integers widen to float. Unlike sq_getinteger, a bool is rejected.
    switch (o._type) {
    case OT_INTEGER: *f = static_cast<SQFloat>(o._unVal.nInteger); return SQ_OK;
    case OT_FLOAT: *f = o._unVal.fFloat; return SQ_OK;
    default: return SQ_ERROR;
    }
}

SQRESULT sq_getbool(HSQUIRRELVM v, SQInteger idx, SQBool* b)
{
    SQObject& o = sqApiAt(v, idx);
    if (o._type != OT_BOOL)
        return SQ_ERROR;
    *b = o._unVal.nInteger ? SQTrue : SQFalse;
    return SQ_OK;
}

SQRESULT sq_getthread(HSQUIRRELVM v, SQInteger idx, HSQUIRRELVM* thread)
{
    SQObject& o = sqApiAt(v, idx);
    if (o._type != OT_THREAD)
        return sq_throwerror(v, _SC("thread expected"));
    *thread = o._unVal.pThread;
    return SQ_OK;
}

SQRESULT sq_getuserpointer(HSQUIRRELVM v, SQInteger idx, SQUserPointer* p)
{
    SQObject& o = sqApiAt(v, idx);
    if (o._type != OT_USERPOINTER)
        return sq_throwerror(v, _SC("userpointer expected"));
    *p = o._unVal.pUserPointer;
    return SQ_OK;
}

SQRESULT sq_getuserdata(HSQUIRRELVM v, SQInteger idx, SQUserPointer* p, SQUserPointer* typetag)
{
    SQObject& o = sqApiAt(v, idx);
    if (o._type != OT_USERDATA)
        return sq_throwerror(v, _SC("userdata expected"));
    *p = o._unVal.pUserData->data();
    // The type tag is optional. Pass null when only the payload pointer is wanted.
    if (typetag)
        *typetag = o._unVal.pUserData->_typetag;
    return SQ_OK;
}

SQRESULT sq_settypetag(HSQUIRRELVM v, SQInteger idx, SQUserPointer typetag)
{
    SQObject& o = sqApiAt(v, idx);
    // Only userdata and classes store a tag. Instances report their class's tag through
    // sq_getobjtypetag.
    switch (o._type) {
    case OT_USERDATA: o._unVal.pUserData->_typetag = typetag; return SQ_OK;
    case OT_CLASS: o._unVal.pClass->_typetag = typetag; return SQ_OK;
    default: return sq_throwerror(v, _SC("invalid object type"));
    }
}

SQRESULT sq_getobjtypetag(const HSQOBJECT* o, SQUserPointer* typetag)
{
    switch (o->_type) {
    // An instance without a class reports a null tag instead of failing. This function has no VM,
    // so unsupported types only return SQ_ERROR.
    case OT_INSTANCE: *typetag = o->_unVal.pInstance->_class ? o->_unVal.pInstance->_class->_typetag : nullptr; return SQ_OK;
    case OT_USERDATA: *typetag = o->_unVal.pUserData->_typetag; return SQ_OK;
    case OT_CLASS: *typetag = o->_unVal.pClass->_typetag; return SQ_OK;
    default: return SQ_ERROR;
    }
}

SQRESULT sq_gettypetag(HSQUIRRELVM v, SQInteger idx, SQUserPointer* typetag)
{
    // Wraps the handle-based lookup and turns its failure into a raised error.
    if (SQ_FAILED(sq_getobjtypetag(&sqApiAt(v, idx), typetag)))
        return sq_throwerror(v, _SC("invalid object type"));
    return SQ_OK;
}

void sq_setreleasehook(HSQUIRRELVM v, SQInteger idx, SQRELEASEHOOK hook)
{
    SQObject& o = sqApiAt(v, idx);
    // Other types are ignored silently. No error is raised and no hook is stored.
    switch (o._type) {
    case OT_USERDATA: o._unVal.pUserData->_hook = hook; break;
    case OT_INSTANCE: o._unVal.pInstance->_hook = hook; break;
    case OT_CLASS: o._unVal.pClass->_hook = hook; break;
    default: break;
    }
}

SQRELEASEHOOK sq_getreleasehook(HSQUIRRELVM v, SQInteger idx)
{
    SQObject& o = sqApiAt(v, idx);
    switch (o._type) {
    case OT_USERDATA: return o._unVal.pUserData->_hook;
    case OT_INSTANCE: return o._unVal.pInstance->_hook;
    case OT_CLASS: return o._unVal.pClass->_hook;
    // Types that cannot carry a hook report null.
    default: return nullptr;
    }
}

// A negative minimum size is treated as 0.
SQChar* sq_getscratchpad(HSQUIRRELVM v, SQInteger minsize) { return v->ss()->scratch(minsize < 0 ? 0 : minsize); }

SQRESULT sq_getclosureinfo(HSQUIRRELVM v, SQInteger idx, SQUnsignedInteger* nparams, SQUnsignedInteger* nfreevars)
{
    SQObject& o = sqApiAt(v, idx);
    // Either output pointer may be null. For a script closure, the parameter count comes from its
    // prototype.
    if (o._type == OT_CLOSURE) {
        SQClosure* c = o._unVal.pClosure;
        if (nparams)
            *nparams = static_cast<SQUnsignedInteger>(c->_proto->_nparams);
        if (nfreevars)
            *nfreevars = c->_outers.size();
        return SQ_OK;
    }
    if (o._type == OT_NATIVECLOSURE) {
        SQNativeClosure* c = o._unVal.pNativeClosure;
        if (nparams)
            *nparams = static_cast<SQUnsignedInteger>(c->_nparamscheck);
        if (nfreevars)
            *nfreevars = c->_outers.size();
        return SQ_OK;
    }
    return sq_throwerror(v, _SC("the object is not a closure"));
}

SQRESULT sq_getclosurename(HSQUIRRELVM v, SQInteger idx)
{
    SQObject& o = sqApiAt(v, idx);
    if (o._type == OT_CLOSURE) {
        // Pushes the prototype's name object. A native closure pushes its own _name instead.
        v->push(o._unVal.pClosure->_proto->_name);
        return SQ_OK;
    }
    if (o._type == OT_NATIVECLOSURE) {
        v->push(o._unVal.pNativeClosure->_name);
        return SQ_OK;
    }
    return sq_throwerror(v, _SC("the target is not a closure"));
}

SQRESULT sq_setnativeclosurename(HSQUIRRELVM v, SQInteger idx, const SQChar* name)
{
    SQObject& o = sqApiAt(v, idx);
    if (o._type != OT_NATIVECLOSURE)
        return sq_throwerror(v, _SC("the object is not a nativeclosure"));
    // Replaces the name with an interned copy of the given C string.
    o._unVal.pNativeClosure->_name = v->ss()->strz(name);
    return SQ_OK;
}

SQRESULT sq_setinstanceup(HSQUIRRELVM v, SQInteger idx, SQUserPointer p)
{
    SQObject& o = sqApiAt(v, idx);
    if (o._type != OT_INSTANCE)
        return sq_throwerror(v, _SC("the object is not a class instance"));
    o._unVal.pInstance->_userpointer = p;
    return SQ_OK;
}

SQRESULT sq_getinstanceup(HSQUIRRELVM v, SQInteger idx, SQUserPointer* p, SQUserPointer typetag)
{
    SQObject& o = sqApiAt(v, idx);
    if (o._type != OT_INSTANCE)
        return sq_throwerror(v, _SC("the object is not a class instance"));
    SQInstance* inst = o._unVal.pInstance;
    // A null tag skips the check. Otherwise the instance's class or any ancestor must carry the
    // tag, so an instance of a derived class passes a check for its base's tag.
    if (typetag && !classHasTag(inst->_class, typetag))
        return sq_throwerror(v, _SC("invalid type tag"));
    *p = inst->_userpointer;
    return SQ_OK;
}

SQRESULT sq_setclassudsize(HSQUIRRELVM v, SQInteger idx, SQInteger udsize)
{
    SQObject& o = sqApiAt(v, idx);
    if (o._type != OT_CLASS)
        return sq_throwerror(v, _SC("the object is not a class"));
    // Once a class is locked, its user-data size can no longer change.
    if (o._unVal.pClass->_locked)
        return sq_throwerror(v, _SC("the class is locked"));
    // An instance keeps its own copy in 32 bits.
    if (udsize < 0 || udsize > 0x7fffffff)
        return sq_throwerror(v, _SC("invalid size"));
    o._unVal.pClass->_udsize = udsize;
    return SQ_OK;
}

SQRESULT sq_newclass(HSQUIRRELVM v, SQBool hasbase)
{
    SQClass* base = nullptr;
    if (hasbase) {
        SQObject& b = sqApiAt(v, -1);
        if (b._type != OT_CLASS)
            return sq_throwerror(v, _SC("invalid base type"));
        base = b._unVal.pClass;
    }
    // The class is created while the base is still on the stack, so the base stays referenced
    // until the new class holds it. Only then is the base popped and replaced by the class.
    ObjPtr c = ObjPtr::of(OT_CLASS, SQClass::create(v->ss(), base));
    if (hasbase)
        v->pop(1);
    v->push(c);
    return SQ_OK;
}

SQRESULT sq_createinstance(HSQUIRRELVM v, SQInteger idx)
{
    SQObject& o = sqApiAt(v, idx);
    if (o._type != OT_CLASS)
        return sq_throwerror(v, _SC("the object is not a class"));
    // The class stays on the stack. The new instance is pushed above it.
    v->push(ObjPtr::of(OT_INSTANCE, o._unVal.pClass->createInstance()));
    return SQ_OK;
}

SQRESULT sq_setattributes(HSQUIRRELVM v, SQInteger idx)
{
    ObjPtr o = sqApiAt(v, idx);
    if (o._type != OT_CLASS)
        return sq_throwerror(v, _SC("the object is not a class"));
    // Takes the key at -2 and the attribute value at -1. A null key addresses the class-wide
    // attributes, and any other key must name an existing member.
    ObjPtr key = sqApiAt(v, -2), val = sqApiAt(v, -1);
    ObjPtr old;
    SQClass* c = o._unVal.pClass;
    if (key._type == OT_NULL) {
        old = c->_attributes;
        c->_attributes = val;
    } else {
        SQObject a;
        if (!c->getAttributes(key, a))
            return sq_throwerror(v, _SC("wrong index"));
        old = a;
        c->setAttributes(key, val);
    }
    // Pops the key and value and pushes the replaced attributes. On "wrong index", both stay on
    // the stack.
    v->pop(2);
    v->push(old);
    return SQ_OK;
}

SQRESULT sq_getattributes(HSQUIRRELVM v, SQInteger idx)
{
    ObjPtr o = sqApiAt(v, idx);
    if (o._type != OT_CLASS)
        return sq_throwerror(v, _SC("the object is not a class"));
    ObjPtr key = sqApiAt(v, -1);
    SQClass* c = o._unVal.pClass;
    ObjPtr out;
    // A null key reads the class-wide attributes. On success the key is replaced by the result,
    // and on failure it stays on the stack.
    if (key._type == OT_NULL)
        out = c->_attributes;
    else {
        SQObject a;
        if (!c->getAttributes(key, a))
            return sq_throwerror(v, _SC("wrong index"));
        out = a;
    }
    v->pop(1);
    v->push(out);
    return SQ_OK;
}

SQRESULT sq_getclass(HSQUIRRELVM v, SQInteger idx)
{
    SQObject& o = sqApiAt(v, idx);
    // An instance whose class pointer is null is rejected in the same way as a non-instance.
    if (o._type != OT_INSTANCE || !o._unVal.pInstance->_class)
        return sq_throwerror(v, _SC("the object is not a class instance"));
    v->push(sqMake(OT_CLASS, o._unVal.pInstance->_class));
    return SQ_OK;
}

void sq_weakref(HSQUIRRELVM v, SQInteger idx)
{
    ObjPtr o = sqApiAt(v, idx);
    // Reference-counted objects are pushed as a weak reference. Plain values such as integers,
    // floats, bools and null are pushed unchanged.
    if (o._type & SQOBJECT_REF_COUNTED) {
        SQWeakRef* w = o._unVal.pRefCounted->getWeakRef(o._type);
        v->push(sqMake(OT_WEAKREF, w));
        return;
    }
    v->push(o);
}

SQRESULT sq_getdefaultdelegate(HSQUIRRELVM v, SQObjectType t)
{
    // Floats share the integer delegate, and native closures share the closure delegate.
    SQTable* d = v->defaultDelegate(t == OT_FLOAT ? OT_INTEGER : (t == OT_NATIVECLOSURE ? OT_CLOSURE : t));
    if (!d)
        return sq_throwerror(v, _SC("the type doesn't have a default delegate"));
    v->push(sqMake(OT_TABLE, d));
    return SQ_OK;
}

SQRESULT sq_getmemberhandle(HSQUIRRELVM v, SQInteger idx, HSQMEMBERHANDLE* handle)
{
    ObjPtr o = sqApiAt(v, idx);
    if (o._type != OT_CLASS)
        return sq_throwerror(v, _SC("the object is not a class"));
    ObjPtr key = sqApiAt(v, -1);
    SQObject h;
    // Member entries are integers. A set kMemberField bit marks an instance field, and a clear bit
    // marks a static entry in _methods; the low bits, masked with kMemberIndexMask, give the slot
    // index.
    if (!o._unVal.pClass->_members->get(key, h))
        return sq_throwerror(v, _SC("wrong index"));
    SQInteger e = h._unVal.nInteger;
    handle->_static = (e & kMemberField) ? SQFalse : SQTrue;
    handle->_index = e & kMemberIndexMask;
    // The key is popped only on success. The class stays on the stack so the handle can be used
    // with sq_getbyhandle or sq_setbyhandle.
    v->pop(1);
    return SQ_OK;
}

static SQObject* handleSlot(HSQUIRRELVM v, SQObject& o, const HSQMEMBERHANDLE* handle)
{
    switch (o._type) {
    case OT_INSTANCE: {
        SQInstance* inst = o._unVal.pInstance;
        // A static handle on an instance reads through the instance's class _methods. A field
        // handle indexes the instance's own _values, bounded by _nvalues.
        if (handle->_static) {
            if (!inst->_class || handle->_index >= static_cast<SQInteger>(inst->_class->_methods.size()))
                return nullptr;
            return &inst->_class->_methods[static_cast<size_t>(handle->_index)].val;
        }
        if (handle->_index < 0 || handle->_index >= inst->_nvalues)
            return nullptr;
        return &inst->_values[handle->_index];
    }
    case OT_CLASS: {
        SQClass* c = o._unVal.pClass;
        // On a class, static handles index _methods and field handles index _defaultvalues, the
        // values new instances start from.
        if (handle->_static) {
            if (handle->_index < 0 || handle->_index >= static_cast<SQInteger>(c->_methods.size()))
                return nullptr;
            return &c->_methods[static_cast<size_t>(handle->_index)].val;
        }
        if (handle->_index < 0 || handle->_index >= static_cast<SQInteger>(c->_defaultvalues.size()))
            return nullptr;
        return &c->_defaultvalues[static_cast<size_t>(handle->_index)].val;
    }
    default:
        (void)v;
        return nullptr;
    }
}

SQRESULT sq_getbyhandle(HSQUIRRELVM v, SQInteger idx, const HSQMEMBERHANDLE* handle)
{
    SQObject* slot = handleSlot(v, sqApiAt(v, idx), handle);
    // A handle whose index falls outside the target's storage, or a target that is neither an
    // instance nor a class, raises "wrong handle".
    if (!slot)
        return sq_throwerror(v, _SC("wrong handle"));
    // The slot value is copied into an ObjPtr, and that copy is what gets pushed.
    ObjPtr val = *slot;
    v->push(val);
    return SQ_OK;
}

SQRESULT sq_setbyhandle(HSQUIRRELVM v, SQInteger idx, const HSQMEMBERHANDLE* handle)
{
    SQObject* slot = handleSlot(v, sqApiAt(v, idx), handle);
    if (!slot)
        return sq_throwerror(v, _SC("wrong handle"));
    ObjPtr val = sqApiAt(v, -1);
    // Assigns the value at -1 into the member slot, then pops that value. On "wrong handle" the
    // value stays on the stack.
    sqAssign(*slot, val);
    v->pop(1);
    return SQ_OK;
}

// ---- manipulation ---------------------------------------------------------------------------

void sq_pushroottable(HSQUIRRELVM v) { v->push(v->_roottable); }
// The registry and the const table are shared state reached through ss(), while the root table
// belongs to this VM.
void sq_pushregistrytable(HSQUIRRELVM v) { v->push(v->ss()->_registry); }
void sq_pushconsttable(HSQUIRRELVM v) { v->push(v->ss()->_consts); }

SQRESULT sq_setroottable(HSQUIRRELVM v)
{
    ObjPtr o = sqApiAt(v, -1);
    // Null is accepted and clears the VM's root table. Any other non-table value is rejected.
    if (o._type != OT_TABLE && o._type != OT_NULL)
        return sq_throwerror(v, _SC("invalid type"));
    v->_roottable = o;
    v->pop(1);
    return SQ_OK;
}

SQRESULT sq_setconsttable(HSQUIRRELVM v)
{
    ObjPtr o = sqApiAt(v, -1);
    // Unlike the root table, the const table cannot be set to null.
    if (o._type != OT_TABLE)
        return sq_throwerror(v, _SC("invalid type, expected table"));
    v->ss()->_consts = o;
    v->pop(1);
    return SQ_OK;
}

SQRESULT sq_newslot(HSQUIRRELVM v, SQInteger idx, SQBool bstatic)
{
    // At least three values (target, key and value) must be in the frame.
    if (sq_gettop(v) < 3)
        return sq_throwerror(v, _SC("not enough params in the stack"));
    ObjPtr self = sqApiAt(v, idx), key = sqApiAt(v, -2), val = sqApiAt(v, -1);
    bool ok;
    if (self._type == OT_TABLE || self._type == OT_CLASS)
        ok = v->newSlot(self, key, val, self._type == OT_CLASS && bstatic, false);
    else
        ok = v->raiseText(_SC("invalid type"));
    // The key and value are popped whether or not the slot was created, which leaves the target.
    v->pop(2);
    return ok ? SQ_OK : SQ_ERROR;
}

SQRESULT sq_deleteslot(HSQUIRRELVM v, SQInteger idx, SQBool pushval)
{
    ObjPtr self = sqApiAt(v, idx), key = sqApiAt(v, -1), out;
    if (self._type != OT_TABLE)
        return sq_throwerror(v, _SC("delete slot requires a table"));
    // The key is popped on both success and failure. Only a successful delete with pushval set
    // pushes the removed value.
    if (!v->deleteSlot(self, key, out, false)) {
        v->pop(1);
        return SQ_ERROR;
    }
    v->pop(1);
    if (pushval)
        v->push(out);
    return SQ_OK;
}

SQRESULT sq_set(HSQUIRRELVM v, SQInteger idx)
{
    ObjPtr self = sqApiAt(v, idx), key = sqApiAt(v, -2), val = sqApiAt(v, -1);
    bool ok = v->set(self, key, val, false);
    // The key and value are popped whatever the outcome.
    v->pop(2);
    return ok ? SQ_OK : SQ_ERROR;
}

SQRESULT sq_get(HSQUIRRELVM v, SQInteger idx)
{
    ObjPtr self = sqApiAt(v, idx), key = sqApiAt(v, -1), out;
    // The key is replaced by the fetched value on success. On failure the key is popped and
    // nothing is pushed.
    bool ok = v->get(self, key, out, false, true);
    v->pop(1);
    if (!ok)
        return SQ_ERROR;
    v->push(out);
    return SQ_OK;
}

SQRESULT sq_rawget(HSQUIRRELVM v, SQInteger idx)
{
    ObjPtr self = sqApiAt(v, idx), key = sqApiAt(v, -1), out;
    bool ok = false;
    switch (self._type) {
    // Only these four types support a raw read. Any other type raises an error, and the key is
    // still popped.
    case OT_TABLE: case OT_ARRAY: case OT_CLASS: case OT_INSTANCE:
        ok = v->get(self, key, out, true, true);
        break;
    default:
        v->raiseText(_SC("rawget works only on array/table/instance and class"));
    }
    v->pop(1);
    if (!ok)
        return SQ_ERROR;
    v->push(out);
    return SQ_OK;
}

SQRESULT sq_rawset(HSQUIRRELVM v, SQInteger idx)
{
    ObjPtr self = sqApiAt(v, idx), key = sqApiAt(v, -2), val = sqApiAt(v, -1);
    bool ok = false;
    switch (self._type) {
    case OT_TABLE:
        if (key._type == OT_NULL)
            v->raiseText(_SC("null key"));
        else {
            // The table path adds or overwrites the slot directly, without going through the VM.
            self._unVal.pTable->newSlot(key, val);
            ok = true;
        }
        break;
    case OT_CLASS: {
        // A new member goes in while the class is open; a locked class ignores it.
        SQClass* c = self._unVal.pClass;
        SQObject h;
        // A key the locked class already has falls through to newSlot.
        if (c->_locked && !c->_members->get(key, h))
            ok = true;
        else
            ok = v->newSlot(self, key, val, false, true);
        break;
    }
    case OT_ARRAY: case OT_INSTANCE:
        // Arrays and instances can only change existing slots, through the raw set path.
        ok = v->set(self, key, val, true);
        break;
    default:
        v->raiseText(_SC("rawset works only on array/table/class and instance"));
    }
    // The key and value are popped whatever the outcome, leaving the target.
    v->pop(2);
    return ok ? SQ_OK : SQ_ERROR;
}

SQRESULT sq_rawdeleteslot(HSQUIRRELVM v, SQInteger idx, SQBool pushval)
{
    ObjPtr self = sqApiAt(v, idx), key = sqApiAt(v, -1), out;
    if (self._type != OT_TABLE)
        return sq_throwerror(v, _SC("delete slot requires a table"));
    SQObject cur;
    // A missing key is not an error. With pushval set, the default-constructed out is pushed in
    // place of a value.
    if (self._unVal.pTable->get(key, cur)) {
        out = cur;
        self._unVal.pTable->remove(key);
    }
    v->pop(1);
    if (pushval)
        v->push(out);
    return SQ_OK;
}

static SQRESULT newMember(HSQUIRRELVM v, SQInteger idx, SQBool bstatic, bool raw)
{
    // Expects the key at -3, the value at -2 and the attributes at -1. All three are popped on
    // every path, including the non-class error.
    ObjPtr self = sqApiAt(v, idx), key = sqApiAt(v, -3), val = sqApiAt(v, -2), attrs = sqApiAt(v, -1);
    if (self._type != OT_CLASS) {
        v->pop(3);
        return sq_throwerror(v, _SC("new member only works with classes"));
    }
    bool ok = v->newSlot(self, key, val, bstatic != 0, raw);
    // Attributes are stored only when the member was added and the attribute value is not null.
    if (ok && attrs._type != OT_NULL)
        self._unVal.pClass->setAttributes(key, attrs);
    v->pop(3);
    return ok ? SQ_OK : SQ_ERROR;
}

// The two entry points differ only in the raw flag passed to newSlot.
SQRESULT sq_newmember(HSQUIRRELVM v, SQInteger idx, SQBool bstatic) { return newMember(v, idx, bstatic, false); }
SQRESULT sq_rawnewmember(HSQUIRRELVM v, SQInteger idx, SQBool bstatic) { return newMember(v, idx, bstatic, true); }

SQRESULT sq_arrayappend(HSQUIRRELVM v, SQInteger idx)
{
    ObjPtr a = sqApiAt(v, idx);
    if (a._type != OT_ARRAY)
        return sq_throwerror(v, _SC("array expected"));
    // The appended value is popped from the stack.
    a._unVal.pArray->append(sqApiAt(v, -1));
    v->pop(1);
    return SQ_OK;
}

SQRESULT sq_arraypop(HSQUIRRELVM v, SQInteger idx, SQBool pushval)
{
    ObjPtr a = sqApiAt(v, idx);
    if (a._type != OT_ARRAY)
        return sq_throwerror(v, _SC("array expected"));
    SQArray* arr = a._unVal.pArray;
    // Popping from an empty array raises an error instead of doing nothing.
    if (arr->size() == 0)
        return sq_throwerror(v, _SC("empty array"));
    // The last element is copied before the array drops it, so it stays alive to be pushed.
    ObjPtr last = arr->_values.back();
    arr->pop();
    if (pushval)
        v->push(last);
    return SQ_OK;
}

SQRESULT sq_arrayresize(HSQUIRRELVM v, SQInteger idx, SQInteger newsize)
{
    ObjPtr a = sqApiAt(v, idx);
    if (a._type != OT_ARRAY)
        return sq_throwerror(v, _SC("array expected"));
    if (newsize < 0)
        return sq_throwerror(v, _SC("negative size"));
    // Growing fills the new slots with null. Shrinking drops the trailing elements.
    a._unVal.pArray->resize(newsize, sqNull());
    return SQ_OK;
}

SQRESULT sq_arrayreverse(HSQUIRRELVM v, SQInteger idx)
{
    ObjPtr a = sqApiAt(v, idx);
    if (a._type != OT_ARRAY)
        return sq_throwerror(v, _SC("array expected"));
    std::reverse(a._unVal.pArray->_values.begin(), a._unVal.pArray->_values.end());
    return SQ_OK;
}

SQRESULT sq_arrayremove(HSQUIRRELVM v, SQInteger idx, SQInteger itemidx)
{
    ObjPtr a = sqApiAt(v, idx);
    if (a._type != OT_ARRAY)
        return sq_throwerror(v, _SC("array expected"));
    // SQArray::remove does the bounds check. A false result becomes "index out of range".
    if (!a._unVal.pArray->remove(itemidx))
        return sq_throwerror(v, _SC("index out of range"));
    return SQ_OK;
}

SQRESULT sq_arrayinsert(HSQUIRRELVM v, SQInteger idx, SQInteger destpos)
{
    ObjPtr a = sqApiAt(v, idx);
    if (a._type != OT_ARRAY)
        return sq_throwerror(v, _SC("array expected"));
    ObjPtr val = sqApiAt(v, -1);
    bool ok = a._unVal.pArray->insert(destpos, val);
    // The value is popped even when the insert position is out of range.
    v->pop(1);
    return ok ? SQ_OK : sq_throwerror(v, _SC("index out of range"));
}

SQRESULT sq_setdelegate(HSQUIRRELVM v, SQInteger idx)
{
    ObjPtr self = sqApiAt(v, idx), mt = sqApiAt(v, -1);
    if (self._type != OT_TABLE && self._type != OT_USERDATA)
        return sq_throwerror(v, _SC("wrong type"));
    // Only a table or null may become the delegate. Null removes the current delegate.
    if (mt._type != OT_TABLE && mt._type != OT_NULL)
        return sq_throwerror(v, _SC("wrong type"));
    SQDelegable* d = static_cast<SQDelegable*>(self._unVal.pRefCounted);
    // setDelegate refuses a delegate that would make a cycle. On any error the new delegate stays
    // on the stack; it is popped only on success.
    if (!d->setDelegate(mt._type == OT_TABLE ? mt._unVal.pTable : nullptr))
        return sq_throwerror(v, _SC("delegate cycle"));
    v->pop(1);
    return SQ_OK;
}

SQRESULT sq_getdelegate(HSQUIRRELVM v, SQInteger idx)
{
    SQObject& self = sqApiAt(v, idx);
    if (self._type != OT_TABLE && self._type != OT_USERDATA)
        return sq_throwerror(v, _SC("wrong type"));
    SQTable* d = static_cast<SQDelegable*>(self._unVal.pRefCounted)->_delegate;
    // An object with no delegate pushes null, so a successful call always pushes one value.
    if (d)
        v->push(sqMake(OT_TABLE, d));
    else
        v->pushNull();
    return SQ_OK;
}

SQRESULT sq_clone(HSQUIRRELVM v, SQInteger idx)
{
    ObjPtr o = sqApiAt(v, idx), out;
    if (!v->clone(o, out))
        return SQ_ERROR;
    v->push(out);
    return SQ_OK;
}

SQRESULT sq_setfreevariable(HSQUIRRELVM v, SQInteger idx, SQUnsignedInteger nval)
{
    ObjPtr o = sqApiAt(v, idx), val = sqApiAt(v, -1);
    if (o._type == OT_CLOSURE) {
        SQClosure* c = o._unVal.pClosure;
        // The index is checked against the number of free variables. For a script closure, each
        // free variable is a boxed cell, so the write goes through ->get() into the shared cell.
        if (nval >= c->_outers.size())
            return sq_throwerror(v, _SC("invalid free var index"));
        sqAssign(c->_outers[nval]->get(), val);
    } else if (o._type == OT_NATIVECLOSURE) {
        SQNativeClosure* c = o._unVal.pNativeClosure;
        if (nval >= c->_outers.size())
            return sq_throwerror(v, _SC("invalid free var index"));
        // A native closure stores its free variables directly, so the slot itself is replaced.
        c->_outers[nval] = val;
    } else
        return sq_throwerror(v, _SC("invalid closure"));
    // The value is popped only on success.
    v->pop(1);
    return SQ_OK;
}

const SQChar* sq_getfreevariable(HSQUIRRELVM v, SQInteger idx, SQUnsignedInteger nval)
{
    ObjPtr o = sqApiAt(v, idx);
    if (o._type == OT_CLOSURE) {
        SQClosure* c = o._unVal.pClosure;
        // An index out of range returns null and pushes nothing. Otherwise the value is pushed,
        // and the name comes from the prototype's outer list.
        if (nval >= c->_outers.size())
            return nullptr;
        ObjPtr val = c->_outers[nval]->get();
        v->push(val);
        return sqStrVal(c->_proto->_outers[nval].name);
    }
    if (o._type == OT_NATIVECLOSURE) {
        SQNativeClosure* c = o._unVal.pNativeClosure;
        if (nval >= c->_outers.size())
            return nullptr;
        v->push(c->_outers[nval]);
        // Native free variables have no names, so a fixed marker string is returned.
        return _SC("@NATIVE");
    }
    return nullptr;
}

SQRESULT sq_next(HSQUIRRELVM v, SQInteger idx)
{
    ObjPtr o = sqApiAt(v, idx);
    SQObject& it = sqApiAt(v, -1);
    // The iterator at -1 holds the position to resume from. Any non-integer, such as the null used
    // to start, begins at 0.
    SQInteger pos = it._type == OT_INTEGER ? it._unVal.nInteger : 0;
    SQObject k, val;
    switch (o._type) {
    case OT_TABLE:
    case OT_CLASS: {
        // next returns the position of the entry it found, or a negative value when none is left.
        // That case returns SQ_ERROR without raising, which ends the loop.
        SQInteger n = o._type == OT_TABLE ? o._unVal.pTable->next(pos, k, val)
                                          : o._unVal.pClass->next(pos, k, val);
        if (n < 0)
            return SQ_ERROR;
        ObjPtr kk = k, vv = val;
        // The iterator slot is overwritten with n + 1, the position the following call starts
        // from. The key and value are then pushed above it.
        sqAssign(sqApiAt(v, -1), sqInt(n + 1));
        v->push(kk);
        v->push(vv);
        return SQ_OK;
    }
    case OT_ARRAY: {
        SQArray* a = o._unVal.pArray;
        // Past the last element the result is SQ_ERROR with nothing pushed. Otherwise the key is
        // the element index.
        if (pos >= a->size())
            return SQ_ERROR;
        ObjPtr vv = a->_values[static_cast<size_t>(pos)];
        sqAssign(sqApiAt(v, -1), sqInt(pos + 1));
        v->push(sqInt(pos));
        v->push(vv);
        return SQ_OK;
    }
    case OT_STRING: {
        SQString* s = o._unVal.pString;
        if (pos >= s->_len)
            return SQ_ERROR;
        sqAssign(sqApiAt(v, -1), sqInt(pos + 1));
        v->push(sqInt(pos));
        // Each character is widened through its unsigned type, so a byte of 0xE9 yields 233 rather
        // than a negative number.
        v->push(sqInt(static_cast<std::make_unsigned_t<SQChar>>(s->_val[pos])));
        return SQ_OK;
    }
    default:
        return sq_throwerror(v, _SC("cannot iterate this type"));
    }
}

SQRESULT sq_getweakrefval(HSQUIRRELVM v, SQInteger idx)
{
    SQObject& o = sqApiAt(v, idx);
    if (o._type != OT_WEAKREF)
        return sq_throwerror(v, _SC("the object must be a weakref"));
    // Pushes the object held by the weak reference. The weak reference stays on the stack.
    ObjPtr val = o._unVal.pWeakRef->_obj;
    v->push(val);
    return SQ_OK;
}

SQRESULT sq_clear(HSQUIRRELVM v, SQInteger idx)
{
    ObjPtr o = sqApiAt(v, idx);
    switch (o._type) {
    case OT_TABLE: o._unVal.pTable->clear(); return SQ_OK;
    // Clearing an array resizes it to zero elements.
    case OT_ARRAY: o._unVal.pArray->resize(0, sqNull()); return SQ_OK;
    default: return sq_throwerror(v, _SC("clear only works on table and array"));
    }
}

// ---- raw handles ----------------------------------------------------------------------------

SQRESULT sq_getstackobj(HSQUIRRELVM v, SQInteger idx, HSQOBJECT* po)
{
    *po = sqApiAt(v, idx);
    // The handle is a plain copy of the stack value. Holding it beyond the stack slot's lifetime
    // needs sq_addref.
    return SQ_OK;
}

void sq_pushobject(HSQUIRRELVM v, HSQOBJECT obj) { v->push(obj); }

void sq_addref(HSQUIRRELVM v, HSQOBJECT* po)
{
    // Values that are not reference-counted need no tracking and are ignored.
    if (!(po->_type & SQOBJECT_REF_COUNTED))
        return;
    SQTable* refs = v->ss()->_refsTable._unVal.pTable;
    SQObject n;
    // Counts live in the shared _refsTable, keyed by the object. The first sq_addref stores 1, and
    // a second one stores 2.
    SQInteger count = refs->get(*po, n) ? n._unVal.nInteger : 0;
    refs->newSlot(*po, sqInt(count + 1));
}

SQBool sq_release(HSQUIRRELVM v, HSQOBJECT* po)
{
    // The result tells whether any recorded references remain. True means none are left, which is
    // also the answer for plain values and untracked objects.
    if (!(po->_type & SQOBJECT_REF_COUNTED))
        return SQTrue;
    if (v->ss()->_refsTable._type != OT_TABLE)
        return SQTrue;
    SQTable* refs = v->ss()->_refsTable._unVal.pTable;
    SQObject n;
    if (!refs->get(*po, n))
        return SQTrue;
    SQInteger count = n._unVal.nInteger - 1;
    // Dropping from 2 to 1 stores 1 and returns false. Dropping from 1 removes the entry and
    // returns true.
    if (count <= 0) {
        refs->remove(*po);
        return SQTrue;
    }
    refs->set(*po, sqInt(count));
    return SQFalse;
}

SQUnsignedInteger sq_getrefcount(HSQUIRRELVM v, HSQOBJECT* po)
{
    if (!(po->_type & SQOBJECT_REF_COUNTED))
        return 0;
    SQObject n;
    // The count is the one recorded by sq_addref. An object never added, or already fully
    // released, reports 0.
    if (v->ss()->_refsTable._unVal.pTable->get(*po, n))
        return static_cast<SQUnsignedInteger>(n._unVal.nInteger);
    return 0;
}

void sq_resetobject(HSQOBJECT* po)
{
    // Only the handle is cleared. No recorded reference is released.
    po->_type = OT_NULL;
    po->_unVal.raw = 0;
}

// Only strings convert. Every other type yields null.
const SQChar* sq_objtostring(const HSQOBJECT* o) { return o->_type == OT_STRING ? sqStrVal(*o) : nullptr; }

SQBool sq_objtobool(const HSQOBJECT* o) { return sqIsFalse(*o) ? SQFalse : SQTrue; }

SQInteger sq_objtointeger(const HSQOBJECT* o)
{
    // Floats go through sqFloatToInt. Every type other than integer and float yields 0.
    if (o->_type == OT_INTEGER)
        return o->_unVal.nInteger;
    if (o->_type == OT_FLOAT)
        return sqFloatToInt(o->_unVal.fFloat);
    return 0;
}

SQFloat sq_objtofloat(const HSQOBJECT* o)
{
    // Integers widen to float. Every other type yields 0.
    if (o->_type == OT_FLOAT)
        return o->_unVal.fFloat;
    if (o->_type == OT_INTEGER)
        return static_cast<SQFloat>(o->_unVal.nInteger);
    return 0;
}

// Only user pointers convert. Every other type yields null.
SQUserPointer sq_objtouserpointer(const HSQOBJECT* o) { return o->_type == OT_USERPOINTER ? o->_unVal.pUserPointer : nullptr; }

} // extern "C"
