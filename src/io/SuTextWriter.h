// The methods that IO.TextWriter and IO.StringWriter share, over one text writer handle.
// A value is written in its script text form. Positions and counts are those of script
// strings in this machine (UTF-8 bytes, as `len()` counts them), so that write(text) equals
// text.len() when everything was written; a cut that falls inside a character moves to its
// edge, so no half character is ever written. A line break counts as 1.
#pragma once

#include "io/IWriter.h"
#include "script/ScriptObject.h"

#include <squirrel.h>

#include <memory>

namespace Quorvantis {

class SuTextWriter {
public:
    // What write(value, count) does with a count beyond the end of the text: a file writer
    // writes nothing (writeLine only its line break), a string writer the whole text.
    enum class LongCount { WriteNothing, WholeText };

    SuTextWriter(std::shared_ptr<QvIO::IWriter> writer, LongCount longCount)
        : m_writer(std::move(writer)), m_longCount(longCount) {}
    virtual ~SuTextWriter() = default;

    void close();
    bool isClosed() { return !m_writer || m_writer->isClosed(); }
    bool isWritable() { return m_writer && m_writer->isWritable(); }
    bool flush() { return m_writer && m_writer->flush(); }

    // write(value), write(value, count), write(value, index, count): 0 without a handle, and
    // 0 with nothing written for a negative index or count or an index beyond the text. In
    // the range form a count beyond the end is cut to what remains after index.
    int64_t write(HSQUIRRELVM v, const Script::Object& value);
    int64_t writeCount(HSQUIRRELVM v, const Script::Object& value, int64_t count);
    int64_t writeRange(HSQUIRRELVM v, const Script::Object& value, int64_t index, int64_t count);
    int64_t writeLine(HSQUIRRELVM v, const Script::Object& value);
    int64_t writeLineCount(HSQUIRRELVM v, const Script::Object& value, int64_t count);
    int64_t writeLineRange(HSQUIRRELVM v, const Script::Object& value, int64_t index, int64_t count);

protected:
    std::shared_ptr<QvIO::IWriter> m_writer;

private:
    LongCount m_longCount;

    // cutLongCount: a count beyond the end is cut to the text; otherwise no text is written.
    int64_t put(HSQUIRRELVM v, const Script::Object& value, int64_t index, int64_t count, bool line,
                bool cutLongCount);
};

} // namespace Quorvantis
