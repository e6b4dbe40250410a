// IO.BinaryReader: little-endian values read from a file of the file manager (archives and
// the linked data block included). Reads past the end give zero for the missing bytes.
#pragma once

#include "io/IInputStream.h"
#include "io/SuByteReader.h"
#include "script/ClassBinding.h"

#include <memory>

namespace Quorvantis {

class ScBinaryReader : public SuByteReader {
public:
    using ScriptBase = SuByteReader;

    explicit ScBinaryReader(std::shared_ptr<QvIO::IInputStream> stream) : m_stream(std::move(stream)) {}

    // The stream is closed but kept: its next use fails, and it reports closed from then on.
    void close() { m_stream->close(); }
    bool isClosed() { return m_stream->isClosed(); }
    bool isReadable() { return m_stream->hasRemaining(); }
    int64_t getLength() { return m_stream->length(); }
    int64_t getCursor() { return m_stream->tell(); }
    bool setCursor(int64_t position);

    // BinaryReader(path [, option]); a file that cannot be opened raises the read message.
    static const Script::ClassSpec& scriptClass();

protected:
    uint32_t take(uint8_t* out, uint32_t count) override { return m_stream->read(out, count); }
    uint32_t remaining() override { return m_stream->remaining(); }

private:
    std::shared_ptr<QvIO::IInputStream> m_stream;
};

} // namespace Quorvantis
