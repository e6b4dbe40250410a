// Whole-string conversions; UTF-8 by hand (it is small and must never fail), code page 932
// through iconv's CP932 table.
#include "io/Unicode.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>

namespace QvIO {
namespace {

// U+FFFD is the substitute that utf8ToUtf16, utf16ToUtf8 and cp932ToUtf16 write for input they
// cannot convert.
constexpr char16_t kReplacement = 0xFFFD;

// One iconv descriptor per direction and thread; iconv_open is too slow to call per string.
class Iconv {
public:
    // iconv_open returns (iconv_t)-1 on failure, which valid() tests, so the destructor closes
    // only a descriptor that actually opened.
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Iconv() { if (valid()) iconv_close(cd_); }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }
private:
    // The descriptor keeps conversion state between calls, which is why every converter below
    // resets it before use.
    iconv_t cd_;
};

} // namespace

std::u16string utf8ToUtf16(std::string_view text) {
    std::u16string out;
    // Each UTF-8 byte yields at most one UTF-16 unit (four bytes give two units), so the input
    // size is an upper bound.
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    size_t n = text.size(), i = 0;
    while (i < n) {
        uint8_t b = s[i];
        if (b < 0x80) { out.push_back(b); ++i; continue; }
        int extra; uint32_t cp, min;
        // The lead byte gives the count of continuation bytes, its payload bits and the smallest
        // code point that length may encode; a stray continuation byte or F8-FF goes to the
        // replacement branch.
        if ((b & 0xE0) == 0xC0) { extra = 1; cp = b & 0x1F; min = 0x80; }
        else if ((b & 0xF0) == 0xE0) { extra = 2; cp = b & 0x0F; min = 0x800; }
        else if ((b & 0xF8) == 0xF0) { extra = 3; cp = b & 0x07; min = 0x10000; }
        else { out.push_back(kReplacement); ++i; continue; }
        int k = 1;
        // Stops at the first non-continuation byte or at the end; k then counts the bytes taken
        // including the lead, e.g. E3 81 at the end gives k = 2 with extra = 2.
        for (; k <= extra && i + k < n && (s[i + k] & 0xC0) == 0x80; ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
        // Rejects truncation, overlong forms (C0 80 decodes to 0, below min 0x80), values past
        // U+10FFFF and encoded surrogates; the bytes examined become one replacement, and the byte
        // that ended the sequence is read again as a new lead.
        if (k <= extra || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(kReplacement);
            i += k;
            continue;
        }
        i += k;
        // Splits into a surrogate pair: U+1F600 less 0x10000 is 0xF600, giving 0xD83D and 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view text) {
    std::string out;
    // Every unit yields at least one byte, so this is only a lower bound.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t cp = text[i];
        // Joins a high surrogate with the low one after it: D83D DE00 gives 0x10000 + (0x3D << 10)
        // + 0x200 = U+1F600, and i skips the low unit.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = kReplacement;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            // Only U+10000 to U+10FFFF reach here: U+1F600 becomes F0 9F 98 80.
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

std::u16string cp932ToUtf16(std::string_view bytes) {
    // thread_local gives each thread its own descriptor, since a descriptor carries conversion
    // state that concurrent calls would share.
    thread_local Iconv cd("UTF-16LE", "CP932");
    std::u16string out;
    if (!cd.valid()) return out;
    // Clears any shift state an earlier call on this thread left behind.
    iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
    out.reserve(bytes.size());
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char16_t buffer[512];
    while (inLeft > 0) {
        char* dst = reinterpret_cast<char*>(buffer);
        size_t dstLeft = sizeof(buffer);
        size_t r = iconv(cd.get(), &in, &inLeft, &dst, &dstLeft);
        // Keeps whatever iconv wrote before stopping, even on failure; the byte count is halved
        // into units.
        out.append(buffer, (sizeof(buffer) - dstLeft) / 2);
        // E2BIG only means the buffer filled; the loop drains it and iconv resumes where it
        // stopped.
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            // Invalid or truncated: replace one byte and go on.
            out.push_back(kReplacement);
            // Skips the single offending byte, whether invalid or a truncated tail, and resets so
            // the next byte starts fresh.
            ++in;
            --inLeft;
            iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
        }
    }
    return out;
}

std::string utf16ToCp932(std::u16string_view text) {
    thread_local Iconv cd("CP932", "UTF-16LE");
    std::string out;
    if (!cd.valid()) return out;
    iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
    // Each code page 932 character takes one or two bytes.
    out.reserve(text.size() * 2);
    char* in = reinterpret_cast<char*>(const_cast<char16_t*>(text.data()));
    // iconv counts bytes, two per UTF-16 unit.
    size_t inLeft = text.size() * 2;
    char buffer[1024];
    while (inLeft > 0) {
        char* dst = buffer;
        size_t dstLeft = sizeof(buffer);
        size_t r = iconv(cd.get(), &in, &inLeft, &dst, &dstLeft);
        out.append(buffer, sizeof(buffer) - dstLeft);
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            // No code page 932 form (or a lone surrogate): one "?" for the unit, as the code page's default.
            out.push_back('?');
            in += 2;
            // Keeps the unsigned count from wrapping below zero.
            inLeft = inLeft >= 2 ? inLeft - 2 : 0;
            iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
        }
    }
    return out;
}

bool decodeStrict(std::string_view bytes, StrictSource source, std::u16string& out, size_t& bad) {
    thread_local Iconv utf8("UTF-16LE", "UTF-8");
    thread_local Iconv cp932("UTF-16LE", "CP932");
    // Separate descriptors per source mean alternating calls never reopen one.
    const Iconv& cd = source == StrictSource::Utf8 ? utf8 : cp932;
    out.clear();
    bad = 0;
    // When the descriptor cannot open, out is empty and bad is 0.
    if (!cd.valid()) return false;
    iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
    out.reserve(bytes.size());
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char16_t buffer[512];
    while (inLeft > 0) {
        char* dst = reinterpret_cast<char*>(buffer);
        size_t dstLeft = sizeof(buffer);
        const size_t r = iconv(cd.get(), &in, &inLeft, &dst, &dstLeft);
        out.append(buffer, (sizeof(buffer) - dstLeft) / 2);
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            // The offset of the first refused byte: for "ab" then FF, iconv takes two bytes and
            // stops with inLeft 1, so bad is 2.
            bad = bytes.size() - inLeft;
            return false;
        }
    }
    return true;
}

} // namespace QvIO
