// IO.StringWriter: text accumulated in memory, with the same methods as IO.TextWriter and
// getString. LF is kept as it is, and the text stays readable after close.
#pragma once

#include "io/IStringWriter.h"
#include "io/SuTextWriter.h"
#include "script/ClassBinding.h"

namespace Quorvantis {

class ScStringWriter : public SuTextWriter {
public:
    using ScriptBase = SuTextWriter;

    explicit ScStringWriter(std::shared_ptr<QvIO::IStringWriter> writer)
        : SuTextWriter(writer, LongCount::WholeText), m_string(std::move(writer)) {}

    // StringWriter(): empty text.
    static std::unique_ptr<ScStringWriter> create();
    std::u16string getString() { return m_string->getString(); }

    static const Script::ClassSpec& scriptClass();

private:
    std::shared_ptr<QvIO::IStringWriter> m_string;  // the same writer, by its kind
};

} // namespace Quorvantis
