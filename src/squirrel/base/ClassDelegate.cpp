// Default delegates of classes (attributes, members, instances made without the constructor),
// class instances (`getclass`, raw slot access) and weak references (`ref`).
#include "BaseUtil.h"

using namespace QvSqBase;

namespace {

SQInteger class_getattributes(HSQUIRRELVM v)
{
    // The key goes on top for sq_getattributes, which replaces it with the attributes; a null key
    // selects the class's own attributes. Any failure is reported as wrong index.
    sq_push(v, 2);
    if (SQ_FAILED(sq_getattributes(v, 1)))
        return sq_throwerror(v, _SC("wrong index"));
    return 1;
}

SQInteger class_setattributes(HSQUIRRELVM v)
{
    // Key then value are pushed. sq_setattributes pops both and leaves the previous attributes on
    // top, which become the result.
    sq_push(v, 2);
    sq_push(v, 3);
    if (SQ_FAILED(sq_setattributes(v, 1)))
        return sq_throwerror(v, _SC("wrong index"));
    return 1;
}

SQInteger class_instance(HSQUIRRELVM v)
{
    if (SQ_FAILED(sq_createinstance(v, 1)))
        return SQ_ERROR;
    return 1;
}

SQInteger class_getbase(HSQUIRRELVM v)
{
    if (SQ_FAILED(sq_getbase(v, 1)))
        return SQ_ERROR;
    return 1;
}

// key, value, [attributes], [static]
SQInteger addMember(HSQUIRRELVM v, bool raw)
{
    // Only key and value are required. Attributes default to null, and the static flag defaults to
    // false; any value is accepted for it and judged by truthiness.
    SQInteger top = sq_gettop(v);
    SQBool isStatic = SQFalse;
    if (top >= 5)
        sq_tobool(v, 5, &isStatic);
    sq_push(v, 2);
    sq_push(v, 3);
    if (top >= 4)
        sq_push(v, 4);
    else
        sq_pushnull(v);
    // raw selects sq_rawnewmember, which does not invoke the class's _newmember metamethod. Both
    // calls consume the three pushed values, and the method returns null.
    SQRESULT r = raw ? sq_rawnewmember(v, 1, isStatic) : sq_newmember(v, 1, isStatic);
    return SQ_FAILED(r) ? SQ_ERROR : 0;
}

SQInteger class_newmember(HSQUIRRELVM v)
{
    return addMember(v, false);
}

SQInteger class_rawnewmember(HSQUIRRELVM v)
{
    return addMember(v, true);
}

SQInteger instance_getclass(HSQUIRRELVM v)
{
    if (SQ_FAILED(sq_getclass(v, 1)))
        return SQ_ERROR;
    return 1;
}

SQInteger weakref_ref(HSQUIRRELVM v)
{
    // A failure is turned into null after the pending error is cleared, so the script gets null
    // rather than an exception.
    if (SQ_FAILED(sq_getweakrefval(v, 1))) {
        sq_reseterror(v);
        sq_pushnull(v);
    }
    return 1;
}

} // namespace

namespace QvSqBase {

// rawget, rawset and rawin reuse the shared raw access functions; their masks only fix the type of
// this to a class, while the instance table below fixes it to an instance.
const SQRegFunction classDelegate[] = {
    {_SC("getattributes"), class_getattributes, 2, _SC("y.")},
    {_SC("setattributes"), class_setattributes, 3, _SC("y..")},
    {_SC("rawget"), rawGet, 2, _SC("y")},
    {_SC("rawset"), rawSet, 3, _SC("y")},
    {_SC("rawin"), rawIn, 2, _SC("y")},
    {_SC("weakref"), delegateWeakRef, 1, nullptr},
    {_SC("tostring"), delegateToString, 1, _SC(".")},
    {_SC("instance"), class_instance, 1, _SC("y")},
    {_SC("getbase"), class_getbase, 1, _SC("y")},
    {_SC("newmember"), class_newmember, -3, _SC("y")},
    {_SC("rawnewmember"), class_rawnewmember, -3, _SC("y")},
    {nullptr, nullptr, 0, nullptr}};

const SQRegFunction instanceDelegate[] = {
    {_SC("getclass"), instance_getclass, 1, _SC("x")},
    {_SC("rawget"), rawGet, 2, _SC("x")},
    {_SC("rawset"), rawSet, 3, _SC("x")},
    {_SC("rawin"), rawIn, 2, _SC("x")},
    {_SC("weakref"), delegateWeakRef, 1, nullptr},
    {_SC("tostring"), delegateToString, 1, _SC(".")},
    {nullptr, nullptr, 0, nullptr}};

const SQRegFunction weakrefDelegate[] = {
    {_SC("ref"), weakref_ref, 1, _SC("r")},
    {_SC("weakref"), delegateWeakRef, 1, nullptr},
    {_SC("tostring"), delegateToString, 1, _SC(".")},
    {nullptr, nullptr, 0, nullptr}};

} // namespace QvSqBase
