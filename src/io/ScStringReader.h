// IO.StringReader: text read from a copy of a script string, with the same methods as
// IO.TextReader. Unlike a file reader it keeps CR as it is.
#pragma once

#include "io/SuTextReader.h"
#include "script/ClassBinding.h"

namespace Quorvantis {

class ScStringReader : public SuTextReader {
public:
    using ScriptBase = SuTextReader;
    using SuTextReader::SuTextReader;

    // StringReader(text): exactly one string.
    static std::unique_ptr<ScStringReader> create(const std::u16string& text);
    static const Script::ClassSpec& scriptClass();
};

} // namespace Quorvantis
