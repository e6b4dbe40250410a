// Shared reads of the byte classes: fixed-width little-endian values and sub-blobs.
#include "io/SuByteReader.h"

#include "io/ScBlob.h"
#include "io/SuBinary.h"

#include <limits>
#include <new>
#include <vector>

namespace Quorvantis {

uint64_t SuByteReader::takeValue(int width)
{
    uint8_t bytes[8] = {};
    take(bytes, static_cast<uint32_t>(width));
    return Binary::load(bytes, width);
}

int64_t SuByteReader::readInt8()
{
    return static_cast<int8_t>(takeValue(1));
}

int64_t SuByteReader::readInt16()
{
    return static_cast<int16_t>(takeValue(2));
}

int64_t SuByteReader::readInt32()
{
    return static_cast<int32_t>(takeValue(4));
}

int64_t SuByteReader::readUint8()
{
    return static_cast<uint8_t>(takeValue(1));
}

int64_t SuByteReader::readUint16()
{
    return static_cast<uint16_t>(takeValue(2));
}

float SuByteReader::readFloat32()
{
    uint8_t bytes[4] = {};
    take(bytes, 4);
    return Binary::loadFloat32(bytes);
}

float SuByteReader::readFloat64()
{
    uint8_t bytes[8] = {};
    take(bytes, 8);
    return Binary::loadFloat64(bytes);
}

Script::Object SuByteReader::readBlob(HSQUIRRELVM v)
{
    return readBlobOf(v, -1);
}

Script::Object SuByteReader::readBlobOf(HSQUIRRELVM v, int64_t count)
{
    const uint32_t left = remaining();
    if (left == 0)
        return {};
    if (count < 0 || count > left)
        count = left;
    // A blob's cursor is a signed 32-bit index, so larger blobs cannot be made.
    if (count > std::numeric_limits<int32_t>::max())
        return {};
    std::vector<uint8_t> bytes;
    try {
        bytes.resize(static_cast<size_t>(count));
    } catch (const std::bad_alloc&) {
        return {};
    }
    // A stream that delivers fewer bytes than it announced leaves zeros, as the value reads do.
    take(bytes.data(), static_cast<uint32_t>(count));
    return ScBlob::makeInstance(v, std::move(bytes));
}

} // namespace Quorvantis
