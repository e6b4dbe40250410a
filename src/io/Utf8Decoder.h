// UTF-8 to UTF-16; strict, and without byte-order-mark handling (EF BB BF decodes to U+FEFF).
#pragma once

#include "io/IconvDecoder.h"

namespace QvIO {

class Utf8Decoder : public IconvDecoder {
public:
    Utf8Decoder() : IconvDecoder(Source::Utf8) {}
};

} // namespace QvIO
