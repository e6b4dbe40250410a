// The string library's functions (format, strip, lstrip, rstrip, split, escape, startswith,
// endswith) and its registration with the regexp class.
#include "StdRegexpClass.h"
#include "StdUtil.h"
#include "sqstdstring.h"

#include <cstdio>
#include <cstring>
#include <type_traits>

namespace QvSqStd {

namespace {

// sqstd_format reads the format at 2 and the values after it. The result is pushed with its
// length, so NULs in it survive.
SQInteger strFormat(HSQUIRRELVM v)
{
    SQChar* dest = nullptr;
    SQInteger length = 0;
    if (SQ_FAILED(sqstd_format(v, 2, &length, &dest)))
        return SQ_ERROR;
    sq_pushstring(v, dest, length);
    return 1;
}

// Moves b forward and e back over ASCII whitespace only. "  ab \n" gives "ab", and an all-space
// string gives "" because the second loop stops at b.
SQInteger strip(HSQUIRRELVM v, bool front, bool back)
{
    Text t = textArg(v, 2);
    SQInteger b = 0, e = t.len;
    while (front && b < e && isSpace(t.s[b]))
        ++b;
    while (back && e > b && isSpace(t.s[e - 1]))
        --e;
    sq_pushstring(v, t.s + b, e - b);
    return 1;
}

SQInteger strStrip(HSQUIRRELVM v) { return strip(v, true, true); }
SQInteger strLstrip(HSQUIRRELVM v) { return strip(v, true, false); }
SQInteger strRstrip(HSQUIRRELVM v) { return strip(v, false, true); }

// Every character of seps splits on its own. Adjacent separators give empty items, but a trailing
// one adds none: "a,,b," with "," gives ["a", "", "b"], and "" gives an empty array.
SQInteger strSplit(HSQUIRRELVM v)
{
    Text t = textArg(v, 2);
    Text seps = textArg(v, 3);
    if (seps.len == 0)
        return sq_throwerror(v, _SC("empty separators string"));
    sq_newarray(v, 0);
    SQInteger start = 0;
    for (SQInteger i = 0; i < t.len; ++i) {
        bool isSep = false;
        for (SQInteger k = 0; k < seps.len && !isSep; ++k)
            isSep = t.s[i] == seps.s[k];
        if (isSep) {
            sq_pushstring(v, t.s + start, i - start);
            sq_arrayappend(v, -2);
            start = i + 1;
        }
    }
    if (t.len - start > 0) {
        sq_pushstring(v, t.s + start, t.len - start);
        sq_arrayappend(v, -2);
    }
    return 1;
}

// Quotes, backslash and NUL get two-character escapes, and printable ASCII stays as it is.
// Anything else becomes a \x code, so a tab gives "\x09".
SQInteger strEscape(HSQUIRRELVM v)
{
    Text t = textArg(v, 2);
    SqString out;
    out.reserve(static_cast<size_t>(t.len));
    for (SQInteger i = 0; i < t.len; ++i) {
        SQChar c = t.s[i];
        switch (c) {
        case '"': out += _SC("\\\""); continue;
        case '\'': out += _SC("\\'"); continue;
        case '\\': out += _SC("\\\\"); continue;
        case 0: out += _SC("\\0"); continue;
        default: break;
        }
        if (isPrint(c)) {
            out.push_back(c);
            continue;
        }
        char buf[16];
        // The unsigned detour keeps an 8-bit char such as 0xE9 at 233 instead of a negative
        // number.
        auto code = static_cast<unsigned long>(static_cast<std::make_unsigned_t<SQChar>>(c));
        // Two hex digits as the 8-bit build writes them; the 16-bit build reads up to four, so
        // it writes four when two would run into a following hex digit or cannot hold the code.
        bool wide = sizeof(SQChar) > 1 && (code > 0xFF || (i + 1 < t.len && isXDigit(t.s[i + 1])));
        // In the 16-bit build a tab followed by "a" becomes "\x0009a", and U+263A becomes
        // "\x263a". The output is at most six characters, so buf cannot fill.
        int n = std::snprintf(buf, sizeof buf, wide ? "\\x%04lx" : "\\x%02lx", code);
        out += widen(buf, static_cast<size_t>(n));
    }
    sq_pushstring(v, out.data(), static_cast<SQInteger>(out.size()));
    return 1;
}

SQInteger strStartswith(HSQUIRRELVM v)
{
    Text t = textArg(v, 2), p = textArg(v, 3);
    // The length test comes first, so memcmp never reads past the subject. An empty prefix always
    // matches, and NULs are compared like any other character.
    sq_pushbool(v, p.len <= t.len && std::memcmp(t.s, p.s, static_cast<size_t>(p.len) * sizeof(SQChar)) == 0);
    return 1;
}

SQInteger strEndswith(HSQUIRRELVM v)
{
    Text t = textArg(v, 2), p = textArg(v, 3);
    // Compares the last p.len characters of t with the suffix.
    sq_pushbool(v, p.len <= t.len && std::memcmp(t.s + t.len - p.len, p.s, static_cast<size_t>(p.len) * sizeof(SQChar)) == 0);
    return 1;
}

const StdFunction stringFunctions[] = {
    {_SC("format"), strFormat, -2, _SC(".s")},
    {_SC("strip"), strStrip, 2, _SC(".s")},
    {_SC("lstrip"), strLstrip, 2, _SC(".s")},
    {_SC("rstrip"), strRstrip, 2, _SC(".s")},
    {_SC("split"), strSplit, 3, _SC(".ss")},
    {_SC("escape"), strEscape, 2, _SC(".s")},
    {_SC("startswith"), strStartswith, 3, _SC(".ss")},
    {_SC("endswith"), strEndswith, 3, _SC(".ss")},
};


} // namespace

} // namespace QvSqStd

using namespace QvSqStd;

// Expects the target table on top. Both registrations use its absolute index, and settop then
// drops anything left above it.
SQRESULT sqstd_register_stringlib(HSQUIRRELVM v)
{
    SQInteger top = sq_gettop(v);
    registerRegexpClass(v, top);
    registerFunctions(v, top, stringFunctions, sizeof(stringFunctions) / sizeof(stringFunctions[0]));
    sq_settop(v, top);
    return SQ_OK;
}

