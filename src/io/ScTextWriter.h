// IO.TextWriter: text written to a file through the file manager with the encoder of the
// chosen encoding (Shift_JIS by default); every LF goes out as CR LF. After close the writer
// is dropped, and the instance answers as one without a handle.
#pragma once

#include "io/SuTextWriter.h"
#include "script/ClassBinding.h"

namespace Quorvantis {

class ScTextWriter : public SuTextWriter {
public:
    using ScriptBase = SuTextWriter;
    explicit ScTextWriter(std::shared_ptr<QvIO::IWriter> writer)
        : SuTextWriter(std::move(writer), LongCount::WriteNothing) {}

    void close();

    // TextWriter(path [, option [, encoding]]); without options the file is created or
    // truncated. A file that cannot be opened or an unknown encoding raises the create message.
    static const Script::ClassSpec& scriptClass();
};

} // namespace Quorvantis
