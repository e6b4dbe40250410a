// The system library: environment variables, shell commands, clocks, dates, and removing or
// renaming files.
#include "StdUtil.h"
#include "sqstdsystem.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace QvSqStd {

namespace {

// Returns the string argument as UTF-8 for the C library calls. Its length comes from sq_getsize,
// not from a NUL.
std::string textArg(HSQUIRRELVM v, SQInteger idx)
{
    const SQChar* s = nullptr;
    sq_getstring(v, idx, &s);
    return toUtf8(s, static_cast<size_t>(sq_getsize(v, idx)));
}

SQInteger sysGetenv(HSQUIRRELVM v)
{
    const char* value = std::getenv(textArg(v, 2).c_str());
    // An unset variable returns no value, so the script gets null.
    if (!value)
        return 0;
    SqString text = fromUtf8(value, std::string(value).size());
    sq_pushstring(v, text.data(), static_cast<SQInteger>(text.size()));
    return 1;
}

SQInteger sysSystem(HSQUIRRELVM v)
{
    std::fflush(nullptr); // what the command prints comes after what the script printed
    sq_pushinteger(v, std::system(textArg(v, 2).c_str()));
    return 1;
}

SQInteger sysClock(HSQUIRRELVM v)
{
    // Reports the processor time used by the program, in seconds.
    sq_pushfloat(v, static_cast<SQFloat>(static_cast<double>(std::clock()) / CLOCKS_PER_SEC));
    return 1;
}

SQInteger sysTime(HSQUIRRELVM v)
{
    sq_pushinteger(v, static_cast<SQInteger>(std::time(nullptr)));
    return 1;
}

SQInteger sysRemove(HSQUIRRELVM v)
{
    if (std::remove(textArg(v, 2).c_str()) != 0)
        return sq_throwerror(v, _SC("remove() failed"));
    return 0;
}

SQInteger sysRename(HSQUIRRELVM v)
{
    if (std::rename(textArg(v, 2).c_str(), textArg(v, 3).c_str()) != 0)
        return sq_throwerror(v, _SC("rename() failed"));
    return 0;
}

// Expects the table on top, which is at -3 after the two pushes.
void setSlot(HSQUIRRELVM v, const SQChar* name, SQInteger value)
{
    sq_pushstring(v, name, -1);
    sq_pushinteger(v, value);
    sq_rawset(v, -3);
}

SQInteger sysDate(HSQUIRRELVM v)
{
    SQInteger top = sq_gettop(v);
    // Both arguments are optional. The time defaults to now, and any format code other than 'u'
    // gives local time.
    time_t t = top > 1 ? static_cast<time_t>(integerArg(v, 2)) : std::time(nullptr);
    SQInteger format = top > 2 ? integerArg(v, 3) : 'l';
    tm parts{};
    // The _r variants fill `parts` instead of a shared static buffer.
    bool ok = format == 'u' ? gmtime_r(&t, &parts) != nullptr : localtime_r(&t, &parts) != nullptr;
    if (!ok)
        return sq_throwerror(v, _SC("crt api failure"));
    sq_newtable(v);
    setSlot(v, _SC("sec"), parts.tm_sec);
    setSlot(v, _SC("min"), parts.tm_min);
    setSlot(v, _SC("hour"), parts.tm_hour);
    // As struct tm gives them, the month runs 0 to 11 and wday counts Sunday as 0; only the year
    // is adjusted, by 1900. With t 0 and 'u', the table reads year 1970, month 0, day 1, wday 4.
    setSlot(v, _SC("day"), parts.tm_mday);
    setSlot(v, _SC("month"), parts.tm_mon);
    setSlot(v, _SC("year"), static_cast<SQInteger>(parts.tm_year) + 1900);
    setSlot(v, _SC("wday"), parts.tm_wday);
    setSlot(v, _SC("yday"), parts.tm_yday);
    return 1;
}

// A count of -1 lets date take 0 to 2 arguments. clock and time have a count of 0 and no mask, so
// their arguments are not checked.
const StdFunction systemFunctions[] = {
    {_SC("getenv"), sysGetenv, 2, _SC(".s")},
    {_SC("system"), sysSystem, 2, _SC(".s")},
    {_SC("date"), sysDate, -1, _SC(".nn")},
    {_SC("clock"), sysClock, 0, nullptr},
    {_SC("time"), sysTime, 0, nullptr},
    {_SC("remove"), sysRemove, 2, _SC(".s")},
    {_SC("rename"), sysRename, 3, _SC(".ss")},
};

} // namespace

} // namespace QvSqStd

using namespace QvSqStd;

// Adds the functions to the table on top of the stack.
SQRESULT sqstd_register_systemlib(HSQUIRRELVM v)
{
    registerFunctions(v, sq_gettop(v), systemFunctions, sizeof(systemFunctions) / sizeof(systemFunctions[0]));
    return SQ_OK;
}
