// Feeds arbitrary bytes to the image decoder: the header readers, our GIF, TGA and BMP
// readers, and the library decoders behind them. Sides are capped at 1024 so that each run
// stays quick; the caps themselves are what keeps a hostile header from allocating much.
#include "graphics/ImageCodec.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    auto image = QvGraphics::decodeImage(data, size, 1024);
    if (image) {
        // Touch the corners, so that a bitmap smaller than it claims shows up.
        const std::uint32_t w = image->getWidth(), h = image->getHeight();
        volatile std::uint8_t sink = *image->pixelAt(0, 0);
        sink = *image->pixelAt(w - 1, h - 1);
        (void)sink;
    }
    return 0;
}
