// Strong references through the machine's own reference counting (sq_addref/sq_release).
#include "script/ScriptObject.h"

#include <utility>

namespace Quorvantis::Script {

// On failure m_vm stays null, so reset() and the destructor never release a value that was not
// referenced.
Object::Object(HSQUIRRELVM v, SQInteger idx)
{
    sq_resetobject(&m_object);
    if (SQ_SUCCEEDED(sq_getstackobj(v, idx, &m_object))) {
        m_vm = v;
        sq_addref(v, &m_object);
    } else {
        sq_resetobject(&m_object);
    }
}

Object::Object(const Object& other) : m_vm(other.m_vm), m_object(other.m_object)
{
    if (m_vm)
        sq_addref(m_vm, &m_object);
}

// The reference passes over without touching the count; the source is emptied so its destructor
// releases nothing.
Object::Object(Object&& other) noexcept : m_vm(other.m_vm), m_object(other.m_object)
{
    other.m_vm = nullptr;
    sq_resetobject(&other.m_object);
}

// Copy-and-swap: `other` is copied or moved in, and after the swap its destructor releases the old
// value.
Object& Object::operator=(Object other) noexcept
{
    std::swap(m_vm, other.m_vm);
    std::swap(m_object, other.m_object);
    return *this;
}

void Object::reset()
{
    if (m_vm)
        sq_release(m_vm, &m_object);
    m_vm = nullptr;
    sq_resetobject(&m_object);
}

void Object::push(HSQUIRRELVM v) const
{
    if (m_vm)
        sq_pushobject(v, m_object);
    else
        sq_pushnull(v);
}

} // namespace Quorvantis::Script
