// Shared methods of the two text writer classes: the script text of a value, cut by script
// string positions (16-bit units) and handed to the writer as it is.
#include "io/SuTextWriter.h"

#include "script/ScriptString.h"

#include <limits>
#include <string>

namespace Quorvantis {

namespace {

// The value's text: a string as it is, anything else as `tostring` gives it.
std::u16string scriptText(HSQUIRRELVM v, const Script::Object& value)
{
    value.push(v);
    std::u16string text;
    if (!Script::getString(v, -1, text))
        text = Script::toText(v, -1);
    sq_poptop(v);
    return text;
}

} // namespace

void SuTextWriter::close()
{
    if (m_writer)
        m_writer->close();
}

int64_t SuTextWriter::put(HSQUIRRELVM v, const Script::Object& value, int64_t index, int64_t count,
                          bool line, bool cutLongCount)
{
    if (!m_writer)
        return 0;
    const std::u16string text = scriptText(v, value);
    const int64_t size = static_cast<int64_t>(text.size());
    if (index < 0 || count < 0 || index > size)
        return 0;
    // A file writer asked for more than the text holds writes none of it.
    if (count > size - index && !cutLongCount)
        count = 0;
    const std::u16string_view piece =
        std::u16string_view(text).substr(static_cast<size_t>(index), static_cast<size_t>(std::min(count, size - index)));
    const uint32_t written = line ? m_writer->writeLine(piece) : m_writer->write(piece);

    const uint32_t textWritten = std::min<uint32_t>(written, static_cast<uint32_t>(piece.size()));
    const int64_t lineBreak = written > piece.size() ? 1 : 0;
    return static_cast<int64_t>(textWritten) + lineBreak;
}

int64_t SuTextWriter::write(HSQUIRRELVM v, const Script::Object& value)
{
    return put(v, value, 0, std::numeric_limits<int64_t>::max(), false, true);
}

int64_t SuTextWriter::writeCount(HSQUIRRELVM v, const Script::Object& value, int64_t count)
{
    return put(v, value, 0, count, false, m_longCount == LongCount::WholeText);
}

int64_t SuTextWriter::writeRange(HSQUIRRELVM v, const Script::Object& value, int64_t index, int64_t count)
{
    return put(v, value, index, count, false, true);
}

int64_t SuTextWriter::writeLine(HSQUIRRELVM v, const Script::Object& value)
{
    return put(v, value, 0, std::numeric_limits<int64_t>::max(), true, true);
}

int64_t SuTextWriter::writeLineCount(HSQUIRRELVM v, const Script::Object& value, int64_t count)
{
    return put(v, value, 0, count, true, m_longCount == LongCount::WholeText);
}

int64_t SuTextWriter::writeLineRange(HSQUIRRELVM v, const Script::Object& value, int64_t index,
                                     int64_t count)
{
    return put(v, value, index, count, true, true);
}

} // namespace Quorvantis
