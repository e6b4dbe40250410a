// Reads the text form that SuSerializer writes back into a value, without evaluating any of
// it: saved texts may have been edited by anyone. Used by Util.deserialize_.
#pragma once

#include <squirrel.h>

#include <cstddef>
#include <string_view>

namespace Quorvantis {

class SuDeserializer {
public:
    // Accepts exactly: null, true, false; decimal integers; decimal floats with an optional
    // fraction and exponent (and inf, -inf, nan, -nan as earlier versions wrote them); strings
    // in double quotes with the escapes \" \\ \n, \xHH and \uHHHH (one 16-bit unit each),
    // any other unit as it is; arrays [v,v,] and tables {"key":v,[n]=v,}, the comma after the
    // last element optional; blanks between tokens. On success the value is pushed and true
    // returned; otherwise nothing is pushed and errorOffset() tells the character (16-bit unit)
    // where reading stopped. Nesting is kept on the heap, so depth is bounded only by the text.
    bool read(HSQUIRRELVM v, std::u16string_view text);

    size_t errorOffset() const { return m_errorOffset; }

private:
    size_t m_errorOffset = 0;
};

} // namespace Quorvantis
