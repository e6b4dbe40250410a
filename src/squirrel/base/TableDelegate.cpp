// Default delegate of tables (raw slot access without delegation, delegates, `clear`), and the
// raw accessors that classes and instances share with tables.
#include "BaseUtil.h"

using namespace QvSqBase;

namespace {

SQInteger table_len(HSQUIRRELVM v)
{
    sq_pushinteger(v, sq_getsize(v, 1));
    return 1;
}

// The key at index 2 is the top, which sq_rawdeleteslot consumes. With pushval SQTrue it leaves
// the removed value as the result.
SQInteger table_rawdelete(HSQUIRRELVM v)
{
    if (SQ_FAILED(sq_rawdeleteslot(v, 1, SQTrue))) {
        // Clearing the error keeps a failed delete from being left as the VM's last error, so the
        // caller just gets null.
        sq_reseterror(v);
        sq_pushnull(v); // a missing slot deletes nothing
    }
    return 1;
}

SQInteger table_clear(HSQUIRRELVM v)
{
    if (SQ_FAILED(sq_clear(v, 1)))
        return SQ_ERROR;
    // Returning 0 gives the script a null result.
    return 0;
}

SQInteger table_setdelegate(HSQUIRRELVM v)
{
    sq_push(v, 2);
    if (SQ_FAILED(sq_setdelegate(v, 1)))
        return SQ_ERROR;
    // Returns the table itself, so calls can be chained.
    sq_push(v, 1);
    return 1;
}

SQInteger table_getdelegate(HSQUIRRELVM v)
{
    if (SQ_FAILED(sq_getdelegate(v, 1)))
        return SQ_ERROR;
    return 1;
}

} // namespace

namespace QvSqBase {

SQInteger rawGet(HSQUIRRELVM v)
{
    // sq_rawget replaces the copied key with its value without consulting delegates. A miss
    // becomes a script error.
    sq_push(v, 2);
    if (SQ_FAILED(sq_rawget(v, 1)))
        return sq_throwerror(v, _SC("the index doesn't exist"));
    return 1;
}

SQInteger rawSet(HSQUIRRELVM v)
{
    sq_push(v, 2);
    sq_push(v, 3);
    if (SQ_FAILED(sq_rawset(v, 1)))
        return SQ_ERROR;
    return 0;
}

SQInteger rawIn(HSQUIRRELVM v)
{
    sq_push(v, 2);
    // On a hit the value stays pushed below the bool; only the top value is returned.
    bool found = SQ_SUCCEEDED(sq_rawget(v, 1));
    if (!found)
        sq_reseterror(v);
    sq_pushbool(v, found ? SQTrue : SQFalse);
    return 1;
}

const SQRegFunction tableDelegate[] = {
    {_SC("len"), table_len, 1, _SC("t")},
    {_SC("rawget"), rawGet, 2, _SC("t")},
    {_SC("rawset"), rawSet, 3, _SC("t")},
    {_SC("rawdelete"), table_rawdelete, 2, _SC("t")},
    {_SC("rawin"), rawIn, 2, _SC("t")},
    {_SC("weakref"), delegateWeakRef, 1, nullptr},
    {_SC("tostring"), delegateToString, 1, _SC(".")},
    {_SC("clear"), table_clear, 1, _SC(".")},
    {_SC("setdelegate"), table_setdelegate, 2, _SC(".t|o")},
    {_SC("getdelegate"), table_getdelegate, 1, _SC(".")},
    {nullptr, nullptr, 0, nullptr}};

} // namespace QvSqBase
