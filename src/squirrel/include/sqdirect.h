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

/* The running native call's values from stack index 1 (`this`) to the top: stores the address
   of index 1 in *values and returns their count (as sq_gettop). The address is valid until the
   stack changes: any push, pop or call, or anything that may run script code. */
SQUIRREL_API SQInteger sq_directframe(HSQUIRRELVM v, const SQObject** values);

/* The user pointer of `o` when it is an instance whose class, or one of its bases, carries
   `typetag` (non-null); null otherwise, and for such an instance that holds none yet. */
SQUIRREL_API SQUserPointer sq_directinstanceup(const SQObject* o, SQUserPointer typetag);

/* The user pointer of `o` when it is an instance, with in *typetag the tag of the nearest class
   of its class chain that carries one (null when none does); null and a null tag for any other
   value. One walk where a reader expects one of a few tags. */
SQUIRREL_API SQUserPointer sq_directinstance(const SQObject* o, SQUserPointer* typetag);

/* The elements of `o` when it is an array: stores the address of element 0 in *values and
   returns their count; -1 (and null) for any other value. Valid as the frame's address is. */
SQUIRREL_API SQInteger sq_directarray(const SQObject* o, const SQObject** values);

/* The characters of `o` when it is a string: stores their address in *chars and returns their
   number (strings may hold NULs); -1 (and null) for any other value. Valid while `o` is held. */
SQUIRREL_API SQInteger sq_directstring(const SQObject* o, const SQChar** chars);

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
