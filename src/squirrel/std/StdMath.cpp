// The math library: the C runtime's functions over script numbers, rand/srand, PI, RAND_MAX.
#include "StdUtil.h"
#include "sqstdmath.h"

#include <cmath>
#include <cstdlib>

namespace QvSqStd {

namespace {

// Binding each C function as a template argument gives every table entry its own native function.
// Index 2 is the first script argument, after the implicit this, and the return value 1 means one
// value was pushed.
template <SQFloat (*F)(SQFloat)> SQInteger unary(HSQUIRRELVM v)
{
    sq_pushfloat(v, F(floatArg(v, 2)));
    return 1;
}

SQFloat fSqrt(SQFloat x) { return std::sqrt(x); }
SQFloat fSin(SQFloat x) { return std::sin(x); }
SQFloat fCos(SQFloat x) { return std::cos(x); }
SQFloat fTan(SQFloat x) { return std::tan(x); }
SQFloat fAsin(SQFloat x) { return std::asin(x); }
SQFloat fAcos(SQFloat x) { return std::acos(x); }
SQFloat fAtan(SQFloat x) { return std::atan(x); }
SQFloat fLog(SQFloat x) { return std::log(x); }
SQFloat fLog10(SQFloat x) { return std::log10(x); }
SQFloat fExp(SQFloat x) { return std::exp(x); }
SQFloat fFabs(SQFloat x) { return std::fabs(x); }
SQFloat fFloor(SQFloat x) { return std::floor(x); }
SQFloat fCeil(SQFloat x) { return std::ceil(x); }

SQInteger mathAtan2(HSQUIRRELVM v)
{
    sq_pushfloat(v, std::atan2(floatArg(v, 2), floatArg(v, 3)));
    return 1;
}

SQInteger mathPow(HSQUIRRELVM v)
{
    sq_pushfloat(v, std::pow(floatArg(v, 2), floatArg(v, 3)));
    return 1;
}

// abs works on the integer read through integerArg and returns an integer; fabs keeps the value as
// a float.
SQInteger mathAbs(HSQUIRRELVM v)
{
    SQInteger i = integerArg(v, 2);
    // The most negative integer has no positive counterpart: it stays as it is (wrapping).
    sq_pushinteger(v, i < 0 ? static_cast<SQInteger>(0 - static_cast<SQUnsignedInteger>(i)) : i);
    return 1;
}

SQInteger mathSrand(HSQUIRRELVM v)
{
    SQInteger seed = integerArg(v, 2);
    // The seed is truncated to unsigned, and it seeds the C runtime's single generator, the same
    // one rand below reads.
    std::srand(static_cast<unsigned>(seed));
    return 0;
}

SQInteger mathRand(HSQUIRRELVM v)
{
    // The result lies between 0 and RAND_MAX, which is exported with the same value so scripts can
    // scale it.
    sq_pushinteger(v, std::rand());
    return 1;
}

// Each entry pairs a script name with its native function. The count includes the implicit this,
// which is why the one-argument functions list 2 and rand, taking none, lists 1.
const StdFunction mathFunctions[] = {
    {_SC("sqrt"), unary<fSqrt>, 2, _SC(".n")},
    {_SC("sin"), unary<fSin>, 2, _SC(".n")},
    {_SC("cos"), unary<fCos>, 2, _SC(".n")},
    {_SC("asin"), unary<fAsin>, 2, _SC(".n")},
    {_SC("acos"), unary<fAcos>, 2, _SC(".n")},
    {_SC("log"), unary<fLog>, 2, _SC(".n")},
    {_SC("log10"), unary<fLog10>, 2, _SC(".n")},
    {_SC("tan"), unary<fTan>, 2, _SC(".n")},
    {_SC("atan"), unary<fAtan>, 2, _SC(".n")},
    {_SC("atan2"), mathAtan2, 3, _SC(".nn")},
    {_SC("pow"), mathPow, 3, _SC(".nn")},
    {_SC("floor"), unary<fFloor>, 2, _SC(".n")},
    {_SC("ceil"), unary<fCeil>, 2, _SC(".n")},
    {_SC("exp"), unary<fExp>, 2, _SC(".n")},
    {_SC("srand"), mathSrand, 2, _SC(".n")},
    {_SC("rand"), mathRand, 1, nullptr},
    {_SC("fabs"), unary<fFabs>, 2, _SC(".n")},
    {_SC("abs"), mathAbs, 2, _SC(".n")},
};

} // namespace

} // namespace QvSqStd

using namespace QvSqStd;

SQRESULT sqstd_register_mathlib(HSQUIRRELVM v)
{
    // The table to fill is at the top of the stack. The functions and the two constants become
    // slots in it, and settop drops anything left above it, so the stack ends as it began.
    SQInteger top = sq_gettop(v);
    registerFunctions(v, top, mathFunctions, sizeof(mathFunctions) / sizeof(mathFunctions[0]));
    sq_pushstring(v, _SC("RAND_MAX"), -1);
    sq_pushinteger(v, RAND_MAX);
    sq_newslot(v, top, SQFalse);
    sq_pushstring(v, _SC("PI"), -1);
    sq_pushfloat(v, static_cast<SQFloat>(3.14159265358979323846));
    sq_newslot(v, top, SQFalse);
    sq_settop(v, top);
    return SQ_OK;
}
