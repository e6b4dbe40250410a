// Shared methods of the two text writer classes: the script text of a value, cut by script
// string positions, converted to the writer's UTF-16 and counted back in script units.
#include "io/SuTextWriter.h"

#include "io/Unicode.h"
#include "script/ScriptString.h"

#include <limits>
#include <string>

namespace Quorvantis {

namespace {

// The value's text as the machine holds strings (UTF-8 bytes).
std::string scriptText(HSQUIRRELVM v, const Script::Object& value)
{
    value.push(v);
    std::string text;
    const SQChar* chars = nullptr;
    if (sq_gettype(v, -1) == OT_STRING && SQ_SUCCEEDED(sq_getstring(v, -1, &chars)))
        text.assign(chars, static_cast<size_t>(sq_getsize(v, -1)));
    else
        text = QvIO::utf16ToUtf8(Script::toText(v, -1));
    sq_poptop(v);
    return text;
}

bool isContinuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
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
    const std::string text = scriptText(v, value);
    const int64_t size = static_cast<int64_t>(text.size());
    if (index < 0 || count < 0 || index > size)
        return 0;
    // A file writer asked for more than the text holds writes none of it.
    if (count > size - index && !cutLongCount)
        count = 0;
    size_t begin = static_cast<size_t>(index);
    size_t end = begin + static_cast<size_t>(std::min(count, size - index));
    while (begin < end && isContinuation(text[begin]))
        ++begin;
    while (end > begin && end < text.size() && isContinuation(text[end]))
        --end;
    const std::string piece = text.substr(begin, end - begin);
    const std::u16string units = QvIO::utf8ToUtf16(piece);
    const uint32_t written = line ? m_writer->writeLine(units) : m_writer->write(units);

    const uint32_t textWritten = std::min<uint32_t>(written, static_cast<uint32_t>(units.size()));
    const int64_t lineBreak = written > units.size() ? 1 : 0;
    if (textWritten == units.size())
        return static_cast<int64_t>(piece.size()) + lineBreak;
    return static_cast<int64_t>(QvIO::utf16ToUtf8(std::u16string_view(units).substr(0, textWritten)).size()) +
           lineBreak;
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
