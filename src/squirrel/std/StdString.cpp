// The string library: format, strip/lstrip/rstrip, split, escape, startswith/endswith, and
// the regexp class over the engine in StdRegex.cpp.
#include "StdUtil.h"
#include "sqstdstring.h"

#include <cstdio>
#include <cstring>

namespace QvSqStd {

namespace {

// Limits of one conversion specification (digits of width and precision, and its length).
constexpr int kMaxWidthDigits = 2;
constexpr long kMaxSpecLength = 20;

SQInteger integerOf(HSQUIRRELVM v, SQInteger idx)
{
    if (sq_gettype(v, idx) == OT_FLOAT) {
        SQFloat f = 0;
        sq_getfloat(v, idx, &f);
        return floatToInteger(f);
    }
    SQInteger i = 0;
    sq_getinteger(v, idx, &i);
    return i;
}

SQFloat floatOf(HSQUIRRELVM v, SQInteger idx)
{
    if (sq_gettype(v, idx) == OT_INTEGER)
        return static_cast<SQFloat>(integerOf(v, idx));
    SQFloat f = 0;
    sq_getfloat(v, idx, &f);
    return f;
}

void pad(SqString& out, const SQChar* s, size_t len, bool left, long width)
{
    long fill = width > static_cast<long>(len) ? width - static_cast<long>(len) : 0;
    if (!left)
        out.append(static_cast<size_t>(fill), ' ');
    out.append(s, len);
    if (left)
        out.append(static_cast<size_t>(fill), ' ');
}

} // namespace

} // namespace QvSqStd

using namespace QvSqStd;

SQRESULT sqstd_format(HSQUIRRELVM v, SQInteger nformatstringidx, SQInteger* outlen, SQChar** output)
{
    const SQChar* format = nullptr;
    if (SQ_FAILED(sq_getstring(v, nformatstringidx, &format)))
        return SQ_ERROR;
    SQInteger formatLen = sq_getsize(v, nformatstringidx);
    SQInteger nparam = nformatstringidx + 1;
    SqString out;
    SQInteger n = 0;
    while (n < formatLen) {
        if (format[n] != '%') {
            out.push_back(format[n++]);
            continue;
        }
        if (n + 1 < formatLen && format[n + 1] == '%') {
            out.push_back('%');
            n += 2;
            continue;
        }
        ++n;
        if (nparam > sq_gettop(v))
            return sq_throwerror(v, _SC("not enough paramters for the given format string"));
        std::string spec = "%";
        SQInteger start = n;
        bool left = false;
        while (n < formatLen && (format[n] == '-' || format[n] == '+' || format[n] == ' ' || format[n] == '#' || format[n] == '0')) {
            left = left || format[n] == '-';
            spec.push_back(static_cast<char>(format[n++]));
        }
        long width = 0, precision = -1;
        int digits = 0;
        while (n < formatLen && isDigit(format[n])) {
            width = width * 10 + (format[n] - '0');
            spec.push_back(static_cast<char>(format[n++]));
            if (++digits >= kMaxWidthDigits + 1)
                return sq_throwerror(v, _SC("width format too long"));
        }
        if (n < formatLen && format[n] == '.') {
            spec.push_back('.');
            ++n;
            precision = 0;
            digits = 0;
            while (n < formatLen && isDigit(format[n])) {
                precision = precision * 10 + (format[n] - '0');
                spec.push_back(static_cast<char>(format[n++]));
                if (++digits >= kMaxWidthDigits + 1)
                    return sq_throwerror(v, _SC("precision format too long"));
            }
        }
        if (n - start > kMaxSpecLength)
            return sq_throwerror(v, _SC("format too long"));
        SQChar conv = n < formatLen ? format[n] : 0;
        ++n;
        char buf[512];
        int written = 0;
        switch (conv) {
        case 'd': case 'i': case 'o': case 'u': case 'x': case 'X': case 'c': {
            SQObjectType t = sq_gettype(v, nparam);
            if (t != OT_INTEGER && t != OT_FLOAT)
                return sq_throwerror(v, _SC("integer expected for the specified format"));
            SQInteger value = integerOf(v, nparam);
            if (conv == 'c') {
                SQChar c = static_cast<SQChar>(value);
                pad(out, &c, 1, left, width);
                break;
            }
            spec += "ll";
            spec.push_back(static_cast<char>(conv));
            if (conv == 'd' || conv == 'i')
                written = std::snprintf(buf, sizeof buf, spec.c_str(), static_cast<long long>(value));
            else
                written = std::snprintf(buf, sizeof buf, spec.c_str(), static_cast<unsigned long long>(value));
            break;
        }
        case 'f': case 'e': case 'E': case 'g': case 'G': {
            SQObjectType t = sq_gettype(v, nparam);
            if (t != OT_INTEGER && t != OT_FLOAT)
                return sq_throwerror(v, _SC("float expected for the specified format"));
            spec.push_back(static_cast<char>(conv));
            written = std::snprintf(buf, sizeof buf, spec.c_str(), static_cast<double>(floatOf(v, nparam)));
            break;
        }
        case 's': {
            const SQChar* s = nullptr;
            if (sq_gettype(v, nparam) != OT_STRING || SQ_FAILED(sq_getstring(v, nparam, &s)))
                return sq_throwerror(v, _SC("string expected for the specified format"));
            size_t len = static_cast<size_t>(sq_getsize(v, nparam));
            if (precision >= 0 && static_cast<size_t>(precision) < len)
                len = static_cast<size_t>(precision);
            pad(out, s, len, left, width);
            break;
        }
        default:
            return sq_throwerror(v, _SC("invalid format"));
        }
        if (written > 0)
            out += widen(buf, static_cast<size_t>(written < static_cast<int>(sizeof buf) ? written : static_cast<int>(sizeof buf) - 1));
        ++nparam;
    }
    SQChar* pad = sq_getscratchpad(v, static_cast<SQInteger>((out.size() + 1) * sizeof(SQChar)));
    if (!pad)
        return sq_throwerror(v, _SC("out of memory"));
    std::memcpy(pad, out.data(), out.size() * sizeof(SQChar));
    pad[out.size()] = 0;
    *outlen = static_cast<SQInteger>(out.size());
    *output = pad;
    return SQ_OK;
}

namespace QvSqStd {

namespace {

SQInteger strFormat(HSQUIRRELVM v)
{
    SQChar* dest = nullptr;
    SQInteger length = 0;
    if (SQ_FAILED(sqstd_format(v, 2, &length, &dest)))
        return SQ_ERROR;
    sq_pushstring(v, dest, length);
    return 1;
}

struct Text {
    const SQChar* s = nullptr;
    SQInteger len = 0;
};

Text textArg(HSQUIRRELVM v, SQInteger idx)
{
    Text t;
    sq_getstring(v, idx, &t.s);
    t.len = sq_getsize(v, idx);
    return t;
}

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
        auto code = static_cast<unsigned long>(static_cast<std::make_unsigned_t<SQChar>>(c));
        // Two hex digits as the 8-bit build writes them; the 16-bit build reads up to four, so
        // it writes four when two would run into a following hex digit or cannot hold the code.
        bool wide = sizeof(SQChar) > 1 && (code > 0xFF || (i + 1 < t.len && isXDigit(t.s[i + 1])));
        int n = std::snprintf(buf, sizeof buf, wide ? "\\x%04lx" : "\\x%02lx", code);
        out += widen(buf, static_cast<size_t>(n));
    }
    sq_pushstring(v, out.data(), static_cast<SQInteger>(out.size()));
    return 1;
}

SQInteger strStartswith(HSQUIRRELVM v)
{
    Text t = textArg(v, 2), p = textArg(v, 3);
    sq_pushbool(v, p.len <= t.len && std::memcmp(t.s, p.s, static_cast<size_t>(p.len) * sizeof(SQChar)) == 0);
    return 1;
}

SQInteger strEndswith(HSQUIRRELVM v)
{
    Text t = textArg(v, 2), p = textArg(v, 3);
    sq_pushbool(v, p.len <= t.len && std::memcmp(t.s + t.len - p.len, p.s, static_cast<size_t>(p.len) * sizeof(SQChar)) == 0);
    return 1;
}

// --- the regexp class ---

SQUserPointer regexpTag() { return reinterpret_cast<SQUserPointer>(&regexpTag); }

SQInteger releaseRex(SQUserPointer p, SQInteger)
{
    sqstd_rex_free(static_cast<SQRex*>(p));
    return 1;
}

SQRESULT getRex(HSQUIRRELVM v, SQRex** rex)
{
    SQUserPointer up = nullptr;
    if (SQ_FAILED(sq_getinstanceup(v, 1, &up, regexpTag())) || !up)
        return sq_throwerror(v, _SC("invalid type tag"));
    *rex = static_cast<SQRex*>(up);
    return SQ_OK;
}

void pushMatch(HSQUIRRELVM v, SQInteger begin, SQInteger end)
{
    sq_newtable(v);
    sq_pushstring(v, _SC("begin"), -1);
    sq_pushinteger(v, begin);
    sq_rawset(v, -3);
    sq_pushstring(v, _SC("end"), -1);
    sq_pushinteger(v, end);
    sq_rawset(v, -3);
}

// The subject and the start index of search/capture; false when the start is outside it.
bool subject(HSQUIRRELVM v, Text* t, SQInteger* start)
{
    *t = textArg(v, 2);
    *start = 0;
    if (sq_gettop(v) > 2)
        *start = integerOf(v, 3);
    return *start >= 0 && *start <= t->len;
}

SQInteger rexConstructor(HSQUIRRELVM v)
{
    const SQChar* pattern = nullptr;
    sq_getstring(v, 2, &pattern);
    const SQChar* error = nullptr;
    SQRex* rex = sqstd_rex_compile(pattern, &error);
    if (!rex)
        return sq_throwerror(v, error ? error : _SC("invalid pattern"));
    // Calling the constructor again on a made regexp replaces its pattern.
    SQUserPointer old = nullptr;
    if (sq_getreleasehook(v, 1) != releaseRex || SQ_FAILED(sq_getinstanceup(v, 1, &old, nullptr)))
        old = nullptr;
    if (SQ_FAILED(sq_setinstanceup(v, 1, rex))) {
        sqstd_rex_free(rex);
        return sq_throwerror(v, _SC("invalid pattern"));
    }
    sq_setreleasehook(v, 1, releaseRex);
    sqstd_rex_free(static_cast<SQRex*>(old));
    return 0;
}

SQInteger rexSearch(HSQUIRRELVM v)
{
    SQRex* rex;
    if (SQ_FAILED(getRex(v, &rex)))
        return SQ_ERROR;
    Text t;
    SQInteger start;
    if (!subject(v, &t, &start))
        return 0;
    const SQChar *b, *e;
    if (!sqstd_rex_searchrange(rex, t.s + start, t.s + t.len, &b, &e))
        return 0;
    pushMatch(v, b - t.s, e - t.s);
    return 1;
}

SQInteger rexCapture(HSQUIRRELVM v)
{
    SQRex* rex;
    if (SQ_FAILED(getRex(v, &rex)))
        return SQ_ERROR;
    Text t;
    SQInteger start;
    if (!subject(v, &t, &start))
        return 0;
    const SQChar *b, *e;
    if (!sqstd_rex_searchrange(rex, t.s + start, t.s + t.len, &b, &e))
        return 0;
    SQInteger n = sqstd_rex_getsubexpcount(rex);
    sq_newarray(v, 0);
    for (SQInteger i = 0; i < n; ++i) {
        SQRexMatch m;
        sqstd_rex_getsubexp(rex, i, &m);
        if (m.begin && m.len > 0)
            pushMatch(v, m.begin - t.s, m.begin - t.s + m.len);
        else
            pushMatch(v, 0, 0); // an empty or unused capture, as it has always been reported
        sq_arrayappend(v, -2);
    }
    return 1;
}

SQInteger rexMatch(HSQUIRRELVM v)
{
    SQRex* rex;
    if (SQ_FAILED(getRex(v, &rex)))
        return SQ_ERROR;
    Text t = textArg(v, 2);
    // The subject may hold NULs: match over its full length.
    sq_pushbool(v, rexMatchRange(rex, t.s, t.s + t.len));
    return 1;
}

SQInteger rexSubexpcount(HSQUIRRELVM v)
{
    SQRex* rex;
    if (SQ_FAILED(getRex(v, &rex)))
        return SQ_ERROR;
    sq_pushinteger(v, sqstd_rex_getsubexpcount(rex));
    return 1;
}

SQInteger rexTypeof(HSQUIRRELVM v)
{
    sq_pushstring(v, _SC("regexp"), -1);
    return 1;
}

const StdFunction rexMethods[] = {
    {_SC("constructor"), rexConstructor, 2, _SC("xs")},
    {_SC("search"), rexSearch, -2, _SC("xsn")},
    {_SC("match"), rexMatch, 2, _SC("xs")},
    {_SC("capture"), rexCapture, -2, _SC("xsn")},
    {_SC("subexpcount"), rexSubexpcount, 1, _SC("x")},
    {_SC("_typeof"), rexTypeof, 1, _SC("x")},
};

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

SQRESULT sqstd_register_stringlib(HSQUIRRELVM v)
{
    SQInteger top = sq_gettop(v);
    sq_pushstring(v, _SC("regexp"), -1);
    sq_newclass(v, SQFalse);
    sq_settypetag(v, -1, regexpTag());
    registerFunctions(v, -1, rexMethods, sizeof(rexMethods) / sizeof(rexMethods[0]));
    sq_newslot(v, top, SQFalse);
    registerFunctions(v, top, stringFunctions, sizeof(stringFunctions) / sizeof(stringFunctions[0]));
    sq_settop(v, top);
    return SQ_OK;
}
