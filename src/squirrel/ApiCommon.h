// Helpers shared by the files of the C API: stack index checks and typed access.
#pragma once

#include "SqState.h"

inline SQObject& sqApiAt(HSQUIRRELVM v, SQInteger idx)
{
    static thread_local SQObject nullObj;
    if (!v->validIndex(idx)) {
        nullObj = sqNull();
        return nullObj;
    }
    return v->at(idx);
}

#define SQ_API_CHECK_TYPE(v, o, t, name)                                                      \
    do {                                                                                       \
        if ((o)._type != (t))                                                                  \
            return sq_throwerror(v, _SC("wrong argument type, expected ") _SC(name));         \
    } while (0)
