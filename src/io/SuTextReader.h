// The methods that IO.TextReader and IO.StringReader share, over one text reader handle.
// Without a handle every method answers as a reader at its end would: closed, not readable,
// empty text. Counts are UTF-16 units of the text read.
#pragma once

#include "io/IReader.h"
#include "script/ScriptObject.h"

#include <squirrel.h>

#include <memory>
#include <string>

namespace Quorvantis {

class SuTextReader {
public:
    explicit SuTextReader(std::shared_ptr<QvIO::IReader> reader) : m_reader(std::move(reader)) {}
    virtual ~SuTextReader() = default;

    void close();
    bool isClosed();
    bool isReadable();
    // One unit; U+FFFF at the end of the text, the empty string without a handle.
    std::u16string read();
    // Up to count units; a negative count reads nothing.
    std::u16string readCount(int64_t count);
    std::u16string readLine();
    std::u16string readAll();
    // Arrays of lines; a negative count gives an empty array.
    Script::Object readLines(HSQUIRRELVM v);
    Script::Object readLinesCount(HSQUIRRELVM v, int64_t count);

private:
    std::shared_ptr<QvIO::IReader> m_reader;
};

} // namespace Quorvantis
