// The one file that includes libjpeg. Errors and the warnings that mean "the data ended
// early" leave the decoder through longjmp, before any more of the picture is made up.
#include "graphics/JpegDecoder.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

namespace QvGraphics {
namespace {

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf escape;
};

[[noreturn]] void leave(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->escape, 1);
}

// Level -1 is a warning about the data. A marker where scan data should be, or the end of the
// bytes, means the rest of the picture is missing; other warnings (stray bytes between
// segments) leave the picture whole and are let through, as every viewer does.
void onMessage(j_common_ptr info, int level) {
    const int code = info->err->msg_code;
    if (level == -1 && (code == JWRN_HIT_MARKER || code == JWRN_JPEG_EOF)) leave(info);
}

void silent(j_common_ptr) {}

// The decoder's state lives outside the function that calls setjmp, so nothing it needs is
// left indeterminate by the jump.
struct Decoder {
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    std::shared_ptr<ImageData> image;
};

bool run(Decoder& d, const std::uint8_t* bytes, std::size_t size, std::uint32_t width, std::uint32_t height) {
    jpeg_mem_src(&d.info, bytes, static_cast<unsigned long>(size));
    if (jpeg_read_header(&d.info, TRUE) != JPEG_HEADER_OK) return false;
    if (d.info.image_width != width || d.info.image_height != height) return false;
    d.info.out_color_space = JCS_EXT_BGR;
    if (!jpeg_start_decompress(&d.info) || d.info.output_components != 3) return false;
    d.image = ImageData::create(std::uint16_t(width), std::uint16_t(height), 24, false);
    if (!d.image) return false;
    while (d.info.output_scanline < d.info.output_height) {
        JSAMPROW row = d.image->bits() + std::size_t(d.info.output_scanline) * d.image->getPitch();
        if (jpeg_read_scanlines(&d.info, &row, 1) != 1) return false;
    }
    jpeg_finish_decompress(&d.info);
    return true;
}

} // namespace

std::shared_ptr<ImageData> decodeJpeg(const std::uint8_t* bytes, std::size_t size, std::uint32_t width,
                                      std::uint32_t height) {
    if (!bytes || size == 0 || width == 0 || height == 0 || width > 0xFFFF || height > 0xFFFF) return {};
    Decoder d;
    d.info.err = jpeg_std_error(&d.errors.base);
    d.errors.base.error_exit = leave;
    d.errors.base.emit_message = onMessage;
    d.errors.base.output_message = silent;
    if (setjmp(d.errors.escape)) {
        jpeg_destroy_decompress(&d.info);
        return {};
    }
    jpeg_create_decompress(&d.info);
    const bool ok = run(d, bytes, size, width, height);
    jpeg_destroy_decompress(&d.info);
    return ok ? std::move(d.image) : nullptr;
}

} // namespace QvGraphics
