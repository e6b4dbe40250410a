// Shared methods of the two text reader classes.
#include "io/SuTextReader.h"

#include "script/ScriptString.h"

#include <limits>

namespace Quorvantis {

namespace {

Script::Object makeArray(HSQUIRRELVM v, const std::vector<std::u16string>& lines)
{
    // The array is built on the stack, held as an Object, then popped, so the stack is left as it
    // was.
    sq_newarray(v, 0);
    for (const std::u16string& line : lines) {
        Script::pushString(v, line);
        sq_arrayappend(v, -2);
    }
    Script::Object array(v, -1);
    sq_poptop(v);
    return array;
}

uint32_t clampCount(int64_t count)
{
    // Counts above the reader's 32-bit range saturate. Callers have already rejected zero and
    // negative counts.
    return count > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                          : static_cast<uint32_t>(count);
}

} // namespace

void SuTextReader::close()
{
    if (m_reader)
        m_reader->close();
}

bool SuTextReader::isClosed()
{
    return !m_reader || m_reader->isClosed();
}

bool SuTextReader::isReadable()
{
    return m_reader && m_reader->isReadable();
}

std::u16string SuTextReader::read()
{
    if (!m_reader)
        return {};
    // At the end of the text readChar gives the end-of-text unit, so this returns a one-unit
    // string rather than an empty one.
    return std::u16string(1, m_reader->readChar());
}

std::u16string SuTextReader::readCount(int64_t count)
{
    // A zero count also returns empty text without calling the reader.
    if (!m_reader || count <= 0)
        return {};
    return m_reader->read(clampCount(count));
}

std::u16string SuTextReader::readLine()
{
    return m_reader ? m_reader->readLine() : std::u16string();
}

std::u16string SuTextReader::readAll()
{
    return m_reader ? m_reader->readAll() : std::u16string();
}

Script::Object SuTextReader::readLines(HSQUIRRELVM v)
{
    // Without a handle this still returns an array, an empty one, never null.
    return makeArray(v, m_reader ? m_reader->readLines() : std::vector<std::u16string>());
}

Script::Object SuTextReader::readLinesCount(HSQUIRRELVM v, int64_t count)
{
    // Zero and negative counts give an empty array without calling the reader.
    if (!m_reader || count <= 0)
        return makeArray(v, {});
    return makeArray(v, m_reader->readLines(clampCount(count)));
}

} // namespace Quorvantis
