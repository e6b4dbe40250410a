// IO.BinaryWriter: little-endian values written to a file through the file manager (new files
// land in the executable directory). Each write returns the number of bytes the stream took.
#pragma once

#include "io/IOutputStream.h"
#include "script/ClassBinding.h"

#include <memory>

namespace Quorvantis {

class ScBlob;

class ScBinaryWriter {
public:
    explicit ScBinaryWriter(std::shared_ptr<QvIO::IOutputStream> stream) : m_stream(std::move(stream)) {}

    // The stream is closed but kept: its next use fails, and it reports closed from then on.
    void close() { m_stream->close(); }
    bool isClosed() { return m_stream->isClosed(); }
    bool isWritable() { return m_stream->hasRemaining(); }
    int64_t getLength() { return m_stream->length(); }
    int64_t getCursor() { return m_stream->tell(); }
    bool setCursor(int64_t position);
    bool flush() { return m_stream->flush(); }

    int64_t writeInt8(int64_t value) { return put(static_cast<uint64_t>(value), 1); }
    int64_t writeInt16(int64_t value) { return put(static_cast<uint64_t>(value), 2); }
    int64_t writeInt32(int64_t value) { return put(static_cast<uint64_t>(value), 4); }
    int64_t writeUint8(int64_t value) { return put(static_cast<uint64_t>(value), 1); }
    int64_t writeUint16(int64_t value) { return put(static_cast<uint64_t>(value), 2); }
    int64_t writeFloat32(float value);
    int64_t writeFloat64(float value);
    int64_t writeBlob(ScBlob& blob);
    int64_t writeBlobPart(ScBlob& blob, int64_t offset, int64_t count);

    // BinaryWriter(path [, option]); a file that cannot be opened raises the create message.
    static const Script::ClassSpec& scriptClass();

private:
    int64_t put(uint64_t value, int width);

    std::shared_ptr<QvIO::IOutputStream> m_stream;
};

} // namespace Quorvantis
