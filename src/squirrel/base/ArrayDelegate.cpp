// Default delegate of arrays: element access and editing (`append`, `insert`, `remove`,
// `resize`, `slice`, `find`, ...). The calls that run script callbacks live in ArrayCallbacks.cpp.
#include "BaseUtil.h"

using namespace QvSqBase;

namespace {

// Index 1 is the array the method was called on. Returning 1 hands the value on top of the stack
// back to the script as the result, while returning 0 yields null.
SQInteger array_len(HSQUIRRELVM v)
{
    sq_pushinteger(v, sq_getsize(v, 1));
    return 1;
}

SQInteger array_append(HSQUIRRELVM v)
{
    // sq_arrayappend takes its value from the stack top, so the argument at index 2 is copied up
    // first. The call itself returns null, not the array.
    sq_push(v, 2);
    if (SQ_FAILED(sq_arrayappend(v, 1)))
        return SQ_ERROR;
    return 0;
}

SQInteger array_extend(HSQUIRRELVM v)
{
    // Counted first, so extending an array with itself doubles it once.
    SQInteger n = sq_getsize(v, 2);
    // Each pass pushes element i of the argument through sq_rawget and the append pops it again,
    // so the stack stays level between passes. The second bound keeps i inside the argument should
    // it hold fewer than n elements during the loop.
    for (SQInteger i = 0; i < n && i < sq_getsize(v, 2); ++i) {
        sq_pushinteger(v, i);
        if (SQ_FAILED(sq_rawget(v, 2)))
            return SQ_ERROR;
        if (SQ_FAILED(sq_arrayappend(v, 1)))
            return SQ_ERROR;
    }
    return 0;
}

SQInteger array_pop(HSQUIRRELVM v)
{
    // An empty array is refused with a script error before sq_arraypop is asked. With SQTrue the
    // removed last element is pushed and becomes the result.
    if (sq_getsize(v, 1) <= 0)
        return sq_throwerror(v, _SC("empty array"));
    if (SQ_FAILED(sq_arraypop(v, 1, SQTrue)))
        return SQ_ERROR;
    return 1;
}

SQInteger array_top(HSQUIRRELVM v)
{
    // The last element sits at n - 1: for [5,6,7], n is 3 and index 2 yields 7. Unlike pop,
    // nothing is removed.
    SQInteger n = sq_getsize(v, 1);
    if (n <= 0)
        return sq_throwerror(v, _SC("top() on a empty array"));
    sq_pushinteger(v, n - 1);
    if (SQ_FAILED(sq_rawget(v, 1)))
        return SQ_ERROR;
    return 1;
}

SQInteger array_insert(HSQUIRRELVM v)
{
    SQInteger at = intArg(v, 2);
    // at may equal the size, which adds the value at the end: inserting at 3 into [a,b,c] puts it
    // last. A float index is truncated by intArg, so 1.9 inserts at 1.
    if (at < 0 || at > sq_getsize(v, 1))
        return sq_throwerror(v, _SC("index out of range"));
    sq_push(v, 3);
    if (SQ_FAILED(sq_arrayinsert(v, 1, at)))
        return SQ_ERROR;
    return 0;
}

SQInteger array_remove(HSQUIRRELVM v)
{
    SQInteger at = intArg(v, 2);
    // Unlike insert, at must name an existing element. The element is read before it is removed so
    // that it can be returned as the result.
    if (at < 0 || at >= sq_getsize(v, 1))
        return sq_throwerror(v, _SC("idx out of range"));
    sq_pushinteger(v, at);
    if (SQ_FAILED(sq_rawget(v, 1)))
        return SQ_ERROR;
    if (SQ_FAILED(sq_arrayremove(v, 1, at)))
        return SQ_ERROR;
    return 1;
}

SQInteger array_resize(HSQUIRRELVM v)
{
    SQInteger size = intArg(v, 2);
    if (size < 0)
        return sq_throwerror(v, _SC("cannot resize array with negative size"));
    SQInteger old = sq_getsize(v, 1);
    if (SQ_FAILED(sq_arrayresize(v, 1, size)))
        return SQ_ERROR;
    // Only the slots added by growing, from the old size upward, get the optional fill value at
    // index 3: [1].resize(3, 0) gives [1,0,0]. Shrinking skips the loop because old is then at
    // least size. A null or missing fill leaves the new slots as sq_arrayresize made them.
    if (sq_gettop(v) >= 3 && sq_gettype(v, 3) != OT_NULL) {
        for (SQInteger i = old; i < size; ++i) {
            sq_pushinteger(v, i);
            sq_push(v, 3);
            sq_rawset(v, 1);
        }
    }
    return 0;
}

SQInteger array_reverse(HSQUIRRELVM v)
{
    if (SQ_FAILED(sq_arrayreverse(v, 1)))
        return SQ_ERROR;
    return 0;
}

SQInteger array_slice(HSQUIRRELVM v)
{
    SQInteger start = 0, end = 0;
    // sliceRange has already raised the script error when it returns false. For
    // [a,b,c,d].slice(1,-1) it gives start 1 and end 3, so the result is [b,c].
    if (!sliceRange(v, 2, sq_getsize(v, 1), start, end))
        return SQ_ERROR;
    sq_newarray(v, end - start);
    for (SQInteger i = start; i < end; ++i) {
        // The stack holds the new array, the destination index and the source index. rawget swaps
        // the source index for the element, and rawset at -3 stores that element into the new
        // array and pops both.
        sq_pushinteger(v, i - start);
        sq_pushinteger(v, i);
        if (SQ_FAILED(sq_rawget(v, 1)))
            return SQ_ERROR;
        sq_rawset(v, -3);
    }
    return 1;
}

SQInteger array_clear(HSQUIRRELVM v)
{
    if (SQ_FAILED(sq_clear(v, 1)))
        return SQ_ERROR;
    return 0;
}

SQInteger array_find(HSQUIRRELVM v)
{
    SQInteger n = sq_getsize(v, 1);
    // Elements are compared with sameValue, so 1 matches 1.0 and instances match only by identity.
    // The first matching index is returned; when nothing matches, including on an empty array, the
    // result is null.
    for (SQInteger i = 0; i < n; ++i) {
        sq_pushinteger(v, i);
        if (SQ_FAILED(sq_rawget(v, 1)))
            return SQ_ERROR;
        bool same = sameValue(v, -1, 2);
        // The element is popped before acting on the comparison, so the stack depth is the same on
        // every pass.
        sq_poptop(v);
        if (same) {
            sq_pushinteger(v, i);
            return 1;
        }
    }
    sq_pushnull(v);
    return 1;
}

} // namespace

namespace QvSqBase {

SQInteger arraySort(HSQUIRRELVM v);
SQInteger arrayMap(HSQUIRRELVM v);
SQInteger arrayApply(HSQUIRRELVM v);
SQInteger arrayReduce(HSQUIRRELVM v);
SQInteger arrayFilter(HSQUIRRELVM v);

// Each entry gives the script name, the function, the parameter count including the array itself
// (a negative count is a minimum) and a type mask in which '.' accepts any type. push is a second
// name for append.
const SQRegFunction arrayDelegate[] = {
    {_SC("len"), array_len, 1, _SC("a")},
    {_SC("append"), array_append, 2, _SC("a")},
    {_SC("extend"), array_extend, 2, _SC("aa")},
    {_SC("push"), array_append, 2, _SC("a")},
    {_SC("pop"), array_pop, 1, _SC("a")},
    {_SC("top"), array_top, 1, _SC("a")},
    {_SC("insert"), array_insert, 3, _SC("an")},
    {_SC("remove"), array_remove, 2, _SC("an")},
    {_SC("resize"), array_resize, -2, _SC("an")},
    {_SC("reverse"), array_reverse, 1, _SC("a")},
    {_SC("sort"), arraySort, -1, _SC("ac")},
    {_SC("slice"), array_slice, -1, _SC("ann")},
    {_SC("weakref"), delegateWeakRef, 1, nullptr},
    {_SC("tostring"), delegateToString, 1, _SC(".")},
    {_SC("clear"), array_clear, 1, _SC(".")},
    {_SC("map"), arrayMap, 2, _SC("ac")},
    {_SC("apply"), arrayApply, 2, _SC("ac")},
    {_SC("reduce"), arrayReduce, 2, _SC("ac")},
    {_SC("filter"), arrayFilter, 2, _SC("ac")},
    {_SC("find"), array_find, 2, _SC("a.")},
    {nullptr, nullptr, 0, nullptr}};

} // namespace QvSqBase
