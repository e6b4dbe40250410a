// Reading and writing image pixels through a locked texture, and saving an image through a
// temporary canvas and the image codec.
#include "graphics/ImagePixels.h"

#include <algorithm>
#include <cstring>

#include "graphics/Graphics.h"
#include "graphics/ImageCodec.h"
#include "io/DiskPath.h"
#include "io/Path.h"

namespace QvGraphics {

namespace {

// A half-open rectangle in image coordinates: columns x0 up to x1, rows y0 up to y1.
struct Clip {
    std::uint32_t x0, y0, x1, y1;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// Every edge is clamped to the image, so a request running off the right or bottom is cut short.
// On a 100-wide image, x 90 with width 20 gives columns 90 to 100, and x 120 gives 100 to 100,
// which is empty.
Clip clip(const IImage& image, std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height) {
    const std::uint32_t w = image.getWidth(), h = image.getHeight();
    return {std::min(x, w), std::min(y, h), std::min(x + width, w), std::min(y + height, h)};
}

} // namespace

// Copies the clipped block at 4 bytes per pixel into tightly packed rows. The result's width and
// height are the clipped ones, not those asked for.
bool readPixels(const IImage& image, std::uint16_t x, std::uint16_t y, std::uint16_t width, std::uint16_t height,
                PixelBlock& out) {
    const Clip c = clip(image, x, y, width, height);
    if (c.empty()) return false;
    auto texture = image.getTexture();
    if (!texture) return false;
    // The texture stays locked only while its rows are copied, and it is unlocked on the one path
    // that locked it.
    auto buffer = texture->lock();
    if (!buffer) return false;
    out.width = std::uint16_t(c.x1 - c.x0);
    out.height = std::uint16_t(c.y1 - c.y0);
    const std::size_t row = std::size_t(out.width) * 4;
    out.bytes.resize(row * out.height);
    for (std::uint32_t i = 0; i < out.height; ++i)
        std::memcpy(out.bytes.data() + i * row, buffer->pixelAt(c.x0, c.y0 + i), row);
    texture->unlock();
    return true;
}

bool writePixels(const IImage& image, const std::uint8_t* bytes, std::size_t size, std::uint16_t width,
                 std::uint16_t height, std::uint16_t x, std::uint16_t y) {
    const Clip c = clip(image, x, y, width, height);
    if (c.empty() || !bytes) return false;
    // The caller's rows are `width` pixels apart even when only their left part lands on the
    // image. Width 20 at x 90 on a 100-wide image gives a stride of 80 but copies 40 bytes per
    // row.
    const std::size_t stride = std::size_t(width) * 4;
    const std::size_t row = std::size_t(c.x1 - c.x0) * 4;
    // The clip is not empty here, so rows is at least 1 and rows - 1 cannot wrap.
    const std::size_t rows = c.y1 - c.y0;
    // The last row written ends `row` bytes after its start.
    if (size < (rows - 1) * stride + row) return false;
    auto texture = image.getTexture();
    if (!texture) return false;
    auto buffer = texture->lock();
    if (!buffer) return false;
    for (std::size_t i = 0; i < rows; ++i)
        std::memcpy(buffer->pixelAt(c.x0, c.y0 + std::uint32_t(i)), bytes + i * stride, row);
    texture->unlock();
    return true;
}

bool saveImage(const std::u16string& path, const IImage& image, std::uint16_t outWidth, std::uint16_t outHeight,
               const Rect& source) {
    // Draws the source rectangle stretched over a fresh canvas of the output size, then encodes
    // that canvas's pixels.
    auto canvas = createCanvas(outWidth, outHeight);
    if (!canvas) return false;
    // Parts the image leaves uncovered stay zero, and they come out black once the encoder drops
    // alpha.
    canvas->clear(0x00000000);
    canvas->begin();
    const Placement whole{Placement::STRETCH, 0, 0, outWidth, outHeight};
    const bool drawn = canvas->drawImage(&image, whole, source, Rotation{}, nullptr, NORMAL, 0xFFFFFFFF);
    // end runs even when drawing failed, so begin and end stay paired.
    canvas->end();
    if (!drawn) return false;
    auto texture = canvas->getTexture();
    auto buffer = texture ? texture->lock() : nullptr;
    if (!buffer) return false;
    const bool saved = encodeImage(QvIO::Core::toDiskPath(QvIO::Path::normalise(path)), outWidth, outHeight,
                                   buffer->getBits(), buffer->getPitch());
    texture->unlock();
    return saved;
}

} // namespace QvGraphics
