// Text reader over a byte stream, decoding with an exchangeable decoder.
#pragma once

#include "io/IDecoder.h"
#include "io/IReader.h"

#include <memory>

namespace QvIO {

class IStreamReader : public IReader {
public:
    // False and no change for an empty handle.
    virtual bool setDecoder(std::shared_ptr<IDecoder> decoder) = 0;
    virtual std::shared_ptr<IDecoder> getDecoder() = 0;
};

} // namespace QvIO
