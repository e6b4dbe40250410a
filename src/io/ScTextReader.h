// IO.TextReader: text read from a file of the file manager through a stream reader with the
// decoder of the chosen encoding (Shift_JIS by default); CR LF reads as LF.
#pragma once

#include "io/SuTextReader.h"
#include "script/ClassBinding.h"

namespace Quorvantis {

class ScTextReader : public SuTextReader {
public:
    using ScriptBase = SuTextReader;
    using SuTextReader::SuTextReader;

    // TextReader(path [, option [, encoding]]); a missing file, a writing option or an unknown
    // encoding raises the read message with the path as given.
    static const Script::ClassSpec& scriptClass();
};

} // namespace Quorvantis
