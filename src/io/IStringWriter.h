// Text writer that accumulates a wide string in memory.
#pragma once

#include "io/IWriter.h"

#include <string>

namespace QvIO {

class IStringWriter : public IWriter {
public:
    // A copy of the text written so far (still available after close).
    virtual std::u16string getString() = 0;
};

} // namespace QvIO
