// The test virtual machine: libraries registered, output captured through the print and
// error functions (formatted here for either character width).
#include "StdHarness.h"

#include <sqstdaux.h>
#include <sqstdblob.h>
#include <sqstdio.h>
#include <sqstdmath.h>
#include <sqstdstring.h>
#include <sqstdsystem.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace QvSqStdTest {

SqString toSq(const std::string& utf8)
{
    // With a one-byte SQChar, the UTF-8 bytes pass through unchanged; otherwise each code point is
    // decoded and written as one UTF-16 unit or a surrogate pair.
    if constexpr (sizeof(SQChar) == 1) {
        return SqString(utf8.begin(), utf8.end());
    } else {
        SqString out;
        const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
        size_t i = 0, n = utf8.size();
        while (i < n) {
            char32_t c = p[i];
            // The lead byte gives the count of continuation bytes: none below 0x80, one for
            // 110xxxxx, two for 1110xxxx, three otherwise.
            int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : 3;
            // Keeps the payload bits of the lead byte. For é (C3 A9) that is 0xC3 & 0x1F = 0x03,
            // and the continuation byte then gives (0x03 << 6) | 0x29 = 0xE9.
            c &= extra == 0 ? 0x7F : (0x3F >> extra);
            // Stops at the end of the input, so a truncated sequence decodes from the bytes that
            // are present.
            for (int k = 1; k <= extra && i + k < n; ++k)
                c = (c << 6) | (p[i + k] & 0x3F);
            i += extra + 1;
            // For example, U+1F600 becomes 0xF600 after the subtraction, then 0xD83D and 0xDE00.
            if (c >= 0x10000) {
                c -= 0x10000;
                out += SQChar(0xD800 + (c >> 10));
                out += SQChar(0xDC00 + (c & 0x3FF));
            } else {
                out += SQChar(c);
            }
        }
        return out;
    }
}

std::string fromSq(const SQChar* s, size_t len)
{
    if constexpr (sizeof(SQChar) == 1) {
        return std::string(reinterpret_cast<const char*>(s), len);
    } else {
        std::string out;
        for (size_t i = 0; i < len; ++i) {
            // Each unit is read as 16 bits. A high surrogate followed by another unit is joined
            // with it, and the follower is taken as the low half.
            char32_t c = static_cast<char16_t>(s[i]);
            if (c >= 0xD800 && c < 0xDC00 && i + 1 < len) {
                c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char16_t>(s[i + 1]) - 0xDC00);
                ++i;
            }
            // Encodes in 1 to 4 UTF-8 bytes by range; 0xE9 becomes C3 A9.
            if (c < 0x80) {
                out += char(c);
            } else if (c < 0x800) {
                out += char(0xC0 | (c >> 6));
                out += char(0x80 | (c & 0x3F));
            } else if (c < 0x10000) {
                out += char(0xE0 | (c >> 12));
                out += char(0x80 | ((c >> 6) & 0x3F));
                out += char(0x80 | (c & 0x3F));
            } else {
                out += char(0xF0 | (c >> 18));
                out += char(0x80 | ((c >> 12) & 0x3F));
                out += char(0x80 | ((c >> 6) & 0x3F));
                out += char(0x80 | (c & 0x3F));
            }
        }
        return out;
    }
}

std::string fromSq(const SqString& s) { return fromSq(s.data(), s.size()); }

namespace {

// Points at the result of the run in progress; output that arrives while it is null is dropped.
ScriptResult* g_capture = nullptr;

// printf-style formatting where %s takes SQChar text, as the machine hands it.
std::string format(const SQChar* fmt, va_list args)
{
    std::string out;
    for (const SQChar* p = fmt; *p;) {
        if (*p != '%') {
            const SQChar* start = p;
            while (*p && *p != '%')
                ++p;
            out += fromSq(start, size_t(p - start));
            continue;
        }
        std::string spec = "%";
        ++p;
        // Flags, width and precision are copied into spec for snprintf. The length modifiers that
        // follow are consumed, and only 'l' is counted.
        while (*p && std::string("-+ #0123456789.").find(char(*p)) != std::string::npos)
            spec += char(*p++);
        int longs = 0;
        while (*p == 'l' || *p == 'h' || *p == 'z') {
            longs += *p == 'l';
            ++p;
        }
        // A format that ends right after % gives conv '%', which the default case prints as %; %%
        // lands there too.
        SQChar conv = *p ? *p++ : SQChar('%');
        char buf[256];
        switch (conv) {
        case 's': {
            const SQChar* s = va_arg(args, const SQChar*);
            // %s takes SQChar text and ignores any flags or width; a null pointer prints (null).
            out += s ? fromSq(s, std::char_traits<SQChar>::length(s)) : "(null)";
            break;
        }
        case 'd': case 'i': case 'x': case 'X': case 'u': case 'o': case 'c':
            // Integer conversions always print through a long long spec. The argument is read as
            // long long only when an l was given; otherwise it is read as int and widened.
            spec += "ll";
            spec += char(conv);
            std::snprintf(buf, sizeof buf, spec.c_str(), longs ? va_arg(args, long long) : (long long)va_arg(args, int));
            out += buf;
            break;
        case 'f': case 'g': case 'e': case 'G': case 'E':
            spec += char(conv);
            std::snprintf(buf, sizeof buf, spec.c_str(), va_arg(args, double));
            out += buf;
            break;
        case 'p':
            std::snprintf(buf, sizeof buf, "%p", va_arg(args, void*));
            out += buf;
            break;
        default:
            out += '%';
            break;
        }
    }
    return out;
}

void printOut(HSQUIRRELVM, const SQChar* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    std::string text = format(fmt, args);
    va_end(args);
    if (g_capture)
        g_capture->out += text;
}

void printErr(HSQUIRRELVM, const SQChar* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    std::string text = format(fmt, args);
    va_end(args);
    if (g_capture)
        g_capture->err += text;
}

} // namespace

StdVm::StdVm() : m_vm(sq_open(1024))
{
    sq_setprintfunc(m_vm, printOut, printErr);
    // The library registrations add their globals to the table on top of the stack, so the root
    // table is pushed first and popped at the end.
    sq_pushroottable(m_vm);
    sqstd_register_bloblib(m_vm);
    sqstd_register_iolib(m_vm);
    sqstd_register_systemlib(m_vm);
    sqstd_register_mathlib(m_vm);
    sqstd_register_stringlib(m_vm);
    // Installs the runtime and compile error handlers, whose reports reach result.err through
    // printErr.
    sqstd_seterrorhandlers(m_vm);
    sq_pop(m_vm, 1);
}

StdVm::~StdVm() { sq_close(m_vm); }

ScriptResult StdVm::run(const std::string& source, const std::string& name)
{
    ScriptResult result;
    // Set before compiling, so that compile error lines are captured too.
    g_capture = &result;
    SQInteger top = sq_gettop(m_vm);
    SqString text = toSq(source), sqName = toSq(name);
    // The final SQTrue makes compile errors go to the compile error handler.
    if (SQ_SUCCEEDED(sq_compilebuffer(m_vm, text.data(), SQInteger(text.size()), sqName.c_str(), SQTrue))) {
        sq_pushroottable(m_vm);
        // One parameter, the root table, serves as this; no return value is kept; raiseerror is
        // on, so the runtime handler writes its report.
        result.ok = SQ_SUCCEEDED(sq_call(m_vm, 1, SQFalse, SQTrue));
    }
    // Removes the closure and anything the call left, so each run on one machine starts from the
    // same stack.
    sq_settop(m_vm, top);
    g_capture = nullptr;
    return result;
}

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "qvsqstd-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place and returns null on failure, in which case m_path stays
    // empty.
    if (char* made = mkdtemp(pattern.data()))
        m_path = made;
}

TempDir::~TempDir()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    if (!m_path.empty())
        std::filesystem::remove_all(m_path, ec);
}

} // namespace QvSqStdTest
