// Default delegate of integers, floats and bools: conversions between them, to text and to a
// one-character string.
#include "BaseUtil.h"

using namespace QvSqBase;

namespace {

SQInteger number_tofloat(HSQUIRRELVM v)
{
    switch (sq_gettype(v, 1)) {
    case OT_INTEGER: {
        SQInteger i = 0;
        sq_getinteger(v, 1, &i);
        sq_pushfloat(v, static_cast<SQFloat>(i));
        return 1;
    }
    case OT_BOOL: {
        SQBool b = SQFalse;
        sq_getbool(v, 1, &b);
        sq_pushfloat(v, b ? 1.0f : 0.0f);
        return 1;
    }
    default:
        sq_push(v, 1);
        return 1;
    }
}

SQInteger number_tointeger(HSQUIRRELVM v)
{
    switch (sq_gettype(v, 1)) {
    case OT_FLOAT:
        sq_pushinteger(v, intArg(v, 1));
        return 1;
    case OT_BOOL: {
        SQBool b = SQFalse;
        sq_getbool(v, 1, &b);
        sq_pushinteger(v, b ? 1 : 0);
        return 1;
    }
    default:
        sq_push(v, 1);
        return 1;
    }
}

SQInteger number_tochar(HSQUIRRELVM v)
{
    SQInteger code = 0;
    if (sq_gettype(v, 1) == OT_BOOL) {
        SQBool b = SQFalse;
        sq_getbool(v, 1, &b);
        code = b ? 1 : 0;
    } else {
        code = intArg(v, 1);
    }
    // The code is cut to one character unit, as the packaged machine does.
    SQChar c = static_cast<SQChar>(code);
    sq_pushstring(v, &c, 1);
    return 1;
}

} // namespace

namespace QvSqBase {

const SQRegFunction numberDelegate[] = {
    {_SC("tofloat"), number_tofloat, 1, _SC("n|b")},
    {_SC("tostring"), delegateToString, 1, _SC(".")},
    {_SC("tointeger"), number_tointeger, 1, _SC("n|b")},
    {_SC("tochar"), number_tochar, 1, _SC("n|b")},
    {_SC("weakref"), delegateWeakRef, 1, nullptr},
    {nullptr, nullptr, 0, nullptr}};

} // namespace QvSqBase
