// The binding layer's rows: one Member per script-visible function, method, property or
// constructor, built from a native function by a template that reads the arguments by their
// native types, checks `this` by type tag, calls, and pushes the result. A library lists its
// rows in one table at the foot of its file and hands the table to TableBuilder.
//
// Argument conversion (a missing or unconvertible argument raises a script error):
//   integer types   integer, or float truncated toward zero (saturated to the type's range)
//   floating types  float or integer
//   bool            bool only
//   std::u16string  any value, in its text form as `tostring` gives it
//   T& / T*         an instance of T's script class (T* also takes null)
//   Script::Object  any value, held by reference
//   HSQUIRRELVM     (first parameter only) the calling machine, not an argument
// Results: void gives null; bool, integers, floats, std::u16string as such; Script::Object as
// the value; a wrapper T by value (or T*) as a new instance of T's class around a copy.
// A function `SQInteger f(HSQUIRRELVM)` (or such a member) is raw: it reads its own arguments;
// a member `SQInteger f(HSQUIRRELVM, CallFrame&)` is raw too and reads them from the frame given.
// A wrapper that declares `using ScriptBase = SuBase;` is also accepted where SuBase& is asked.
// Arguments and `this` are read where they lie on the machine's stack (CallFrame); a row with
// one form and no pattern is its own native closure, with no dispatch through a row table.
#pragma once

#include "script/ScriptError.h"
#include "script/ScriptValue.h"

#include <squirrel.h>

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

namespace Quorvantis::Script {

// Checks the arguments after `this` (at 2 .. nargs + 1) against a type pattern.
bool matchesPattern(HSQUIRRELVM v, SQInteger nargs, const char* pattern);
bool matchesPattern(const CallFrame& frame, SQInteger nargs, const char* pattern);
// Number of letters in a pattern (blanks ignored).
SQInteger patternLength(const char* pattern);

SQInteger throwWrongArgument(HSQUIRRELVM v, SQInteger position);
SQInteger throwWrongThis(HSQUIRRELVM v);
SQInteger throwUnregisteredClass(HSQUIRRELVM v);
// Turns the exception being handled into a script error (to be called from a catch block).
SQInteger throwNativeFailure(HSQUIRRELVM v);

// ---------------------------------------------------------------------------------------
// Parameters: how a declared parameter type is stored while the call is prepared.

namespace Detail {

template<class P>
struct Param {
    using Bare = std::remove_cvref_t<P>;
    using Storage = typename Value<Bare>::Storage;
    static bool get(CallFrame& frame, SQInteger idx, Storage& out) { return readAt<Bare>(frame, idx, out); }
    static P pass(Storage& s)
    {
        if constexpr (std::is_rvalue_reference_v<P>)
            return std::move(s);
        else
            return s;
    }
};

// A wrapper passed by reference must be present.
template<class P>
    requires(std::is_lvalue_reference_v<P> && Wrapper<std::remove_cvref_t<P>>)
struct Param<P> {
    using Bare = std::remove_cvref_t<P>;
    using Storage = Bare*;
    static bool get(CallFrame& frame, SQInteger idx, Storage& out)
    {
        out = instanceAt<Bare>(frame, idx);
        return out != nullptr;
    }
    static P pass(Storage& s) { return *s; }
};

template<class... A>
struct ParamList {
    static constexpr SQInteger count = sizeof...(A);
    using Storage = std::tuple<typename Param<A>::Storage...>;

    // Reads the arguments starting at stack index `first`; raises the error on failure.
    template<size_t... I>
    static SQInteger read(CallFrame& frame, SQInteger first, SQInteger nargs, Storage& out,
                          std::index_sequence<I...>)
    {
        if (nargs < count)
            return throwWrongParameters(frame.vm());
        SQInteger failed = 0;
        ((failed == 0 && !Param<A>::get(frame, first + SQInteger(I), std::get<I>(out))
              ? failed = SQInteger(I) + 1
              : 0),
         ...);
        return failed ? throwWrongArgument(frame.vm(), failed) : 0;
    }
    static SQInteger read(CallFrame& frame, SQInteger first, SQInteger nargs, Storage& out)
    {
        return read(frame, first, nargs, out, std::index_sequence_for<A...>{});
    }
};

// Calls `f` with the stored arguments and pushes its result; returns what a native
// function returns (1 with a result, 0 without).
template<class R, class... A, class F>
SQInteger callAndPush(HSQUIRRELVM v, typename ParamList<A...>::Storage& args, F&& f)
{
    auto call = [&]<size_t... I>(std::index_sequence<I...>) -> decltype(auto) {
        return f(Param<A>::pass(std::get<I>(args))...);
    };
    if constexpr (std::is_void_v<R>) {
        call(std::index_sequence_for<A...>{});
        return 0;
    } else {
        using Bare = std::remove_cvref_t<R>;
        if constexpr (Wrapper<Bare>) {
            if (!pushInstance(v, typeOf<Bare>(), new Bare(call(std::index_sequence_for<A...>{}))))
                return throwUnregisteredClass(v);
        } else if constexpr (std::is_pointer_v<Bare> && Wrapper<std::remove_pointer_t<Bare>>) {
            auto* object = call(std::index_sequence_for<A...>{});
            if (!object)
                sq_pushnull(v);
            else if (!pushInstance(v, typeOf<std::remove_cv_t<std::remove_pointer_t<Bare>>>(),
                                   new std::remove_cv_t<std::remove_pointer_t<Bare>>(*object)))
                return throwUnregisteredClass(v);
        } else {
            Value<Bare>::push(v, call(std::index_sequence_for<A...>{}));
        }
        return 1;
    }
}

// Signature analysis of a bound native function.
template<class F>
struct Traits;

template<class R, class... A>
struct Traits<R (*)(A...)> {
    using Result = R;
    using Class = void;
    using Args = ParamList<A...>;
};
template<class R, class... A>
struct Traits<R (*)(A...) noexcept> : Traits<R (*)(A...)> {};
template<class R, class C, class... A>
struct Traits<R (C::*)(A...)> {
    using Result = R;
    using Class = C;
    using Args = ParamList<A...>;
};
template<class R, class C, class... A>
struct Traits<R (C::*)(A...) const> : Traits<R (C::*)(A...)> {};
template<class R, class C, class... A>
struct Traits<R (C::*)(A...) noexcept> : Traits<R (C::*)(A...)> {};
template<class R, class C, class... A>
struct Traits<R (C::*)(A...) const noexcept> : Traits<R (C::*)(A...)> {};

template<class L>
struct DropVm {
    using type = L;
    static constexpr bool takesVm = false;
};
template<class... A>
struct DropVm<ParamList<HSQUIRRELVM, A...>> {
    using type = ParamList<A...>;
    static constexpr bool takesVm = true;
};

template<class L>
struct DropSelf;
template<class S, class... A>
struct DropSelf<ParamList<S, A...>> {
    using Self = S;
    using type = ParamList<A...>;
};

template<class F>
constexpr bool isRaw = std::is_same_v<F, SQInteger (*)(HSQUIRRELVM)>;
template<class F>
constexpr bool isRawMember = false;
template<class C>
constexpr bool isRawMember<SQInteger (C::*)(HSQUIRRELVM)> = true;
// A raw member that also takes the call's frame, as the binding layer has already read it.
template<class F>
constexpr bool isRawFrameMember = false;
template<class C>
constexpr bool isRawFrameMember<SQInteger (C::*)(HSQUIRRELVM, CallFrame&)> = true;

template<class... A, class F>
SQInteger invokeWith(CallFrame& frame, SQInteger first, SQInteger nargs, ParamList<A...>*, F&& f)
{
    HSQUIRRELVM v = frame.vm();
    typename ParamList<A...>::Storage args;
    if (const SQInteger error = ParamList<A...>::read(frame, first, nargs, args); error < 0)
        return error;
    using R = decltype(f(std::declval<A>()...));
    return callAndPush<R, A...>(v, args, std::forward<F>(f));
}

// Table function: `this` is ignored.
template<auto F>
SQInteger invokeFunction(HSQUIRRELVM v, SQInteger nargs)
{
    using T = Traits<decltype(F)>;
    if constexpr (isRaw<decltype(F)>) {
        return F(v);
    } else {
        using Drop = DropVm<typename T::Args>;
        CallFrame frame(v);
        return invokeWith(frame, 2, nargs, static_cast<typename Drop::type*>(nullptr),
                          [v](auto&&... a) -> decltype(auto) {
                              if constexpr (Drop::takesVm)
                                  return F(v, std::forward<decltype(a)>(a)...);
                              else
                                  return F(std::forward<decltype(a)>(a)...);
                          });
    }
}

// The class a method belongs to: the member's class, or a free function's first parameter.
template<class F>
struct MethodClassOf {
    using type = std::remove_cvref_t<
        std::remove_pointer_t<typename DropSelf<typename Traits<F>::Args>::Self>>;
};
template<class F>
    requires(!std::is_void_v<typename Traits<F>::Class>)
struct MethodClassOf<F> {
    using type = typename Traits<F>::Class;
};
template<auto F>
struct MethodClass {
    using type = typename MethodClassOf<decltype(F)>::type;
};

// Method: `this` must be an instance of the method's class (or of a class derived from it).
template<auto F>
SQInteger invokeMethod(HSQUIRRELVM v, SQInteger nargs)
{
    using T = Traits<decltype(F)>;
    using C = typename MethodClass<F>::type;
    CallFrame frame(v);
    C* self = frame.top() > 0 ? instanceAt<C>(frame, 1) : nullptr;
    if (!self)
        return throwWrongThis(v);
    if constexpr (isRawMember<decltype(F)>) {
        return (self->*F)(v);
    } else if constexpr (isRawFrameMember<decltype(F)>) {
        return (self->*F)(v, frame);
    } else if constexpr (std::is_void_v<typename T::Class>) {
        using Rest = typename DropSelf<typename T::Args>::type;
        using Self = typename DropSelf<typename T::Args>::Self;
        return invokeWith(frame, 2, nargs, static_cast<Rest*>(nullptr),
                          [self](auto&&... a) -> decltype(auto) {
                              if constexpr (std::is_pointer_v<Self>)
                                  return F(self, std::forward<decltype(a)>(a)...);
                              else
                                  return F(*self, std::forward<decltype(a)>(a)...);
                          });
    } else {
        using Drop = DropVm<typename T::Args>;
        return invokeWith(frame, 2, nargs, static_cast<typename Drop::type*>(nullptr),
                          [=](auto&&... a) -> decltype(auto) {
                              if constexpr (Drop::takesVm)
                                  return (self->*F)(v, std::forward<decltype(a)>(a)...);
                              else
                                  return (self->*F)(std::forward<decltype(a)>(a)...);
                          });
    }
}

template<class P>
struct FactoryResult;
template<class T>
struct FactoryResult<std::unique_ptr<T>> {
    using type = T;
};

// Checking allocator: the factory returns an empty pointer when the object cannot be made.
template<auto F>
SQInteger invokeFactory(HSQUIRRELVM v, SQInteger nargs)
{
    using T = Traits<decltype(F)>;
    using C = typename FactoryResult<std::remove_cvref_t<typename T::Result>>::type;
    if (!canConstruct(v, 1, typeOf<C>()))
        return throwFailedCreateInstance(v);
    using Drop = DropVm<typename T::Args>;
    typename Drop::type::Storage args;
    CallFrame frame(v);
    if (const SQInteger error = Drop::type::read(frame, 2, nargs, args); error < 0)
        return error;
    std::unique_ptr<C> object = std::apply(
        [v](auto&... a) {
            if constexpr (Drop::takesVm)
                return F(v, a...);
            else
                return F(a...);
        },
        args);
    if (!object)
        return throwFailedCreateInstance(v);
    adoptInstance(v, 1, typeOf<C>(), object.release());
    return 0;
}

// Default allocator: a default-made wrapper; reads no arguments and checks none.
template<class C>
SQInteger invokeDefault(HSQUIRRELVM v, SQInteger)
{
    if (!canConstruct(v, 1, typeOf<C>()))
        return throwFailedCreateInstance(v);
    adoptInstance(v, 1, typeOf<C>(), new C());
    return 0;
}

template<class F, bool Method>
constexpr SQInteger arityOf()
{
    if constexpr (isRaw<F> || isRawMember<F> || isRawFrameMember<F>) {
        return -1;
    } else {
        using T = Traits<F>;
        if constexpr (Method && std::is_void_v<typename T::Class>)
            return DropSelf<typename T::Args>::type::count;
        else
            return DropVm<typename T::Args>::type::count;
    }
}

} // namespace Detail

// ---------------------------------------------------------------------------------------
// Rows.

using Invoke = SQInteger (*)(HSQUIRRELVM v, SQInteger nargs);

namespace Detail {

// A row's own native closure function. The script library is C code to us: no exception may
// unwind through it, so one that escapes the native becomes a script error.
template<Invoke I>
SQInteger nativeEntry(HSQUIRRELVM v)
{
    try {
        return I(v, sq_gettop(v) - 1);
    } catch (...) {
        return throwNativeFailure(v);
    }
}

// The same for a member that reads its arguments from the frame: the frame is taken once,
// `this` checked where it lies, and the member reads the rest from the same frame. Such members
// are the per-sprite drawing calls, so the member is folded into its entry (one call less).
template<auto F>
[[gnu::flatten]] SQInteger frameEntry(HSQUIRRELVM v)
{
    using C = typename MethodClass<F>::type;
    try {
        CallFrame frame(v);
        C* self = frame.top() > 0 ? instanceAt<C>(frame, 1) : nullptr;
        if (!self)
            return throwWrongThis(v);
        return (self->*F)(v, frame);
    } catch (...) {
        return throwNativeFailure(v);
    }
}

// A method's own native closure function.
template<auto F>
constexpr SQFUNCTION methodEntry()
{
    if constexpr (isRawFrameMember<decltype(F)>)
        return &frameEntry<F>;
    else
        return &nativeEntry<&invokeMethod<F>>;
}

} // namespace Detail

struct Member {
    enum class Kind { Function, Constructor, Property };
    Kind kind;
    const char* name;       // script name (unused for constructors)
    Invoke invoke;          // function, method, constructor or property getter
    Invoke setter;          // property setter; null for a getter-only property
    const char* pattern;    // type pattern checked before the call; null for none
    SQInteger arity;        // arguments after `this`, for overloads; -1 for raw functions
    const TypeInfo* owner;  // class whose instances `this` must be; null for table functions
    // `invoke` and `setter` as native closure functions of their own, used when the name has
    // this one row and no pattern; null sends the call through the row table.
    SQFUNCTION native = nullptr;
    SQFUNCTION nativeSetter = nullptr;
};

// A function in a table (`this` is the table and is ignored).
template<auto F>
constexpr Member function(const char* name, const char* pattern = nullptr)
{
    return {Member::Kind::Function, name, &Detail::invokeFunction<F>, nullptr, pattern,
            Detail::arityOf<decltype(F), false>(), nullptr,
            &Detail::nativeEntry<&Detail::invokeFunction<F>>};
}

// A method: a member function, or a free function whose first parameter is the instance.
template<auto F>
constexpr Member method(const char* name, const char* pattern = nullptr)
{
    return {Member::Kind::Function, name, &Detail::invokeMethod<F>, nullptr, pattern,
            Detail::arityOf<decltype(F), true>(), typeOf<typename Detail::MethodClass<F>::type>(),
            Detail::methodEntry<F>()};
}

// A property read through `__getTable` / written through `__setTable`.
template<auto Get, auto Set>
constexpr Member property(const char* name)
{
    return {Member::Kind::Property, name, &Detail::invokeMethod<Get>, &Detail::invokeMethod<Set>,
            nullptr, 0, typeOf<typename Detail::MethodClass<Get>::type>(),
            &Detail::nativeEntry<&Detail::invokeMethod<Get>>,
            &Detail::nativeEntry<&Detail::invokeMethod<Set>>};
}
// A property that can only be read; assigning to it is the machine's missing-index error.
template<auto Get>
constexpr Member getter(const char* name)
{
    return {Member::Kind::Property, name, &Detail::invokeMethod<Get>, nullptr, nullptr, 0,
            typeOf<typename Detail::MethodClass<Get>::type>(),
            &Detail::nativeEntry<&Detail::invokeMethod<Get>>};
}

// Checking allocator: `F` returns std::unique_ptr<T>, empty for "failed create instance".
// Several constructor rows with patterns are tried in turn.
template<auto F>
constexpr Member constructor(const char* pattern = nullptr)
{
    using C = typename Detail::FactoryResult<
        std::remove_cvref_t<typename Detail::Traits<decltype(F)>::Result>>::type;
    return {Member::Kind::Constructor, "constructor", &Detail::invokeFactory<F>, nullptr,
            pattern, Detail::arityOf<decltype(F), false>(), typeOf<C>(),
            &Detail::nativeEntry<&Detail::invokeFactory<F>>};
}
// Default allocator: a default-made T; takes no arguments and checks none.
template<class T>
constexpr Member constructor()
{
    return {Member::Kind::Constructor, "constructor", &Detail::invokeDefault<T>, nullptr, nullptr,
            -1, typeOf<T>(), &Detail::nativeEntry<&Detail::invokeDefault<T>>};
}

// A named integer constant of a constant table.
struct Constant {
    const char* name;
    SQInteger value;
};

} // namespace Quorvantis::Script
