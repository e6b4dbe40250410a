// sqstd_format: printf-style formatting of script values (%d %i %o %u %x %X %c, %f %e %E %g %G,
// %s, with flags, width and precision) in either character width, with the packaged machine's
// limits and error texts.
#include "StdUtil.h"
#include "sqstdstring.h"

#include <cstdio>
#include <cstring>

namespace QvSqStd {

namespace {

// Limits of one conversion specification (digits of width and precision, and its length).
constexpr int kMaxWidthDigits = 2;
// The limit applies to the characters between the '%' and the conversion letter, counted at the
// check after the precision. With width and precision capped at two digits each, only a long run
// of flags can pass it: 21 flags fail, and "%-+ #0099.99f" (12 characters) passes.
constexpr long kMaxSpecLength = 20;

// Appends len characters of s and spaces up to width, before them or, when left, after them. A '0'
// flag has no effect here because the filler is always a space. For example, "ab" with width 5
// gives "   ab", or "ab   " when left.
void pad(SqString& out, const SQChar* s, size_t len, bool left, long width)
{
    // When the text is as long as the width or longer, fill is zero, so width 0 adds nothing and
    // nothing is cut.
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

// Copies literal characters and takes one argument from the stack for each conversion, starting
// just after the format string. Numeric conversions rebuild a narrow specification and go through
// snprintf, and the result is widened back. %s and %c append the script's characters directly. The
// finished text is copied into the machine's scratchpad, and outlen counts it without the
// terminator.
SQRESULT sqstd_format(HSQUIRRELVM v, SQInteger nformatstringidx, SQInteger* outlen, SQChar** output)
{
    const SQChar* format = nullptr;
    if (SQ_FAILED(sq_getstring(v, nformatstringidx, &format)))
        return SQ_ERROR;
    // The loop is bounded by the string's size, not by a terminator, so characters after an
    // embedded zero are still copied.
    SQInteger formatLen = sq_getsize(v, nformatstringidx);
    SQInteger nparam = nformatstringidx + 1;
    SqString out;
    SQInteger n = 0;
    while (n < formatLen) {
        if (format[n] != '%') {
            out.push_back(format[n++]);
            continue;
        }
        // "%%" gives a single '%' and uses no argument.
        if (n + 1 < formatLen && format[n + 1] == '%') {
            out.push_back('%');
            n += 2;
            continue;
        }
        ++n;
        // This is checked before the specification is read, so a lone trailing '%' with no
        // argument left reports missing parameters. With an argument left, it reports an invalid
        // format instead.
        if (nparam > sq_gettop(v))
            return sq_throwerror(v, _SC("not enough paramters for the given format string"));
        std::string spec = "%";
        SQInteger start = n;
        bool left = false;
        while (n < formatLen && (format[n] == '-' || format[n] == '+' || format[n] == ' ' || format[n] == '#' || format[n] == '0')) {
            // A '-' anywhere among the flags sets left alignment for pad; the other flags only
            // reach snprintf.
            left = left || format[n] == '-';
            spec.push_back(static_cast<char>(format[n++]));
        }
        long width = 0, precision = -1;
        int digits = 0;
        // The third digit fails: "%99d" is accepted and "%100d" throws. The width is parsed here
        // for pad, and snprintf gets the same digits through spec.
        while (n < formatLen && isDigit(format[n])) {
            width = width * 10 + (format[n] - '0');
            spec.push_back(static_cast<char>(format[n++]));
            if (++digits >= kMaxWidthDigits + 1)
                return sq_throwerror(v, _SC("width format too long"));
        }
        // A '.' with no digits gives precision 0, so "%.s" prints nothing. Precision -1 means none
        // was given.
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
        // Running off the end leaves conv as 0, which takes the default case and reports an
        // invalid format. n always moves past the conversion letter.
        SQChar conv = n < formatLen ? format[n] : 0;
        ++n;
        char buf[512];
        int written = 0;
        switch (conv) {
        case 'd': case 'i': case 'o': case 'u': case 'x': case 'X': case 'c': {
            SQObjectType t = sq_gettype(v, nparam);
            // A float is accepted too and is read through integerArg.
            if (t != OT_INTEGER && t != OT_FLOAT)
                return sq_throwerror(v, _SC("integer expected for the specified format"));
            SQInteger value = integerArg(v, nparam);
            // %c bypasses snprintf, so a wide character keeps its full value. Width still applies
            // through pad, and precision is ignored.
            if (conv == 'c') {
                SQChar c = static_cast<SQChar>(value);
                pad(out, &c, 1, left, width);
                break;
            }
            // The value is passed as a long long, so "ll" is added to match it. For example, "%5x"
            // with 255 becomes "%5llx" and gives "   ff".
            spec += "ll";
            spec.push_back(static_cast<char>(conv));
            // o, u, x and X receive the value as unsigned long long, so a negative number prints
            // as its two's-complement bits; -1 with %x gives all f digits.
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
            written = std::snprintf(buf, sizeof buf, spec.c_str(), static_cast<double>(floatArg(v, nparam)));
            break;
        }
        case 's': {
            const SQChar* s = nullptr;
            // Only a string is accepted; other values are not converted with tostring.
            if (sq_gettype(v, nparam) != OT_STRING || SQ_FAILED(sq_getstring(v, nparam, &s)))
                return sq_throwerror(v, _SC("string expected for the specified format"));
            // The length comes from the string's size, and precision truncates before padding:
            // "%-4.2s" with "hello" gives "he  ".
            size_t len = static_cast<size_t>(sq_getsize(v, nparam));
            if (precision >= 0 && static_cast<size_t>(precision) < len)
                len = static_cast<size_t>(precision);
            pad(out, s, len, left, width);
            break;
        }
        default:
            return sq_throwerror(v, _SC("invalid format"));
        }
        // snprintf reports the length it would have written; the clamp keeps only what buf holds.
        // Conversions that append directly leave written at 0, so nothing is added twice.
        if (written > 0)
            out += widen(buf, static_cast<size_t>(written < static_cast<int>(sizeof buf) ? written : static_cast<int>(sizeof buf) - 1));
        // Each conversion uses exactly one argument, and any arguments left over are ignored.
        ++nparam;
    }
    // This local pad hides the helper function of the same name. The size is in bytes and includes
    // room for the terminator.
    SQChar* pad = sq_getscratchpad(v, static_cast<SQInteger>((out.size() + 1) * sizeof(SQChar)));
    if (!pad)
        return sq_throwerror(v, _SC("out of memory"));
    std::memcpy(pad, out.data(), out.size() * sizeof(SQChar));
    pad[out.size()] = 0;
    *outlen = static_cast<SQInteger>(out.size());
    *output = pad;
    return SQ_OK;
}
