// IO.BinaryWriter: construction through the file manager, value and blob writes, and its
// script surface.
#include "io/ScBinaryWriter.h"

#include "io/ScBlob.h"
#include "io/SuBinary.h"
#include "io/SuIO.h"

#include <limits>

namespace Quorvantis {

bool ScBinaryWriter::setCursor(int64_t position)
{
    // Same range check as the reader's: a negative or beyond-32-bit position is refused rather
    // than truncated.
    if (position < 0 || position > std::numeric_limits<uint32_t>::max())
        return false;
    return m_stream->seek(static_cast<uint32_t>(position));
}

int64_t ScBinaryWriter::put(uint64_t value, int width)
{
    // Eight bytes hold the widest value; the writers pass widths of 1, 2 or 4.
    uint8_t bytes[8];
    Binary::store(bytes, value, width);
    // The result is the stream's count, which falls short of width when the stream takes fewer
    // bytes.
    return m_stream->write(bytes, static_cast<uint32_t>(width));
}

int64_t ScBinaryWriter::writeFloat32(float value)
{
    uint8_t bytes[4];
    Binary::storeFloat32(bytes, value);
    // As with put, a short write shows as a count below 4 rather than as a failure.
    return m_stream->write(bytes, 4u);
}

int64_t ScBinaryWriter::writeFloat64(float value)
{
    uint8_t bytes[8];
    Binary::storeFloat64(bytes, value);
    return m_stream->write(bytes, 8u);
}

int64_t ScBinaryWriter::writeBlob(ScBlob& blob)
{
    const std::vector<uint8_t>& bytes = blob.bytes();
    // An empty blob writes nothing and skips the stream call.
    if (bytes.empty())
        return 0;
    return m_stream->write(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

int64_t ScBinaryWriter::writeBlobPart(ScBlob& blob, int64_t offset, int64_t count)
{
    const std::vector<uint8_t>& bytes = blob.bytes();
    const int64_t length = blob.getLength();
    // An offset at or past the end, or a count of zero or less, writes nothing; length 8, offset 6
    // and count 10 write 2 bytes.
    if (offset < 0 || offset >= length || count <= 0)
        return 0;
    const int64_t n = std::min(count, length - offset);
    return m_stream->write(bytes.data() + offset, static_cast<uint32_t>(n));
}

namespace {

using namespace Script;

// Reached after the pattern "s" or "si" matched.
SQInteger construct(HSQUIRRELVM v, SQInteger nargs)
{
    const TypeInfo* type = typeOf<ScBinaryWriter>();
    // As in the reader, the check comes before the file is opened, so a refused construction
    // creates no file.
    if (!canConstruct(v, 1, type))
        return throwFailedCreateInstance(v);
    const IOSupport::OpenArguments args = IOSupport::openArguments(v, nargs);
    const std::u16string& path = args.path;
    const int64_t option = args.options;
    std::shared_ptr<QvIO::IOutputStream> stream = IOSupport::openOutput(path, option);
    if (!stream)
        return throwError(v, IOSupport::createFailedMessage(path));
    adoptInstance(v, 1, type, new ScBinaryWriter(std::move(stream)));
    return 0;
}

// One row per accepted argument pattern, both leading to the same construct.
constexpr Member constructorRow(const char* pattern)
{
    return {Member::Kind::Constructor, "constructor", &construct, nullptr, pattern, -1,
            typeOf<ScBinaryWriter>()};
}

// writeBlob and writeBlobPart are both published as writeBlob; flush is the only row here that
// forwards straight to the stream's flush.
const Member kMembers[] = {
    constructorRow("s"),
    constructorRow("si"),
    method<&ScBinaryWriter::close>("close"),
    method<&ScBinaryWriter::isClosed>("isClosed"),
    method<&ScBinaryWriter::isWritable>("isWritable"),
    method<&ScBinaryWriter::getLength>("getLength"),
    method<&ScBinaryWriter::getCursor>("getCursor"),
    method<&ScBinaryWriter::setCursor>("setCursor"),
    method<&ScBinaryWriter::writeInt8>("writeInt8"),
    method<&ScBinaryWriter::writeInt16>("writeInt16"),
    method<&ScBinaryWriter::writeInt32>("writeInt32"),
    method<&ScBinaryWriter::writeUint8>("writeUint8"),
    method<&ScBinaryWriter::writeUint16>("writeUint16"),
    method<&ScBinaryWriter::writeFloat32>("writeFloat32"),
    method<&ScBinaryWriter::writeFloat64>("writeFloat64"),
    method<&ScBinaryWriter::writeBlob>("writeBlob"),
    method<&ScBinaryWriter::writeBlobPart>("writeBlob"),
    method<&ScBinaryWriter::flush>("flush"),
};

const ClassSpec kClass = classSpec<ScBinaryWriter>("BinaryWriter", kMembers);

} // namespace

const Script::ClassSpec& ScBinaryWriter::scriptClass()
{
    return kClass;
}

} // namespace Quorvantis
