// UTF-16 to UTF-8 without a byte-order mark; an unpaired surrogate becomes U+FFFD (EF BF BD).
#pragma once

#include "io/IEncoder.h"

namespace QvIO {

class Utf8Encoder : public IEncoder {
public:
    uint32_t encode(void* destination, uint32_t destinationBytes, const void* source, uint32_t sourceBytes) override;
};

} // namespace QvIO
