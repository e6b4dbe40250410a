/* printf for the machine's own formats: the print and error functions receive formats in
   SQChar with SQChar strings for %s, which the C library cannot format in the 16-bit build.
   Each number conversion is rebuilt as a narrow one for the C library; text stays in SQChar,
   and widths and precisions of %s and %c count SQChar units. C++ only. */
#ifndef QV_SQFORMAT_H
#define QV_SQFORMAT_H

#include "squirrel.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace sqformat_detail {

template <typename Value>
inline void appendNumber(std::basic_string<SQChar>& out, const std::string& spec, Value value)
{
    // The first pass formats into the stack buffer. snprintf returns the full length, so a longer
    // result is formatted again at its exact size. "%300d" needs 300, so the second pass writes
    // into 301 chars and is trimmed to 300. A negative return appends nothing.
    char buffer[128];
    const int needed = std::snprintf(buffer, sizeof buffer, spec.c_str(), value);
    if (needed < 0)
        return;
    // Empty when the first pass did not fit; the second pass fills it.
    std::string text(buffer, static_cast<size_t>(needed) < sizeof buffer ? static_cast<size_t>(needed) : 0);
    if (static_cast<size_t>(needed) >= sizeof buffer) {
        text.assign(static_cast<size_t>(needed) + 1, '\0');
        std::snprintf(text.data(), text.size(), spec.c_str(), value);
        text.resize(static_cast<size_t>(needed));
    }
    for (char c : text) // digits, signs and letters: ASCII
        out += static_cast<SQChar>(static_cast<unsigned char>(c));
}

} // namespace sqformat_detail

/* The text of `format` with `args`, as vsprintf would give it. `args` is consumed. */
inline std::basic_string<SQChar> sq_vformat(const SQChar* format, va_list args)
{
    using sqformat_detail::appendNumber;
    std::basic_string<SQChar> text;
    for (const SQChar* p = format; *p;) {
        if (*p != '%') {
            text += *p++;
            continue;
        }
        ++p;
        std::string spec = "%";
        // A '*' width or precision reads an int argument and writes it into the narrow spec as
        // digits, so the C library never sees a '*'.
        const auto count = [&] {
            if (*p == '*') {
                spec += std::to_string(va_arg(args, int));
                ++p;
            }
            while (*p >= '0' && *p <= '9')
                spec += static_cast<char>(*p++);
        };
        while (*p == '-' || *p == '+' || *p == ' ' || *p == '#' || *p == '0')
            spec += static_cast<char>(*p++);
        // The width is read from where the flags end. For "%-8s" the spec is "%-8", so flagsEnd is
        // 2 and the width is 8.
        const size_t flagsEnd = spec.size();
        count();
        const int width = spec.size() > flagsEnd ? std::atoi(spec.c_str() + flagsEnd) : 0;
        int precision = -1;
        if (*p == '.') {
            spec += static_cast<char>(*p++);
            const size_t at = spec.size();
            count();
            // A '.' without digits means precision 0, as in printf.
            precision = at < spec.size() ? std::atoi(spec.c_str() + at) : 0;
        }
        std::string length;
        // Length modifiers are only collected here; they are used only for integer conversions,
        // which rebuild them.
        while (*p == 'h' || *p == 'l' || *p == 'L' || *p == 'q' || *p == 'j' || *p == 'z' || *p == 't')
            length += static_cast<char>(*p++);
        // A format ending right after '%' acts as an unknown conversion, and p does not move past
        // the terminator.
        const SQChar conversion = *p ? *p++ : SQChar('%');
        switch (conversion) {
        case 's':
        case 'c': {
            std::basic_string<SQChar> piece;
            if (conversion == 'c') {
                // A char argument arrives promoted to int.
                piece.assign(1, static_cast<SQChar>(va_arg(args, int)));
            } else {
                // A null %s argument prints "(null)".
                const SQChar* s = va_arg(args, const SQChar*);
                if (s)
                    piece = s;
                else
                    for (const char* n = "(null)"; *n; ++n)
                        piece += static_cast<SQChar>(*n);
                // Precision cuts %s to that many SQChar units; %c is never cut.
                if (precision >= 0 && static_cast<size_t>(precision) < piece.size())
                    piece.resize(static_cast<size_t>(precision));
            }
            const bool left = spec.find('-') != std::string::npos;
            // Padding counts SQChar units and is added here, because the C library never sees %s
            // or %c.
            const size_t pad = width > 0 && static_cast<size_t>(width) > piece.size() ? width - piece.size() : 0;
            if (!left)
                text.append(pad, SQChar(' '));
            text += piece;
            if (left)
                text.append(pad, SQChar(' '));
            break;
        }
        case 'd':
        case 'i':
        case 'u':
        case 'x':
        case 'X':
        case 'o':
            // "ll", "q" and "j" read a long long, while "l", "z" and "t" read a long. All other
            // modifiers, "h" included, read an int, the promoted type.
            if (length == "ll" || length == "q" || length == "j")
                appendNumber(text, spec + "ll" + static_cast<char>(conversion), va_arg(args, long long));
            else if (length == "l" || length == "z" || length == "t")
                appendNumber(text, spec + "l" + static_cast<char>(conversion), va_arg(args, long));
            else
                appendNumber(text, spec + static_cast<char>(conversion), va_arg(args, int));
            break;
        case 'f':
        case 'F':
        case 'g':
        case 'G':
        case 'e':
        case 'E':
        case 'a':
        case 'A':
            // Float arguments always arrive as double, so every length modifier is dropped.
            appendNumber(text, spec + static_cast<char>(conversion), va_arg(args, double));
            break;
        case 'p':
            // Flags, width and precision are dropped for %p.
            appendNumber(text, std::string("%p"), va_arg(args, void*));
            break;
        default:
            // An unknown conversion, "%%" included, emits only '%' and reads no argument; the
            // conversion character itself is dropped.
            text += SQChar('%');
            break;
        }
    }
    return text;
}

#endif /* QV_SQFORMAT_H */
