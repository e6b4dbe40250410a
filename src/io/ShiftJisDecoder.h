// Shift_JIS (Windows code page 932 with its NEC and IBM extensions) to UTF-16; strict.
#pragma once

#include "io/IconvDecoder.h"

namespace QvIO {

class ShiftJisDecoder : public IconvDecoder {
public:
    ShiftJisDecoder() : IconvDecoder(Source::Cp932) {}
};

} // namespace QvIO
