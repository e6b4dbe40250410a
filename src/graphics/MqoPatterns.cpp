// The line patterns of the model reader. Every pattern is deterministic (no item can give back
// characters to the next), so a match attempt never backtracks.
#include "graphics/MqoPatterns.h"

#include <charconv>
#include <cmath>
#include <string>

namespace QvGraphics::Mqo {

namespace {

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

std::size_t skipDigits(Line s, std::size_t i) {
    while (i < s.size() && isDigit(s[i])) ++i;
    return i;
}

bool matchAt(Line s, std::size_t i, const char* p, Captures& captures) {
    captures.count = 0;
    for (; *p; ++p) {
        if (*p != '%' || p[1] == '\0') {
            if (i >= s.size() || s[i] != char16_t(static_cast<unsigned char>(*p))) return false;
            ++i;
            continue;
        }
        const std::size_t begin = i;
        switch (*++p) {
        case 's':
            while (i < s.size() && s[i] == u'-') ++i;
            [[fallthrough]];
        case 'f': {
            const std::size_t end = skipDigits(s, i);
            if (end == i) return false;
            i = end;
            // The fraction is taken only when a digit follows the point.
            if (i + 1 < s.size() && s[i] == u'.' && isDigit(s[i + 1])) i = skipDigits(s, i + 1);
            break;
        }
        case 'd':
            i = skipDigits(s, i);
            if (i == begin) return false;
            break;
        case 'q':
            while (i < s.size() && s[i] != u'"') ++i;
            break;
        default:
            return false;
        }
        if (captures.count < Captures::MAX) captures.at[std::size_t(captures.count++)] = s.substr(begin, i - begin);
    }
    return true;
}

} // namespace

bool search(Line s, const char* pattern, Captures& captures) {
    if (!pattern || !*pattern) return false;
    if (pattern[0] != '%') {
        const char16_t first = char16_t(static_cast<unsigned char>(pattern[0]));
        for (std::size_t pos = s.find(first); pos != Line::npos; pos = s.find(first, pos + 1))
            if (matchAt(s, pos, pattern, captures)) return true;
        return false;
    }
    const bool sign = pattern[1] == 's';
    for (std::size_t pos = 0; pos < s.size();) {
        if (matchAt(s, pos, pattern, captures)) return true;
        // Every start inside the run of signs and digits beginning here continues exactly as
        // this one did, so it fails too: skip the run.
        std::size_t next = pos;
        if (sign)
            while (next < s.size() && s[next] == u'-') ++next;
        next = skipDigits(s, next);
        pos = next > pos ? next : pos + 1;
    }
    return false;
}

bool toFloat(Line text, float& out) {
    std::string narrow;
    narrow.reserve(text.size());
    for (char16_t c : text) narrow.push_back(char(c));
    const char* begin = narrow.data();
    const char* end = begin + narrow.size();
    if (narrow.size() > 1 && narrow[0] == '-' && narrow[1] == '-') return false;
    float value = 0.0f;
    const auto result = std::from_chars(begin, end, value);
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value)) return false;
    out = value;
    return true;
}

std::uint32_t toCount(Line digits) {
    std::uint64_t value = 0;
    for (char16_t c : digits) {
        if (!isDigit(c)) break;
        value = value * 10 + std::uint64_t(c - u'0');
        if (value > UINT32_MAX) return UINT32_MAX;
    }
    return std::uint32_t(value);
}

} // namespace QvGraphics::Mqo
