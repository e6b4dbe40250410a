// Native values in the machine: the identity of wrapper classes (type tags), and reading and
// pushing values by native type with the binding layer's conversion table (see Binding.h),
// either by stack index through the API or, for the binding's own calls, where they lie.
#pragma once

#include "script/ScriptObject.h"
#include "script/ScriptString.h"

#include <sqdirect.h>
#include <squirrel.h>

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>

namespace Quorvantis::Script {

// ---------------------------------------------------------------------------------------
// Native class identity: one record per C++ wrapper class, used as the script class's type tag.

struct TypeInfo {
    const TypeInfo* base;           // native base class accepted in its place (T::ScriptBase)
    void* (*toBase)(void*);         // pointer adjustment to that base
    SQRELEASEHOOK release;          // deletes the wrapper when its instance is collected
};

namespace Detail {

template<class T>
struct BaseOf {
    using type = void;
};
template<class T>
    requires requires { typename T::ScriptBase; }
struct BaseOf<T> {
    using type = typename T::ScriptBase;
};

template<class T>
SQInteger releaseHook(SQUserPointer p, SQInteger)
{
    delete static_cast<T*>(p);
    return 1;
}

template<class T>
struct TypeHolder;

template<class T>
constexpr TypeInfo makeTypeInfo()
{
    using Base = typename BaseOf<T>::type;
    TypeInfo info{nullptr, nullptr, nullptr};
    if constexpr (!std::is_void_v<Base> && !std::is_same_v<Base, T>) {
        info.base = &TypeHolder<Base>::info;
        info.toBase = [](void* p) -> void* { return static_cast<Base*>(static_cast<T*>(p)); };
    }
    if constexpr (!std::is_abstract_v<T>)
        info.release = &releaseHook<T>;
    return info;
}

template<class T>
struct TypeHolder {
    static constexpr TypeInfo info = makeTypeInfo<T>();
};

} // namespace Detail

template<class T>
constexpr const TypeInfo* typeOf()
{
    return &Detail::TypeHolder<std::remove_cv_t<T>>::info;
}

// The running native call's stack slots, read in place: at(idx) is stack index idx (1 is
// `this`). Valid until the stack changes; a reader that may push, call or run script code
// refreshes it afterwards.
class CallFrame {
public:
    explicit CallFrame(HSQUIRRELVM v) : m_vm(v) { refresh(); }
    void refresh() { m_count = sq_directframe(m_vm, &m_values); }
    HSQUIRRELVM vm() const { return m_vm; }
    SQInteger top() const { return m_count; }
    const SQObject& at(SQInteger idx) const { return m_values[idx - 1]; }

private:
    HSQUIRRELVM m_vm;
    const SQObject* m_values = nullptr;
    SQInteger m_count = 0;
};

// The wrapper of type `type` behind the instance at idx, or null when the value is not such
// an instance (another class, a plain script instance, an instance not yet constructed).
void* instanceObject(HSQUIRRELVM v, SQInteger idx, const TypeInfo* type);
template<class T>
T* instanceAs(HSQUIRRELVM v, SQInteger idx)
{
    return static_cast<T*>(instanceObject(v, idx, typeOf<T>()));
}
// The same for a slot of the running call: an instance of T's class (or of a script class
// derived from it) is read in place; anything else goes through instanceObject, for the
// native classes derived from T, and the frame is refreshed after it.
template<class T>
T* instanceAt(CallFrame& frame, SQInteger idx)
{
    const SQObject& o = frame.at(idx);
    if (o._type != OT_INSTANCE)
        return nullptr;
    if (void* up = sq_directinstanceup(&o, const_cast<TypeInfo*>(typeOf<T>())))
        return static_cast<T*>(up);
    void* up = instanceObject(frame.vm(), idx, typeOf<T>());
    frame.refresh();
    return static_cast<T*>(up);
}
// Pushes a new instance of the class registered for `type` in this machine, owning `object`.
// If no such class is registered, deletes `object` and pushes nothing.
bool pushInstance(HSQUIRRELVM v, const TypeInfo* type, void* object);
// Constructors: checks that the instance at idx is an unconstructed instance of `type`'s class.
bool canConstruct(HSQUIRRELVM v, SQInteger idx, const TypeInfo* type);
// Gives `object` to the instance at idx with the release hook.
void adoptInstance(HSQUIRRELVM v, SQInteger idx, const TypeInfo* type, void* object);

// ---------------------------------------------------------------------------------------
// Reading and pushing values by native type.

template<class T, class = void>
struct Value;

template<>
struct Value<bool> {
    using Storage = bool;
    static bool get(HSQUIRRELVM v, SQInteger idx, Storage& out)
    {
        SQBool b = SQFalse;
        if (sq_gettype(v, idx) != OT_BOOL || SQ_FAILED(sq_getbool(v, idx, &b)))
            return false;
        out = b != SQFalse;
        return true;
    }
    static bool read(CallFrame& f, SQInteger idx, Storage& out)
    {
        const SQObject& o = f.at(idx);
        if (o._type != OT_BOOL)
            return false;
        out = sq_directbool(&o) != SQFalse;
        return true;
    }
    static void push(HSQUIRRELVM v, bool b) { sq_pushbool(v, b ? SQTrue : SQFalse); }
};

// A float truncated toward zero, saturated instead of overflowing (NaN gives 0).
inline SQInteger truncateFloat(SQFloat f)
{
    if (std::isnan(f))
        return 0;
    constexpr double limit = 9223372036854775807.0;
    const double d = f;
    if (d >= limit)
        return std::numeric_limits<SQInteger>::max();
    if (d <= -limit)
        return std::numeric_limits<SQInteger>::min();
    return static_cast<SQInteger>(d);
}

template<class T>
struct Value<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    using Storage = T;
    // A float saturated to the parameter's range, so a huge float never wraps around.
    static T fromFloat(SQFloat f)
    {
        const SQInteger i = truncateFloat(f);
        if constexpr (sizeof(T) < sizeof(SQInteger) || std::is_unsigned_v<T>) {
            using L = std::numeric_limits<T>;
            if (i <= 0 && std::is_unsigned_v<T>)
                return 0;
            if (std::is_signed_v<T> && i < static_cast<SQInteger>(L::min()))
                return L::min();
            if (i > 0 && static_cast<uint64_t>(i) > static_cast<uint64_t>(L::max()))
                return L::max();
        }
        return static_cast<T>(i);
    }
    static bool get(HSQUIRRELVM v, SQInteger idx, Storage& out)
    {
        switch (sq_gettype(v, idx)) {
        case OT_INTEGER: {
            SQInteger i = 0;
            sq_getinteger(v, idx, &i);
            out = static_cast<T>(i);
            return true;
        }
        case OT_FLOAT: {
            SQFloat f = 0;
            sq_getfloat(v, idx, &f);
            out = fromFloat(f);
            return true;
        }
        default:
            return false;
        }
    }
    static bool read(CallFrame& frame, SQInteger idx, Storage& out)
    {
        const SQObject& o = frame.at(idx);
        if (o._type == OT_INTEGER) {
            out = static_cast<T>(sq_directinteger(&o));
            return true;
        }
        if (o._type == OT_FLOAT) {
            out = fromFloat(sq_directfloat(&o));
            return true;
        }
        return false;
    }
    static void push(HSQUIRRELVM v, T i) { sq_pushinteger(v, static_cast<SQInteger>(i)); }
};

template<class T>
struct Value<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    using Storage = T;
    static bool get(HSQUIRRELVM v, SQInteger idx, Storage& out)
    {
        switch (sq_gettype(v, idx)) {
        case OT_FLOAT: {
            SQFloat f = 0;
            sq_getfloat(v, idx, &f);
            out = static_cast<T>(f);
            return true;
        }
        case OT_INTEGER: {
            SQInteger i = 0;
            sq_getinteger(v, idx, &i);
            out = static_cast<T>(i);
            return true;
        }
        default:
            return false;
        }
    }
    static bool read(CallFrame& frame, SQInteger idx, Storage& out)
    {
        const SQObject& o = frame.at(idx);
        if (o._type == OT_FLOAT) {
            out = static_cast<T>(sq_directfloat(&o));
            return true;
        }
        if (o._type == OT_INTEGER) {
            out = static_cast<T>(sq_directinteger(&o));
            return true;
        }
        return false;
    }
    static void push(HSQUIRRELVM v, T f) { sq_pushfloat(v, static_cast<SQFloat>(f)); }
};

template<>
struct Value<std::u16string> {
    using Storage = std::u16string;
    static bool get(HSQUIRRELVM v, SQInteger idx, Storage& out)
    {
        if (!getString(v, idx, out))
            out = toText(v, idx);
        return true;
    }
    static void push(HSQUIRRELVM v, std::u16string_view s) { pushString(v, s); }
};

template<>
struct Value<std::u16string_view> {
    using Storage = std::u16string;
    static bool get(HSQUIRRELVM v, SQInteger idx, Storage& out) { return Value<std::u16string>::get(v, idx, out); }
    static void push(HSQUIRRELVM v, std::u16string_view s) { pushString(v, s); }
};

template<>
struct Value<Object> {
    using Storage = Object;
    static bool get(HSQUIRRELVM v, SQInteger idx, Storage& out)
    {
        out = Object(v, idx);
        return true;
    }
    static void push(HSQUIRRELVM v, const Object& o) { o.push(v); }
};

template<class T>
concept Wrapper = std::is_class_v<T> && !std::is_same_v<T, std::u16string> &&
                  !std::is_same_v<std::remove_cv_t<T>, std::string> &&
                  !std::is_same_v<T, std::u16string_view> && !std::is_same_v<T, Object>;

// A wrapper by value: the result becomes a new instance around a copy (the copy function).
template<Wrapper T>
struct Value<T> {
    static void push(HSQUIRRELVM v, T object)
    {
        pushInstance(v, typeOf<T>(), new T(std::move(object)));
    }
};

template<Wrapper T>
struct Value<T*> {
    using Storage = T*;
    static bool get(HSQUIRRELVM v, SQInteger idx, Storage& out)
    {
        if (sq_gettype(v, idx) == OT_NULL) {
            out = nullptr;
            return true;
        }
        out = instanceAs<std::remove_cv_t<T>>(v, idx);
        return out != nullptr;
    }
    static bool read(CallFrame& frame, SQInteger idx, Storage& out)
    {
        if (frame.at(idx)._type == OT_NULL) {
            out = nullptr;
            return true;
        }
        out = instanceAt<std::remove_cv_t<T>>(frame, idx);
        return out != nullptr;
    }
    static void push(HSQUIRRELVM v, T* object)
    {
        if (object)
            pushInstance(v, typeOf<T>(), new std::remove_cv_t<T>(*object));
        else
            sq_pushnull(v);
    }
};

// Reads a slot of the running call as a native type: in place where the type allows it, else
// through the API (strings, held objects), refreshing the frame after it.
template<class T>
bool readAt(CallFrame& frame, SQInteger idx, typename Value<T>::Storage& out)
{
    if constexpr (requires { Value<T>::read(frame, idx, out); }) {
        return Value<T>::read(frame, idx, out);
    } else {
        const bool ok = Value<T>::get(frame.vm(), idx, out);
        frame.refresh();
        return ok;
    }
}

// For raw functions: reads the value at idx as a native type, with the conversions above.
template<class T>
bool get(HSQUIRRELVM v, SQInteger idx, typename Value<T>::Storage& out)
{
    return Value<T>::get(v, idx, out);
}
// Pushes a native value with the conversions above (a wrapper becomes a new instance).
template<class T>
void push(HSQUIRRELVM v, T&& value)
{
    Value<std::remove_cvref_t<T>>::push(v, std::forward<T>(value));
}

// Pushes a new array holding `values` in order, each converted as push() does.
template<class Range>
void pushArray(HSQUIRRELVM v, const Range& values)
{
    sq_newarray(v, 0);
    for (const auto& value : values) {
        push(v, value);
        sq_arrayappend(v, -2);
    }
}
template<class T>
void pushArray(HSQUIRRELVM v, std::initializer_list<T> values)
{
    pushArray<std::initializer_list<T>>(v, values);
}

} // namespace Quorvantis::Script

namespace Quorvantis::Script {

// An integer parameter that must fit 32 signed bits (controller ids, for example): a value
// outside is refused ("wrong type of parameter N") instead of wrapping to another number.
enum class Int32 : int32_t {};

template<>
struct Value<Int32> {
    using Storage = Int32;
    static bool fits(SQInteger i, Storage& out)
    {
        if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max())
            return false;
        out = static_cast<Int32>(i);
        return true;
    }
    static bool get(HSQUIRRELVM v, SQInteger idx, Storage& out)
    {
        SQInteger i = 0;
        switch (sq_gettype(v, idx)) {
        case OT_INTEGER:
            sq_getinteger(v, idx, &i);
            break;
        case OT_FLOAT: {
            SQFloat f = 0;
            sq_getfloat(v, idx, &f);
            i = truncateFloat(f);
            break;
        }
        default:
            return false;
        }
        return fits(i, out);
    }
    static bool read(CallFrame& frame, SQInteger idx, Storage& out)
    {
        const SQObject& o = frame.at(idx);
        if (o._type == OT_INTEGER)
            return fits(sq_directinteger(&o), out);
        if (o._type == OT_FLOAT)
            return fits(truncateFloat(sq_directfloat(&o)), out);
        return false;
    }
    static void push(HSQUIRRELVM v, Int32 i) { sq_pushinteger(v, static_cast<int32_t>(i)); }
};

} // namespace Quorvantis::Script
