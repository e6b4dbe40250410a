// Pattern searches over one line of a Metasequoia text file. Each finds the leftmost match
// anywhere in the line, as a regular-expression search would, in time linear in the line.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace QvGraphics::Mqo {

using Line = std::u16string_view;

struct Captures {
    static constexpr int MAX = 8;
    std::array<Line, MAX> at;
    int count = 0;
};

// Pattern syntax: %f an unsigned number (digits, then a point and digits or nothing), %s the
// same after any number of minus signs, %d digits, %q any run of characters but '"'; every
// other character stands for itself. Each % item is captured. Numbers may lack the fraction
// because current versions of the modeller write whole numbers without one.
bool search(Line line, const char* pattern, Captures& captures);
inline bool contains(Line line, const char* pattern) {
    Captures unused;
    return search(line, pattern, unused);
}

// A captured %f or %s as a float; false when the conversion refuses it (two minus signs, a
// value out of the float range).
bool toFloat(Line text, float& out);
// A captured %d, saturating at the largest 32-bit value.
std::uint32_t toCount(Line digits);

} // namespace QvGraphics::Mqo
