// Default delegate of strings: length, conversion to numbers, `slice`, `find` and case changes.
// Lengths and indices count character units (bytes for 8-bit builds, UTF-16 units for 16-bit).
#include "BaseUtil.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace QvSqBase;

namespace {

// The digits and signs of the argument as 8-bit text; any unit outside ASCII ends a number.
std::string asciiText(HSQUIRRELVM v, SQInteger idx)
{
    const SQChar* s = nullptr;
    sq_getstring(v, idx, &s);
    SQInteger n = sq_getsize(v, idx);
    std::string out;
    out.reserve(static_cast<size_t>(n));
    for (SQInteger i = 0; i < n; ++i) {
        auto c = static_cast<unsigned long>(static_cast<std::make_unsigned_t<SQChar>>(s[i]));
        out.push_back(c < 128 && c != 0 ? static_cast<char>(c) : '\x01');
    }
    return out;
}

bool isSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

SQInteger string_len(HSQUIRRELVM v)
{
    sq_pushinteger(v, sq_getsize(v, 1));
    return 1;
}

SQInteger string_tointeger(HSQUIRRELVM v)
{
    SQInteger base = sq_gettop(v) >= 2 ? intArg(v, 2) : 10;
    if (base != 0 && (base < 2 || base > 36)) {
        sq_pushinteger(v, 0); // an impossible base reads nothing, without an error
        return 1;
    }
    std::string text = asciiText(v, 1);
    char* end = nullptr;
    long long n = std::strtoll(text.c_str(), &end, static_cast<int>(base));
    if (end == text.c_str())
        return sq_throwerror(v, _SC("cannot convert the string"));
    sq_pushinteger(v, static_cast<SQInteger>(n));
    return 1;
}

SQInteger string_tofloat(HSQUIRRELVM v)
{
    // Decimal notation only: no hexadecimal floats, no "inf" or "nan" words.
    std::string text = asciiText(v, 1);
    size_t i = 0;
    while (i < text.size() && isSpace(text[i]))
        ++i;
    size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i, ++digits;
    }
    if (digits == 0)
        return sq_throwerror(v, _SC("cannot convert the string"));
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (j < text.size() && text[j] >= '0' && text[j] <= '9') {
            while (j < text.size() && text[j] >= '0' && text[j] <= '9')
                ++j;
            i = j;
        }
    }
    std::string number = text.substr(start, i - start);
    sq_pushfloat(v, static_cast<SQFloat>(std::strtod(number.c_str(), nullptr)));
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
