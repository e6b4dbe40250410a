// UTF-16 decoders: fixed little- or big-endian byte order, and the byte-order-detecting one
// that switches on a mark (FF FE or FE FF) at the start of any call and keeps the choice.
#pragma once

#include "io/IBatchDecoder.h"
#include "io/IDecoder.h"

#include <memory>

namespace QvIO {

// The routines both directions share: whole byte pairs among the first min(destinationBytes,
// sourceBytes) bytes, copied (LE) or with the two bytes swapped (BE); the bytes converted.
uint32_t convertUtf16LE(void* destination, uint32_t destinationBytes, const void* source, uint32_t sourceBytes);
uint32_t convertUtf16BE(void* destination, uint32_t destinationBytes, const void* source, uint32_t sourceBytes);

class Utf16DecoderLE : public IDecoder, public IBatchDecoder {
public:
    uint32_t decode(void* destination, uint32_t destinationBytes, const void* source, uint32_t sourceBytes) override;
    uint32_t decodeUnits(char16_t* units, uint32_t maxUnits, const uint8_t* source, uint32_t sourceBytes,
                         uint32_t& consumed) override;
    uint32_t unitBytes(const uint8_t* source, uint32_t sourceBytes, uint32_t count) override;
    uint32_t decodeState() override { return 0; }
};

class Utf16DecoderBE : public IDecoder, public IBatchDecoder {
public:
    uint32_t decode(void* destination, uint32_t destinationBytes, const void* source, uint32_t sourceBytes) override;
    uint32_t decodeUnits(char16_t* units, uint32_t maxUnits, const uint8_t* source, uint32_t sourceBytes,
                         uint32_t& consumed) override;
    uint32_t unitBytes(const uint8_t* source, uint32_t sourceBytes, uint32_t count) override;
    uint32_t decodeState() override { return 0; }
};

class Utf16Decoder : public IDecoder, public IBatchDecoder {
public:
    Utf16Decoder();
    uint32_t decode(void* destination, uint32_t destinationBytes, const void* source, uint32_t sourceBytes) override;
    // Stops before a byte-order mark, so that the switch happens in a one-unit call.
    uint32_t decodeUnits(char16_t* units, uint32_t maxUnits, const uint8_t* source, uint32_t sourceBytes,
                         uint32_t& consumed) override;
    uint32_t unitBytes(const uint8_t* source, uint32_t sourceBytes, uint32_t count) override;
    uint32_t decodeState() override { return littleEndian_ ? 1 : 0; }

private:
    std::shared_ptr<IDecoder> inner_;
    bool littleEndian_ = false;
};

} // namespace QvIO
