// The reading methods that IO.BinaryReader and IO.Blob share. A read takes its bytes at the
// cursor and advances by what it took; bytes missing at the end read as zero, so a read past
// the end never touches anything outside the source.
#pragma once

#include "script/ScriptObject.h"

#include <squirrel.h>

#include <cstdint>

namespace Quorvantis {

class SuByteReader {
public:
    virtual ~SuByteReader() = default;

    int64_t readInt8();
    int64_t readInt16();
    int64_t readInt32();
    int64_t readUint8();
    int64_t readUint16();
    float readFloat32();
    float readFloat64();
    // A new Blob of the bytes left, or of count of them (a negative count or one beyond what is
    // left means all); null when nothing is left or the blob would be too large to make.
    Script::Object readBlob(HSQUIRRELVM v);
    Script::Object readBlobOf(HSQUIRRELVM v, int64_t count);

protected:
    // Copies up to count bytes from the cursor and advances past them; returns how many.
    virtual uint32_t take(uint8_t* out, uint32_t count) = 0;
    // Bytes between the cursor and the end.
    virtual uint32_t remaining() = 0;

private:
    // The next width bytes, zero where the source had none left.
    uint64_t takeValue(int width);
};

} // namespace Quorvantis
