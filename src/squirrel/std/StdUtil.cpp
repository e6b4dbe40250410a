// Registration tables and width-independent text helpers for the standard libraries.
#include "StdUtil.h"

#include <cctype>
#include <cstdint>
#include <type_traits>

namespace QvSqStd {

// A relative idx is made absolute first, because the name and closure pushed next would shift it:
// with 5 values on the stack, -1 becomes 5. sq_newslot then pops both.
void registerFunction(HSQUIRRELVM v, SQInteger idx, const StdFunction& fn)
{
    if (idx < 0)
        idx = sq_gettop(v) + idx + 1;
    sq_pushstring(v, fn.name, -1);
    sq_newclosure(v, fn.func, 0);
    sq_setparamscheck(v, fn.nparams, fn.typemask);
    sq_setnativeclosurename(v, -1, fn.name);
    sq_newslot(v, idx, SQFalse);
}

// Converted here as well, so each registerFunction call gets the same absolute slot.
void registerFunctions(HSQUIRRELVM v, SQInteger idx, const StdFunction* fns, size_t count)
{
    if (idx < 0)
        idx = sq_gettop(v) + idx + 1;
    for (size_t i = 0; i < count; ++i)
        registerFunction(v, idx, fns[i]);
}

// Maps each byte to the code of the same value through unsigned char, so 0xE9 stays 233 instead of
// going negative. It does not decode UTF-8.
SqString widen(const char* s, size_t len)
{
    SqString out;
    out.reserve(len);
    for (size_t i = 0; i < len; ++i)
        out.push_back(static_cast<SQChar>(static_cast<unsigned char>(s[i])));
    return out;
}

SQInteger floatToInteger(SQFloat f)
{
    constexpr double limit = 9223372036854775808.0; // 2^63
    double d = static_cast<double>(f);
    // Written as a negated range test so that NaN, for which both comparisons are false, also
    // takes this branch. 1e19 gives INT64_MIN, and -3.7 gives -3.
    if (!(d > -limit && d < limit))
        return INT64_MIN;
    return static_cast<SQInteger>(d);
}

SQInteger integerArg(HSQUIRRELVM v, SQInteger idx)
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

Text textArg(HSQUIRRELVM v, SQInteger idx)
{
    Text t;
    sq_getstring(v, idx, &t.s);
    // The length comes from sq_getsize, so embedded NULs are counted.
    t.len = sq_getsize(v, idx);
    return t;
}

SQFloat floatArg(HSQUIRRELVM v, SQInteger idx)
{
    if (sq_gettype(v, idx) == OT_INTEGER)
        return static_cast<SQFloat>(integerArg(v, idx));
    SQFloat f = 0;
    sq_getfloat(v, idx, &f);
    return f;
}

// Counts up to the first NUL, so s must be non-null and terminated.
size_t sqLength(const SQChar* s)
{
    size_t n = 0;
    while (s[n])
        ++n;
    return n;
}

std::string utf16ToUtf8(const char16_t* s, size_t len)
{
    std::string out;
    out.reserve(len);
    for (size_t i = 0; i < len; ++i) {
        uint32_t c = s[i];
        // A high surrogate followed by a low one is combined: D83D DE00 gives 0x1F600, which is
        // written as F0 9F 98 80.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < len && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD; // a lone surrogate has no UTF-8 form
        }
        // Writes one to four bytes according to the code point, with the limits below 0x80, 0x800
        // and 0x10000, then up to 0x10FFFF.
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::string toUtf8(const SQChar* s, size_t len)
{
    // The branch is chosen at compile time, and the 8-bit build passes the bytes through
    // unchanged.
    if constexpr (sizeof(SQChar) == 1)
        return std::string(reinterpret_cast<const char*>(s), len);
    else
        return utf16ToUtf8(reinterpret_cast<const char16_t*>(s), len);
}

std::string toUtf8(const SQChar* s) { return toUtf8(s, sqLength(s)); }

SqString fromUtf8(const char* s, size_t len)
{
    if constexpr (sizeof(SQChar) == 1) {
        // The 8-bit build copies the bytes without checking them.
        return SqString(reinterpret_cast<const SQChar*>(s), len);
    } else {
        SqString out;
        out.reserve(len);
        const auto* p = reinterpret_cast<const unsigned char*>(s);
        size_t i = 0;
        while (i < len) {
            uint32_t c = p[i];
            size_t extra = 0;
            uint32_t min = 0;
            // The lead byte sets how many continuation bytes follow and the least code point that
            // length may encode. A stray continuation byte or an invalid lead byte becomes U+FFFD.
            if (c < 0x80) {
                extra = 0;
            } else if ((c & 0xE0) == 0xC0) {
                extra = 1, c &= 0x1F, min = 0x80;
            } else if ((c & 0xF0) == 0xE0) {
                extra = 2, c &= 0x0F, min = 0x800;
            } else if ((c & 0xF8) == 0xF0) {
                extra = 3, c &= 0x07, min = 0x10000;
            } else {
                out.push_back(static_cast<SQChar>(0xFFFD));
                ++i;
                continue;
            }
            // Checks that all continuation bytes lie inside the buffer before any is read.
            bool ok = i + extra < len;
            for (size_t k = 1; ok && k <= extra; ++k) {
                if ((p[i + k] & 0xC0) != 0x80)
                    ok = false;
                else
                    c = (c << 6) | (p[i + k] & 0x3F);
            }
            // Rejects overlong forms (C0 80 gives 0, below min 0x80), values past 0x10FFFF and
            // encoded surrogates. Only one byte is skipped, so the following bytes are read again
            // as a new sequence.
            if (!ok || c < min || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) {
                out.push_back(static_cast<SQChar>(0xFFFD));
                ++i;
                continue;
            }
            i += extra + 1;
            // Code points past the 16-bit range become a surrogate pair, the reverse of the step
            // in utf16ToUtf8.
            if (c >= 0x10000) {
                c -= 0x10000;
                out.push_back(static_cast<SQChar>(0xD800 + (c >> 10)));
                out.push_back(static_cast<SQChar>(0xDC00 + (c & 0x3FF)));
            } else {
                out.push_back(static_cast<SQChar>(c));
            }
        }
        return out;
    }
}

// Keeps the value unsigned, so the <cctype> calls only see 0..127. Their argument must fit an
// unsigned char or be EOF, never a negative char or a 16-bit code.
static bool ascii(SQChar c) { return static_cast<uint32_t>(static_cast<std::make_unsigned_t<SQChar>>(c)) < 0x80; }

bool isSpace(SQChar c) { return ascii(c) && std::isspace(static_cast<int>(c)); }
bool isAlpha(SQChar c) { return ascii(c) && std::isalpha(static_cast<int>(c)); }
bool isDigit(SQChar c) { return ascii(c) && std::isdigit(static_cast<int>(c)); }
bool isAlnum(SQChar c) { return ascii(c) && std::isalnum(static_cast<int>(c)); }
bool isXDigit(SQChar c) { return ascii(c) && std::isxdigit(static_cast<int>(c)); }
bool isCntrl(SQChar c) { return ascii(c) && std::iscntrl(static_cast<int>(c)); }
bool isPunct(SQChar c) { return ascii(c) && std::ispunct(static_cast<int>(c)); }
bool isPrint(SQChar c) { return ascii(c) && std::isprint(static_cast<int>(c)); }
bool isLower(SQChar c) { return ascii(c) && std::islower(static_cast<int>(c)); }
bool isUpper(SQChar c) { return ascii(c) && std::isupper(static_cast<int>(c)); }
// Characters beyond ASCII come back unchanged.
SQChar toLower(SQChar c) { return ascii(c) ? static_cast<SQChar>(std::tolower(static_cast<int>(c))) : c; }

} // namespace QvSqStd
