// A stream that offers both the reading and the writing view over one shared position.
#pragma once

#include "io/IInputStream.h"
#include "io/IOutputStream.h"

namespace QvIO {

class IIoStream : public IInputStream, public IOutputStream {
public:
    // Both views share one implementation of these; name them once so calls are not ambiguous.
    bool hasRemaining() override = 0;
    bool seek(uint32_t position) override = 0;
    int32_t tell() override = 0;
    uint32_t length() override = 0;
    uint32_t remaining() override = 0;
};

} // namespace QvIO
