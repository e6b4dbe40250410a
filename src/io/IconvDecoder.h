// Strict decoding through iconv, shared by the Shift_JIS (code page 932) and UTF-8 decoders:
// any invalid or incomplete sequence fails the whole call. Includes no platform header.
#pragma once

#include "io/IBatchDecoder.h"
#include "io/IDecoder.h"

namespace QvIO {

class IconvDecoder : public IDecoder, public IBatchDecoder {
public:
    enum class Source { Cp932, Utf8 };

    uint32_t decode(void* destination, uint32_t destinationBytes, const void* source, uint32_t sourceBytes) override;
    uint32_t decodeUnits(char16_t* units, uint32_t maxUnits, const uint8_t* source, uint32_t sourceBytes,
                         uint32_t& consumed) override;
    uint32_t unitBytes(const uint8_t* source, uint32_t sourceBytes, uint32_t count) override;
    uint32_t decodeState() override { return 0; }

protected:
    explicit IconvDecoder(Source source) : source_(source) {}

private:
    Source source_;
};

} // namespace QvIO
