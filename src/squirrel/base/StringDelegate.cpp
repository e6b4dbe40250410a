// Default delegate of strings: length, conversion to numbers, `slice`, `find` and case changes.
// Lengths and indices count character units (bytes for 8-bit builds, UTF-16 units for 16-bit).
#include "BaseUtil.h"

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <locale.h>
#include <string>
#include <string_view>

using namespace QvSqBase;

namespace {

// The argument as 8-bit text up to its first zero unit; a unit outside ASCII ends any number.
std::string asciiText(HSQUIRRELVM v, SQInteger idx)
{
    const SQChar* s = nullptr;
    sq_getstring(v, idx, &s);
    SQInteger n = sq_getsize(v, idx);
    std::string out;
    out.reserve(static_cast<size_t>(n));
    for (SQInteger i = 0; i < n && s[i] != 0; ++i) {
        auto c = static_cast<uint32_t>(static_cast<std::make_unsigned_t<SQChar>>(s[i]));
        out.push_back(c < 128 ? static_cast<char>(c) : '\x01');
    }
    return out;
}

// A string reads as a float when it holds a '.' (or, for bases up to 13, where 'e' is not a
// digit, an exponent mark) anywhere, and as an integer in `base` otherwise; both conversions
// then take what they can read. This is how the packaged machine converts, "1.9".tointeger()
// and "123e".tofloat() included.
struct Number {
    bool ok = false;
    bool isFloat = false;
    SQInteger i = 0;
    SQFloat f = 0;
};

Number readNumber(const std::string& text, SQInteger base)
{
    Number n;
    bool eIsDigit = base > 13;
    n.isFloat = text.find('.') != std::string::npos
                || (!eIsDigit && text.find_first_of("eE") != std::string::npos);
    const char* start = text.c_str();
    char* end = nullptr;
    if (n.isFloat) {
        // Read in the C locale, whatever locale the host has set.
        static locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        double d = cLocale ? strtod_l(start, &end, cLocale) : std::strtod(start, &end);
        n.ok = end != start;
        n.f = static_cast<SQFloat>(d);
    } else if (base != 0 && (base < 2 || base > 36)) {
        n.ok = true; // an impossible base reads nothing, without an error
    } else {
        long long value = std::strtoll(start, &end, static_cast<int>(base));
        n.ok = end != start;
        n.i = static_cast<SQInteger>(value);
    }
    return n;
}

SQInteger string_len(HSQUIRRELVM v)
{
    sq_pushinteger(v, sq_getsize(v, 1));
    return 1;
}

SQInteger string_tointeger(HSQUIRRELVM v)
{
    SQInteger base = sq_gettop(v) >= 2 ? intArg(v, 2) : 10;
    Number n = readNumber(asciiText(v, 1), base);
    if (!n.ok)
        return sq_throwerror(v, _SC("cannot convert the string"));
    sq_pushinteger(v, n.isFloat ? floatToInt(n.f) : n.i);
    return 1;
}

SQInteger string_tofloat(HSQUIRRELVM v)
{
    Number n = readNumber(asciiText(v, 1), 10);
    if (!n.ok)
        return sq_throwerror(v, _SC("cannot convert the string"));
    sq_pushfloat(v, n.isFloat ? n.f : static_cast<SQFloat>(n.i));
    return 1;
}

SQInteger string_tostring(HSQUIRRELVM v)
{
    sq_push(v, 1);
    return 1;
}

SQInteger string_slice(HSQUIRRELVM v)
{
    SQInteger start = 0, end = 0;
    if (!sliceRange(v, 2, sq_getsize(v, 1), start, end))
        return SQ_ERROR;
    const SQChar* s = nullptr;
    sq_getstring(v, 1, &s);
    sq_pushstring(v, s + start, end - start);
    return 1;
}

SQInteger string_find(HSQUIRRELVM v)
{
    const SQChar* s = nullptr;
    const SQChar* sub = nullptr;
    sq_getstring(v, 1, &s);
    sq_getstring(v, 2, &sub);
    std::basic_string_view<SQChar> hay(s, static_cast<size_t>(sq_getsize(v, 1)));
    std::basic_string_view<SQChar> needle(sub, static_cast<size_t>(sq_getsize(v, 2)));
    SQInteger start = sq_gettop(v) >= 3 ? intArg(v, 3) : 0;
    if (start >= 0 && start < static_cast<SQInteger>(hay.size())) {
        size_t at = hay.find(needle, static_cast<size_t>(start));
        if (at != hay.npos) {
            sq_pushinteger(v, static_cast<SQInteger>(at));
            return 1;
        }
    }
    sq_pushnull(v);
    return 1;
}

// ASCII letters only, in both widths, so results do not depend on the host's locale.
SQInteger changeCase(HSQUIRRELVM v, bool upper)
{
    SQInteger len = sq_getsize(v, 1);
    SQInteger start = 0, end = 0;
    if (!sliceRange(v, 2, len, start, end))
        return SQ_ERROR;
    const SQChar* s = nullptr;
    sq_getstring(v, 1, &s);
    SqText text(s, static_cast<size_t>(len));
    for (SQInteger i = start; i < end; ++i) {
        SQChar& c = text[static_cast<size_t>(i)];
        if (upper && c >= 'a' && c <= 'z')
            c = static_cast<SQChar>(c - 'a' + 'A');
        else if (!upper && c >= 'A' && c <= 'Z')
            c = static_cast<SQChar>(c - 'A' + 'a');
    }
    sq_pushstring(v, text.data(), len);
    return 1;
}

SQInteger string_tolower(HSQUIRRELVM v)
{
    return changeCase(v, false);
}

SQInteger string_toupper(HSQUIRRELVM v)
{
    return changeCase(v, true);
}

} // namespace

namespace QvSqBase {

const SQRegFunction stringDelegate[] = {
    {_SC("len"), string_len, 1, _SC("s")},
    {_SC("tointeger"), string_tointeger, -1, _SC("sn")},
    {_SC("tofloat"), string_tofloat, 1, _SC("s")},
    {_SC("tostring"), string_tostring, 1, _SC(".")},
    {_SC("slice"), string_slice, -1, _SC("snn")},
    {_SC("find"), string_find, -2, _SC("ssn")},
    {_SC("tolower"), string_tolower, -1, _SC("snn")},
    {_SC("toupper"), string_toupper, -1, _SC("snn")},
    {_SC("weakref"), delegateWeakRef, 1, nullptr},
    {nullptr, nullptr, 0, nullptr}};

} // namespace QvSqBase
