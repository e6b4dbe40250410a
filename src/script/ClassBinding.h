// Native classes in scripts: a ClassSpec names the wrapper class, its script name and its
// rows; registering it makes the script class once per machine (the class record cache) with
// the allocator, `__setTable`/`__getTable`, `_set`/`_get`, `weakref` and the methods.
#pragma once

#include "script/Binding.h"

#include <span>

namespace Quorvantis::Script {

// Example, at the foot of ScFps.cpp:
//   const Member kFpsMembers[] = {
//       constructor<&ScFps::create>("i"),          // checking allocator, pattern "i"
//       method<&ScFps::setFps>("setFps"),
//       method<&ScFps::getFps>("getFps"),
//       getter<&ScFps::getFps>("fps"),             // read-only property
//   };
//   const ClassSpec ScFps::scriptClass = classSpec<ScFps>("Fps", kFpsMembers);
// A class without a constructor row cannot be made by scripts ("failed create instance");
// `constructor<T>()` gives the default allocator. Names and patterns must be literals.
struct ClassSpec {
    const TypeInfo* type;
    const char* name;
    std::span<const Member> members;
};

// The script surface of wrapper class T; the rows are copied at registration.
template<class T>
constexpr ClassSpec classSpec(const char* name, std::span<const Member> members)
{
    return {typeOf<T>(), name, members};
}

// Pushes the script class for `spec`, making it at the first registration in this machine
// and reusing the cached class afterwards. False (nothing pushed) if a row is malformed.
bool pushClass(HSQUIRRELVM v, const ClassSpec& spec);
// The class record's script class for a wrapper type, if registered in this machine.
bool pushRegisteredClass(HSQUIRRELVM v, const TypeInfo* type);

} // namespace Quorvantis::Script
