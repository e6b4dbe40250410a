// Image decoding and encoding: PNG and palette, run-length and 24-bit BMP through SDL2_image
// and SDL's BMP reader; JPEG through libjpeg (JpegDecoder); GIF, TGA and direct-colour BMP
// through our own readers; saving through SDL2_image's PNG and JPEG writers and SDL's BMP
// writer. The only file that
// includes SDL headers for images. Headers are read first (ImageHeader), so a decoder only
// ever sees an image whose size the caller accepts and whose data is all there.
#include "graphics/ImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdio>
#include <vector>

#include "graphics/BmpDecoder.h"
#include "graphics/GifDecoder.h"
#include "graphics/ImageData.h"
#include "graphics/ImageHeader.h"
#include "graphics/JpegDecoder.h"
#include "graphics/TgaDecoder.h"

namespace QvGraphics {
namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

bool fitsLimits(std::uint32_t width, std::uint32_t height, std::uint32_t maxSide) {
    const std::uint32_t side = std::min<std::uint32_t>(maxSide, 0xFFFF);
    return width > 0 && height > 0 && width <= side && height <= side &&
           std::uint64_t(width) * height <= MAX_IMAGE_PIXELS;
}

bool hasTransparency(SDL_Surface* surface) {
    const SDL_PixelFormat* format = surface->format;
    if (format->Amask != 0 || SDL_HasColorKey(surface)) return true;
    if (const SDL_Palette* palette = format->palette) {
        for (int i = 0; i < palette->ncolors; ++i) {
            if (palette->colors[i].a != 255) return true;
        }
    }
    return false;
}

// A pixel that indexes past its palette makes the image invalid, as in our own readers.
bool indicesWithinPalette(SDL_Surface* surface) {
    const SDL_Palette* palette = surface->format->palette;
    if (!palette || surface->format->BitsPerPixel != 8 || palette->ncolors >= 256) return true;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + std::ptrdiff_t(y) * surface->pitch;
        if (std::any_of(row, row + surface->w, [&](std::uint8_t index) { return index >= palette->ncolors; }))
            return false;
    }
    return true;
}

// PNG and the BMPs SDL reads well, converted by one blit.
std::shared_ptr<IImageData> decodeWithSdl(const std::uint8_t* bytes, std::size_t size, const ImageHeader& header) {
    SDL_RWops* source = SDL_RWFromConstMem(bytes, int(size));
    if (!source) return {};
    SDL_Surface* decoded = nullptr;
    switch (header.format) {
    case ImageFormat::PNG: decoded = IMG_LoadPNG_RW(source); break;
    case ImageFormat::BMP: decoded = SDL_LoadBMP_RW(source, 0); break;
    default: break;
    }
    SDL_RWclose(source);
    Surface surface(decoded);
    if (!surface || std::uint32_t(surface->w) != header.width || std::uint32_t(surface->h) != header.height ||
        !indicesWithinPalette(surface.get()))
        return {};

    const bool alpha = hasTransparency(surface.get());
    auto image = ImageData::create(std::uint16_t(header.width), std::uint16_t(header.height), alpha ? 32 : 24, alpha);
    if (!image) return {};
    Surface target(SDL_CreateRGBSurfaceWithFormatFrom(image->bits(), image->getWidth(), image->getHeight(),
                                                      image->getBitsPerPixel(), int(image->getPitch()),
                                                      alpha ? SDL_PIXELFORMAT_BGRA32 : SDL_PIXELFORMAT_BGR24));
    if (!target) return {};
    // A plain copy: alpha is carried over straight, never blended; colour-keyed pixels are
    // skipped and stay transparent black.
    SDL_SetSurfaceBlendMode(surface.get(), SDL_BLENDMODE_NONE);
    if (SDL_BlitSurface(surface.get(), nullptr, target.get(), nullptr) < 0) return {};
    return image;
}

} // namespace

std::shared_ptr<IImageData> decodeImage(const std::uint8_t* bytes, std::size_t size, std::uint32_t maxSide) {
    if (size > INT_MAX) return {};
    const std::optional<ImageHeader> header = readImageHeader(bytes, size);
    if (!header || !fitsLimits(header->width, header->height, maxSide)) return {};
    // A GIF frame may be larger than its screen; an empty one decodes to a transparent screen.
    if (header->frameWidth && header->frameHeight && !fitsLimits(header->frameWidth, header->frameHeight, maxSide))
        return {};
    switch (header->format) {
    case ImageFormat::GIF:
        if (auto layout = readGifLayout(bytes, size)) return decodeGif(bytes, size, *layout);
        return {};
    case ImageFormat::TGA:
        if (auto layout = readTgaLayout(bytes, size)) return decodeTga(bytes, size, *layout);
        return {};
    case ImageFormat::JPEG: return decodeJpeg(bytes, size, header->width, header->height);
    case ImageFormat::BMP:
        if (auto layout = readBmpLayout(bytes, size); layout && layout->directColour)
            return decodeBmpDirect(bytes, size, *layout);
        return decodeWithSdl(bytes, size, *header);
    default: return decodeWithSdl(bytes, size, *header);
    }
}

namespace {

enum class Encoder { None, PNG, JPEG, BMP };

Encoder encoderFor(const std::string& diskPath) {
    const std::size_t slash = diskPath.rfind('/');
    const std::size_t dot = diskPath.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return Encoder::None;
    std::string extension = diskPath.substr(dot + 1);
    for (char& c : extension) {
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    }
    if (extension == "png") return Encoder::PNG;
    if (extension == "jpg" || extension == "jpeg" || extension == "jpe" || extension == "jfif") return Encoder::JPEG;
    if (extension == "bmp" || extension == "dib") return Encoder::BMP;
    return Encoder::None;
}

// An SDL stream that collects what an encoder writes (the BMP writer seeks back to patch
// its header), so that nothing reaches the disk until the whole file is made.
struct MemoryOutput {
    std::vector<std::uint8_t> bytes;
    std::size_t position = 0;
};

MemoryOutput& outputOf(SDL_RWops* stream) {
    return *static_cast<MemoryOutput*>(stream->hidden.unknown.data1);
}

Sint64 SDLCALL outputSize(SDL_RWops* stream) {
    return Sint64(outputOf(stream).bytes.size());
}

Sint64 SDLCALL outputSeek(SDL_RWops* stream, Sint64 offset, int whence) {
    MemoryOutput& out = outputOf(stream);
    const Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? Sint64(out.position) : Sint64(out.bytes.size());
    if (offset < -base || offset > INT_MAX) return SDL_SetError("bad seek");
    out.position = std::size_t(base + offset);
    return Sint64(out.position);
}

size_t SDLCALL outputRead(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}

size_t SDLCALL outputWrite(SDL_RWops* stream, const void* data, size_t size, size_t count) {
    MemoryOutput& out = outputOf(stream);
    if (size == 0 || count == 0) return 0;
    if (count > INT_MAX / size || out.position > std::size_t(INT_MAX) - size * count) return 0;
    const std::size_t total = size * count;
    try {
        if (out.bytes.size() < out.position + total) out.bytes.resize(out.position + total);
    } catch (...) {
        return 0; // out of memory: the encoder sees a failed write
    }
    std::copy_n(static_cast<const std::uint8_t*>(data), total, out.bytes.begin() + std::ptrdiff_t(out.position));
    out.position += total;
    return count;
}

int SDLCALL outputClose(SDL_RWops* stream) {
    SDL_FreeRW(stream);
    return 0;
}

bool encodeToMemory(Encoder encoder, SDL_Surface* surface, std::vector<std::uint8_t>& bytes) {
    MemoryOutput out;
    SDL_RWops* stream = SDL_AllocRW();
    if (!stream) return false;
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->size = outputSize;
    stream->seek = outputSeek;
    stream->read = outputRead;
    stream->write = outputWrite;
    stream->close = outputClose;
    stream->hidden.unknown.data1 = &out;
    int result = -1;
    switch (encoder) {
    case Encoder::PNG: result = IMG_SavePNG_RW(surface, stream, 0); break;
    case Encoder::JPEG: result = IMG_SaveJPG_RW(surface, stream, 0, 90); break;
    case Encoder::BMP: result = SDL_SaveBMP_RW(surface, stream, 0); break;
    case Encoder::None: break;
    }
    SDL_RWclose(stream);
    if (result != 0 || out.bytes.empty()) return false;
    bytes = std::move(out.bytes);
    return true;
}

// Writes the bytes under a fresh name beside the target, then renames it over the target.
bool writeFileReplacing(const std::string& diskPath, const std::vector<std::uint8_t>& bytes) {
    static std::atomic<unsigned> counter{0};
    const std::size_t slash = diskPath.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : diskPath.substr(0, slash + 1);
    // A short form of the name keeps the temporary name within the file system's limit.
    const std::string name = diskPath.substr(folder.size(), 64);
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    for (int attempt = 0; attempt < 8; ++attempt) {
        const std::string temporary = folder + "." + name + "." + std::to_string(ticks) + "." +
                                      std::to_string(counter++) + ".tmp";
        std::FILE* file = std::fopen(temporary.c_str(), "wbx"); // fails if the name is taken
        if (!file) continue;
        const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        const bool closed = std::fclose(file) == 0;
        if (written && closed && std::rename(temporary.c_str(), diskPath.c_str()) == 0) return true;
        std::remove(temporary.c_str());
        return false;
    }
    return false;
}

} // namespace

bool encodeImage(const std::string& diskPath, std::uint32_t width, std::uint32_t height,
                 const std::uint8_t* bgra, std::uint32_t pitch) {
    const Encoder encoder = encoderFor(diskPath);
    if (encoder == Encoder::None || !bgra || width == 0 || height == 0 || width > INT_MAX / 4 ||
        height > INT_MAX || pitch < width * 4 || pitch > INT_MAX)
        return false;
    // The source is only read: SDL wants a mutable pointer for a surface over foreign pixels.
    Surface source(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(bgra), int(width), int(height), 32,
                                                      int(pitch), SDL_PIXELFORMAT_BGRA32));
    if (!source) return false;
    // The saved file carries no alpha: the copy to 24 bits drops it.
    Surface opaque(SDL_ConvertSurfaceFormat(source.get(), SDL_PIXELFORMAT_RGB24, 0));
    if (!opaque) return false;
    std::vector<std::uint8_t> bytes;
    return encodeToMemory(encoder, opaque.get(), bytes) && writeFileReplacing(diskPath, bytes);
}

} // namespace QvGraphics
