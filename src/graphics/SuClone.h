// `clone` support for wrapper classes whose copies are independent values: the machine makes
// the clone without a wrapper and then calls `_cloned(original)` on it, which gives the clone
// a copy of the original's wrapper.
#pragma once

#include "script/Binding.h"

namespace Quorvantis {

namespace Detail {

template<class T>
SQInteger cloneWrapper(HSQUIRRELVM v, SQInteger)
{
    const T* original = Script::instanceAs<T>(v, 2);
    if (!original || sq_gettype(v, 1) != OT_INSTANCE)
        return Script::throwWrongParameters(v);
    Script::adoptInstance(v, 1, Script::typeOf<T>(), new T(*original));
    return 0;
}

} // namespace Detail

// The `_cloned` row of T's class.
template<class T>
constexpr Script::Member cloneRow()
{
    return {Script::Member::Kind::Function, "_cloned", &Detail::cloneWrapper<T>, nullptr, nullptr, -1,
            Script::typeOf<T>()};
}

} // namespace Quorvantis
