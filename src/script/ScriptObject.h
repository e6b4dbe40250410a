// A strong reference to any script value, for native code that keeps a value (a callback,
// a compiled script) beyond the call that handed it over. Release it before the machine closes.
#pragma once

#include <squirrel.h>

namespace Quorvantis::Script {

class Object {
public:
    Object() { sq_resetobject(&m_object); }
    // References the value at idx.
    Object(HSQUIRRELVM v, SQInteger idx);
    Object(const Object& other);
    Object(Object&& other) noexcept;
    Object& operator=(Object other) noexcept;
    ~Object() { reset(); }

    void reset();
    bool isNull() const { return m_vm == nullptr || sq_isnull(m_object); }
    SQObjectType type() const { return m_vm ? m_object._type : OT_NULL; }
    HSQUIRRELVM vm() const { return m_vm; }
    const HSQOBJECT& handle() const { return m_object; }
    // Pushes the value (null when empty).
    void push(HSQUIRRELVM v) const;

private:
    HSQUIRRELVM m_vm = nullptr;
    HSQOBJECT m_object;
};

} // namespace Quorvantis::Script
