// Direct reads for native functions (sqdirect.h): the running native call's slots, an array's
// elements and the tagged user pointer of an instance, with no stack traffic and no error raised.
#include "ApiCommon.h"

#include "include/sqdirect.h"

extern "C" {

SQInteger sq_directframe(HSQUIRRELVM v, const SQObject** values)
{
    const SQInteger count = v->_top - v->_stackbase;
    *values = count > 0 ? &v->_stack[static_cast<size_t>(v->_stackbase)] : nullptr;
    return count > 0 ? count : 0;
}

SQUserPointer sq_directinstanceup(const SQObject* o, SQUserPointer typetag)
{
    if (o->_type != OT_INSTANCE || !typetag)
        return nullptr;
    const SQInstance* inst = o->_unVal.pInstance;
    for (const SQClass* c = inst->_class; c; c = c->_base)
        if (c->_typetag == typetag)
            return inst->_userpointer;
    return nullptr;
}

SQUserPointer sq_directinstance(const SQObject* o, SQUserPointer* typetag)
{
    *typetag = nullptr;
    if (o->_type != OT_INSTANCE)
        return nullptr;
    const SQInstance* inst = o->_unVal.pInstance;
    for (const SQClass* c = inst->_class; c; c = c->_base)
        if (c->_typetag) {
            *typetag = c->_typetag;
            break;
        }
    return inst->_userpointer;
}

SQInteger sq_directarray(const SQObject* o, const SQObject** values)
{
    *values = nullptr;
    if (o->_type != OT_ARRAY)
        return -1;
    const SQArray* array = o->_unVal.pArray;
    if (array->size() > 0)
        *values = array->_values.data();
    return array->size();
}

SQInteger sq_directstring(const SQObject* o, const SQChar** chars)
{
    *chars = nullptr;
    if (o->_type != OT_STRING)
        return -1;
    *chars = sqStrVal(*o);
    return o->_unVal.pString->_len;
}

} // extern "C"
