// The text form of a script value: Squirrel source that, evaluated, gives the value back,
// and that SuDeserializer reads back without evaluating anything. Used by Util.serialize_;
// the Util built-in script flattens everything else to primitives before it gets here.
#pragma once

#include <squirrel.h>

#include <string>

namespace Quorvantis {

class SuSerializer {
public:
    enum class Result {
        Written,
        ContainsItself,  // an array or table holds itself, directly or further down
        BadKey,          // a table key that is neither an integer nor a string
        NotANumber,      // a float NaN, which no text reads back as itself
    };

    SuSerializer();

    // Appends the text form of the value at idx. null, bools, integers, floats (%g; the
    // infinities as 1e999 and -1e999) and strings are written as literals, arrays and tables
    // as constructors with a comma after every element; other types write nothing. Strings
    // and string keys are written unit for unit with the escapes \" \\ \n, \xHH for the
    // other control characters and \uHHHH for surrogates (paired or not) and U+FFFE, U+FFFF,
    // so the text is valid UTF-16 and survives a text file in any Unicode encoding. Nesting is walked
    // without native recursion, so depth is bounded only by memory.
    Result write(HSQUIRRELVM v, SQInteger idx);

    // The text so far.
    const std::u16string& text() const { return m_text; }

private:
    void writeString(HSQUIRRELVM v, SQInteger idx);

    std::u16string m_text;
};

} // namespace Quorvantis
