// IO.BinaryReader: construction through the file manager, the cursor, and its script surface.
#include "io/ScBinaryReader.h"

#include "io/SuIO.h"

#include <limits>

namespace Quorvantis {

bool ScBinaryReader::setCursor(int64_t position)
{
    // Checked in 64 bits before narrowing: -1 would otherwise become 4294967295 and 2^32 would
    // become 0.
    if (position < 0 || position > std::numeric_limits<uint32_t>::max())
        return false;
    return m_stream->seek(static_cast<uint32_t>(position));
}

namespace {

using namespace Script;

// Reached after the pattern "s" or "si" matched.
SQInteger construct(HSQUIRRELVM v, SQInteger nargs)
{
    const TypeInfo* type = typeOf<ScBinaryReader>();
    // Checked before anything is opened, so a refused construction leaves no stream behind.
    if (!canConstruct(v, 1, type))
        return throwFailedCreateInstance(v);
    const IOSupport::OpenArguments args = IOSupport::openArguments(v, nargs);
    const std::u16string& path = args.path;
    const int64_t option = args.options;
    std::shared_ptr<QvIO::IInputStream> stream = IOSupport::openInput(path, option);
    if (!stream)
        return throwError(v, IOSupport::readFailedMessage(path));
    // A reader is attached to the instance in slot 1 only after a stream has opened.
    adoptInstance(v, 1, type, new ScBinaryReader(std::move(stream)));
    return 0;
}

// One row per accepted argument pattern; both lead to the same construct, which leaves telling
// them apart to openArguments.
constexpr Member constructorRow(const char* pattern)
{
    return {Member::Kind::Constructor, "constructor", &construct, nullptr, pattern, -1,
            typeOf<ScBinaryReader>()};
}

// The read methods come from SuByteReader, which reads through the take and remaining overrides;
// readBlob and readBlobOf are both published as readBlob.
const Member kMembers[] = {
    constructorRow("s"),
    constructorRow("si"),
    method<&ScBinaryReader::close>("close"),
    method<&ScBinaryReader::isClosed>("isClosed"),
    method<&ScBinaryReader::isReadable>("isReadable"),
    method<&ScBinaryReader::getLength>("getLength"),
    method<&ScBinaryReader::getCursor>("getCursor"),
    method<&ScBinaryReader::setCursor>("setCursor"),
    method<&SuByteReader::readInt8>("readInt8"),
    method<&SuByteReader::readInt16>("readInt16"),
    method<&SuByteReader::readInt32>("readInt32"),
    method<&SuByteReader::readUint8>("readUint8"),
    method<&SuByteReader::readUint16>("readUint16"),
    method<&SuByteReader::readFloat32>("readFloat32"),
    method<&SuByteReader::readFloat64>("readFloat64"),
    method<&SuByteReader::readBlob>("readBlob"),
    method<&SuByteReader::readBlobOf>("readBlob"),
};

const ClassSpec kClass = classSpec<ScBinaryReader>("BinaryReader", kMembers);

} // namespace

// Every call returns the same static spec.
const Script::ClassSpec& ScBinaryReader::scriptClass()
{
    return kClass;
}

} // namespace Quorvantis
