// Direct reads for native functions: the running native call's own stack slots and the
// elements of an array, read where they lie instead of one API call per value, and the user
// pointer of a tagged instance without pushing anything. For binding layers and argument
// readers on hot paths; elsewhere the sq_get* calls stay the rule.
#ifndef QV_SQDIRECT_H
#define QV_SQDIRECT_H

#include "squirrel.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The machine's own layout that the readers below rely on (64-bit builds): byte offsets of the
   fields they read. The machine checks each one where it is compiled (ApiDirect.cpp), so a
   change of layout stops the build instead of misreading. The readers are inline: a native
   called once per sprite reads several values, and a call into the machine per value would
   cost as much as the reading. */
#define SQDIRECT_VM_STACK 56        /* SQVM: address of the stack's slot 0 */
#define SQDIRECT_VM_STACKEND 64     /* SQVM: end of the stack's slots */
#define SQDIRECT_VM_TOP 80          /* SQVM: the top, an index */
#define SQDIRECT_VM_BASE 88         /* SQVM: the running native call's index 1 */
#define SQDIRECT_ARRAY_BEGIN 56     /* SQArray: address of element 0 */
#define SQDIRECT_ARRAY_END 64       /* SQArray: end of the elements */
#define SQDIRECT_INSTANCE_CLASS 56  /* SQInstance: its class */
#define SQDIRECT_INSTANCE_UP 64     /* SQInstance: its user pointer */
#define SQDIRECT_CLASS_BASE 56      /* SQClass: its base class */
#define SQDIRECT_CLASS_TAG 424      /* SQClass: its type tag */
#define SQDIRECT_STRING_LEN 40      /* SQString: number of characters */
#define SQDIRECT_STRING_CHARS 56    /* SQString: the characters */

#define SQDIRECT_FIELD(type, p, offset) (*(type const*)((const char*)(p) + (offset)))

/* The running native call's values from stack index 1 (`this`) to the top: stores the address
   of index 1 in *values and returns their count (as sq_gettop). The address is valid until the
   stack changes: any push, pop or call, or anything that may run script code. */
static inline SQInteger sq_directframe(HSQUIRRELVM v, const SQObject** values)
{
    const SQInteger base = SQDIRECT_FIELD(SQInteger, v, SQDIRECT_VM_BASE);
    const SQInteger count = SQDIRECT_FIELD(SQInteger, v, SQDIRECT_VM_TOP) - base;
    *values = count > 0 ? SQDIRECT_FIELD(SQObject*, v, SQDIRECT_VM_STACK) + base : 0;
    return count > 0 ? count : 0;
}

/* The user pointer of `o` when it is an instance whose class, or one of its bases, carries
   `typetag` (non-null); null otherwise, and for such an instance that holds none yet. */
static inline SQUserPointer sq_directinstanceup(const SQObject* o, SQUserPointer typetag)
{
    const struct SQClass* c;
    if (o->_type != OT_INSTANCE || !typetag)
        return 0;
    for (c = SQDIRECT_FIELD(struct SQClass*, o->_unVal.pInstance, SQDIRECT_INSTANCE_CLASS); c;
         c = SQDIRECT_FIELD(struct SQClass*, c, SQDIRECT_CLASS_BASE))
        if (SQDIRECT_FIELD(SQUserPointer, c, SQDIRECT_CLASS_TAG) == typetag)
            return SQDIRECT_FIELD(SQUserPointer, o->_unVal.pInstance, SQDIRECT_INSTANCE_UP);
    return 0;
}

/* The user pointer of `o` when it is an instance, with in *typetag the tag of the nearest class
   of its class chain that carries one (null when none does); null and a null tag for any other
   value. One walk where a reader expects one of a few tags. */
static inline SQUserPointer sq_directinstance(const SQObject* o, SQUserPointer* typetag)
{
    const struct SQClass* c;
    *typetag = 0;
    if (o->_type != OT_INSTANCE)
        return 0;
    for (c = SQDIRECT_FIELD(struct SQClass*, o->_unVal.pInstance, SQDIRECT_INSTANCE_CLASS); c;
         c = SQDIRECT_FIELD(struct SQClass*, c, SQDIRECT_CLASS_BASE))
        if (SQDIRECT_FIELD(SQUserPointer, c, SQDIRECT_CLASS_TAG)) {
            *typetag = SQDIRECT_FIELD(SQUserPointer, c, SQDIRECT_CLASS_TAG);
            break;
        }
    return SQDIRECT_FIELD(SQUserPointer, o->_unVal.pInstance, SQDIRECT_INSTANCE_UP);
}

/* The elements of `o` when it is an array: stores the address of element 0 in *values and
   returns their count; -1 (and null) for any other value. Valid as the frame's address is. */
static inline SQInteger sq_directarray(const SQObject* o, const SQObject** values)
{
    const SQObject* begin;
    SQInteger count;
    *values = 0;
    if (o->_type != OT_ARRAY)
        return -1;
    begin = SQDIRECT_FIELD(SQObject*, o->_unVal.pArray, SQDIRECT_ARRAY_BEGIN);
    count = SQDIRECT_FIELD(SQObject*, o->_unVal.pArray, SQDIRECT_ARRAY_END) - begin;
    if (count > 0)
        *values = begin;
    return count;
}

/* The characters of `o` when it is a string: stores their address in *chars and returns their
   number (strings may hold NULs); -1 (and null) for any other value. Valid while `o` is held. */
static inline SQInteger sq_directstring(const SQObject* o, const SQChar** chars)
{
    *chars = 0;
    if (o->_type != OT_STRING)
        return -1;
    *chars = (const SQChar*)((const char*)o->_unVal.pString + SQDIRECT_STRING_CHARS);
    return SQDIRECT_FIELD(SQInteger, o->_unVal.pString, SQDIRECT_STRING_LEN);
}

/* Pushes a bool as sq_pushbool does: a native's result, written straight into the slot above
   the top when the stack has room (the slots above the top hold nothing to release). */
static inline void sq_directpushbool(HSQUIRRELVM v, SQBool b)
{
    const SQInteger top = SQDIRECT_FIELD(SQInteger, v, SQDIRECT_VM_TOP);
    SQObject* slot = SQDIRECT_FIELD(SQObject*, v, SQDIRECT_VM_STACK) + top;
    if (slot < SQDIRECT_FIELD(SQObject*, v, SQDIRECT_VM_STACKEND)) {
        slot->_type = OT_BOOL;
        slot->_unVal.nInteger = b ? 1 : 0;
        *(SQInteger*)((char*)v + SQDIRECT_VM_TOP) = top + 1;
        return;
    }
    sq_pushbool(v, b);
}

/* Plain values of a slot, as sq_gettype, sq_getinteger, sq_getfloat and sq_getbool read them
   for a value of that exact type. */
static inline SQObjectType sq_directtype(const SQObject* o) { return o->_type; }
static inline SQInteger sq_directinteger(const SQObject* o) { return o->_unVal.nInteger; }
static inline SQFloat sq_directfloat(const SQObject* o) { return o->_unVal.fFloat; }
static inline SQBool sq_directbool(const SQObject* o) { return o->_unVal.nInteger ? SQTrue : SQFalse; }

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* QV_SQDIRECT_H */
