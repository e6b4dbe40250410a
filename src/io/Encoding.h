// Encoding numbers that select a text decoder or encoder (the script library's Encoding table).
// Registration and tests both read kEncodingNames, so the table has one source.
#pragma once

namespace QvIO::Encoding {

inline constexpr int SJIS = 1;
inline constexpr int SHIFTJIS = 1;
inline constexpr int UTF8 = 2;
// Reads with byte-order-mark detection (big-endian without one); writes big-endian, no mark.
inline constexpr int UTF16 = 3;
inline constexpr int UTF16LE = 4;
inline constexpr int UTF16BE = 5;

struct Name {
    const char* name;
    int value;
};

inline constexpr Name kEncodingNames[] = {
    {"SJIS", SJIS}, {"SHIFTJIS", SHIFTJIS}, {"UTF8", UTF8}, {"UTF16", UTF16}, {"UTF16LE", UTF16LE}, {"UTF16BE", UTF16BE},
};

} // namespace QvIO::Encoding
