// IO.Blob: a byte array with a cursor, read and written in place. No read or write ever
// reaches outside the bytes: value writes that do not fit are refused, blob writes are cut
// to the room left.
#pragma once

#include "io/SuByteReader.h"
#include "script/ClassBinding.h"

#include <memory>
#include <vector>

namespace Quorvantis {

class ScBlob : public SuByteReader {
public:
    using ScriptBase = SuByteReader;

    explicit ScBlob(std::vector<uint8_t> bytes)
        : m_bytes(std::make_shared<std::vector<uint8_t>>(std::move(bytes))) {}

    // Blob(size): size zero bytes; empty for a negative size or one beyond the cursor's range.
    static std::unique_ptr<ScBlob> create(int64_t size);
    // A new Blob instance owning bytes, left off the stack (null if the class is missing).
    static Script::Object makeInstance(HSQUIRRELVM v, std::vector<uint8_t> bytes);

    std::vector<uint8_t>& bytes() { return *m_bytes; }

    int64_t getLength() const { return static_cast<int64_t>(m_bytes->size()); }
    int64_t getCursor() const { return m_cursor; }
    // Only 0 <= position < length: the length itself is refused.
    bool setCursor(int64_t position);

    bool writeInt8(int64_t value) { return put(static_cast<uint64_t>(value), 1); }
    bool writeInt16(int64_t value) { return put(static_cast<uint64_t>(value), 2); }
    bool writeInt32(int64_t value) { return put(static_cast<uint64_t>(value), 4); }
    bool writeUint8(int64_t value) { return put(static_cast<uint64_t>(value), 1); }
    bool writeUint16(int64_t value) { return put(static_cast<uint64_t>(value), 2); }
    bool writeFloat32(float value);
    bool writeFloat64(float value);
    // Bytes stored: all of other, or count of them from offset; never more than fit.
    int64_t writeBlob(ScBlob& other);
    int64_t writeBlobPart(ScBlob& other, int64_t offset, int64_t count);

    static const Script::ClassSpec& scriptClass();

protected:
    uint32_t take(uint8_t* out, uint32_t count) override;
    uint32_t remaining() override { return static_cast<uint32_t>(m_bytes->size() - m_cursor); }

private:
    bool put(uint64_t value, int width);
    bool fits(size_t width) const { return width <= m_bytes->size() - m_cursor; }
    int64_t copyFrom(const std::vector<uint8_t>& source, size_t offset, size_t count);

    std::shared_ptr<std::vector<uint8_t>> m_bytes;
    int32_t m_cursor = 0;
};

} // namespace Quorvantis
