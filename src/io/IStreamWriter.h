// Text writer over a byte stream, encoding with an exchangeable encoder.
#pragma once

#include "io/IEncoder.h"
#include "io/IWriter.h"

#include <memory>

namespace QvIO {

class IStreamWriter : public IWriter {
public:
    // False and no change for an empty handle.
    virtual bool setEncoder(std::shared_ptr<IEncoder> encoder) = 0;
    virtual std::shared_ptr<IEncoder> getEncoder() = 0;
};

} // namespace QvIO
