// The text form of a script value: Squirrel source that, evaluated, gives the value back.
// Used by Util.serialize_; the Util built-in script flattens everything else to primitives
// before it gets here.
#pragma once

#include <squirrel.h>

#include <string>

namespace Quorvantis {

class SuSerializer {
public:
    enum class Result {
        Written,
        ContainsItself,  // an array or table holds itself, directly or further down
        BadKey,          // a table key with no text form (see write)
    };

    SuSerializer();

    // Appends the text form of the value at idx. null, bools, integers, floats (%g) and
    // strings are written as literals, arrays and tables as constructors with a comma after
    // every element; other types write nothing. Table keys must be integers or strings
    // without a double quote, backslash or line feed, since keys are written unescaped.
    // Nesting is walked without native recursion, so depth is bounded only by memory.
    Result write(HSQUIRRELVM v, SQInteger idx);

    const std::u16string& text() const { return m_text; }

private:
    void writeString(HSQUIRRELVM v, SQInteger idx);

    std::u16string m_text;
};

} // namespace Quorvantis
