// UTF-16 to Shift_JIS (Windows code page 932); characters without a form become "?".
#pragma once

#include "io/IEncoder.h"

namespace QvIO {

class ShiftJisEncoder : public IEncoder {
public:
    uint32_t encode(void* destination, uint32_t destinationBytes, const void* source, uint32_t sourceBytes) override;
};

} // namespace QvIO
