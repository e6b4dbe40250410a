// IO.Blob: construction, cursor, value and blob writes, and its script surface.
#include "io/ScBlob.h"

#include "io/SuBinary.h"

#include <cstring>
#include <limits>
#include <new>

namespace Quorvantis {

std::unique_ptr<ScBlob> ScBlob::create(int64_t size)
{
    // Zero is allowed and gives an empty blob, on which setCursor always fails and every write
    // stores nothing.
    if (size < 0 || size > std::numeric_limits<int32_t>::max())
        return nullptr;
    // A size the process cannot hold fails the construction instead of ending the program.
    try {
        return std::make_unique<ScBlob>(std::vector<uint8_t>(static_cast<size_t>(size)));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

Script::Object ScBlob::makeInstance(HSQUIRRELVM v, std::vector<uint8_t> bytes)
{
    // Null when the instance cannot be pushed; otherwise the new instance sits on top of the
    // stack.
    if (!Script::pushInstance(v, Script::typeOf<ScBlob>(), new ScBlob(std::move(bytes))))
        return {};
    // Captured before popping, so the stack ends at its earlier height.
    Script::Object blob(v, -1);
    sq_poptop(v);
    return blob;
}

// setCursor keeps the cursor below the length and writes advance it at most to the length, so size
// minus cursor never goes below zero in remaining and fits.
bool ScBlob::setCursor(int64_t position)
{
    if (position < 0 || position >= getLength())
        return false;
    m_cursor = static_cast<int32_t>(position);
    return true;
}

uint32_t ScBlob::take(uint8_t* out, uint32_t count)
{
    // Returns the number actually copied, and the cursor moves by exactly that many.
    const uint32_t n = std::min(count, remaining());
    if (n > 0)
        std::memcpy(out, m_bytes->data() + m_cursor, n);
    m_cursor += static_cast<int32_t>(n);
    return n;
}

bool ScBlob::put(uint64_t value, int width)
{
    // Checked before anything is stored, so a refused write leaves bytes and cursor untouched;
    // with length 6 and cursor 4, writeInt32 is refused while writeInt16 fills the last two bytes.
    if (!fits(static_cast<size_t>(width)))
        return false;
    Binary::store(m_bytes->data() + m_cursor, value, width);
    m_cursor += width;
    return true;
}

bool ScBlob::writeFloat32(float value)
{
    if (!fits(4))
        return false;
    Binary::storeFloat32(m_bytes->data() + m_cursor, value);
    m_cursor += 4;
    return true;
}

bool ScBlob::writeFloat64(float value)
{
    if (!fits(8))
        return false;
    Binary::storeFloat64(m_bytes->data() + m_cursor, value);
    m_cursor += 8;
    return true;
}

int64_t ScBlob::copyFrom(const std::vector<uint8_t>& source, size_t offset, size_t count)
{
    // Cut to the room after the cursor: with the cursor at 6 of 8, a 5-byte source stores 2.
    const size_t n = std::min(count, m_bytes->size() - m_cursor);
    // The source may be this very blob, so the ranges may overlap.
    if (n > 0)
        std::memmove(m_bytes->data() + m_cursor, source.data() + offset, n);
    m_cursor += static_cast<int32_t>(n);
    return static_cast<int64_t>(n);
}

int64_t ScBlob::writeBlob(ScBlob& other)
{
    // Passing this blob itself copies its bytes from offset 0 onto the cursor, which the memmove
    // allows.
    return copyFrom(other.bytes(), 0, other.bytes().size());
}

int64_t ScBlob::writeBlobPart(ScBlob& other, int64_t offset, int64_t count)
{
    const int64_t length = other.getLength();
    // An offset at or past the other's end, or a non-positive count, stores nothing; the count is
    // first clipped to the bytes after offset, then copyFrom clips it to the room here.
    if (offset < 0 || offset >= length || count <= 0)
        return 0;
    return copyFrom(other.bytes(), static_cast<size_t>(offset),
                    static_cast<size_t>(std::min(count, length - offset)));
}

namespace {

using namespace Script;

// Built through create from one integer; the read rows come from SuByteReader, and each writeBlob
// pair shares one script name.
const Member kMembers[] = {
    constructor<&ScBlob::create>("i"),
    method<&ScBlob::getLength>("getLength"),
    method<&ScBlob::getCursor>("getCursor"),
    method<&ScBlob::setCursor>("setCursor"),
    method<&SuByteReader::readInt8>("readInt8"),
    method<&SuByteReader::readInt16>("readInt16"),
    method<&SuByteReader::readInt32>("readInt32"),
    method<&SuByteReader::readUint8>("readUint8"),
    method<&SuByteReader::readUint16>("readUint16"),
    method<&SuByteReader::readFloat32>("readFloat32"),
    method<&SuByteReader::readFloat64>("readFloat64"),
    method<&SuByteReader::readBlob>("readBlob"),
    method<&SuByteReader::readBlobOf>("readBlob"),
    method<&ScBlob::writeInt8>("writeInt8"),
    method<&ScBlob::writeInt16>("writeInt16"),
    method<&ScBlob::writeInt32>("writeInt32"),
    method<&ScBlob::writeUint8>("writeUint8"),
    method<&ScBlob::writeUint16>("writeUint16"),
    method<&ScBlob::writeFloat32>("writeFloat32"),
    method<&ScBlob::writeFloat64>("writeFloat64"),
    method<&ScBlob::writeBlob>("writeBlob"),
    method<&ScBlob::writeBlobPart>("writeBlob"),
};

const ClassSpec kClass = classSpec<ScBlob>("Blob", kMembers);

} // namespace

const Script::ClassSpec& ScBlob::scriptClass()
{
    return kClass;
}

} // namespace Quorvantis
