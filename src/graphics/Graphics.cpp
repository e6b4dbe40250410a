// The process's graphics state and the module-level factories.
#include "graphics/Graphics.h"

#include "graphics/AlphamapEffect2d.h"
#include "graphics/FillEffect2d.h"
#include "graphics/Graphics3d.h"
#include "graphics/GrayEffect2d.h"
#include "graphics/IFileLoader.h"
#include "graphics/IImageLoader.h"
#include "graphics/Image.h"
#include "graphics/ImageCache.h"
#include "graphics/NegaEffect2d.h"
#include "graphics/SepiaEffect2d.h"

#include <cstring>

namespace QvGraphics {

namespace {

// Unsynchronised: graphics runs on the main thread only.
std::unique_ptr<Context> g_context;
// Shared: getScreenCanvas hands out copies, so a canvas can outlive stopGraphics in a caller's
// hands.
std::shared_ptr<Canvas> g_screen;

// Built on first use with loadImage as the loader it calls for a path it does not hold.
ImageCache& imageCache() {
    static ImageCache cache(&loadImage);
    return cache;
}

} // namespace

bool startGraphics(std::shared_ptr<IEngine> engine, std::shared_ptr<IFileLoader> fileLoader,
                   std::shared_ptr<IImageLoader> imageLoader, std::shared_ptr<IVideoLoader> videoLoader,
                   std::shared_ptr<IModelLoader> modelLoader) {
    // A context without a screen canvas (a failed earlier start) is replaced, not kept half-made.
    if (g_context && g_screen) return false;
    // The loaders are set before the context is published, so nothing sees a context without them.
    auto context = Context::create(std::move(engine));
    if (!context) return false;
    context->setFileLoader(std::move(fileLoader));
    context->setImageLoader(std::move(imageLoader));
    context->setVideoLoader(std::move(videoLoader));
    context->setModelLoader(std::move(modelLoader));
    // The old canvas is dropped before its context is replaced.
    g_screen.reset();
    g_context = std::move(context);
    // createCanvas reads g_context, so it must come after the assignment. If it fails, the context
    // stays with no screen, this returns false, and the next start replaces that context.
    g_screen = createCanvas(g_context->getScreenWidth(), g_context->getScreenHeight());
    return g_screen != nullptr;
}

void stopGraphics() {
    // The caches go first, while the engine that made their textures and buffers still exists.
    imageCache().clear();
    getModelCache().clear();
    g_screen.reset();
    g_context.reset();
}

Context* getContext() { return g_context.get(); }

bool beginFrame() {
    if (!g_context) return false;
    g_context->beginFrame();
    return true;
}

bool presentScreen() {
    if (!g_context || !g_screen) return false;
    // Whatever the screen canvas still has queued belongs to this frame. A screen canvas left
    // drawing is shown as it is and stays drawing.
    g_screen->getRenderer().flush();
    // Presents the screen canvas's render-target texture.
    return g_context->present(g_screen->getTarget()->getTexture());
}

std::shared_ptr<IEngine> getEngine() { return g_context ? g_context->getEngine() : nullptr; }
std::shared_ptr<IFileLoader> getFileLoader() { return g_context ? g_context->getFileLoader() : nullptr; }
std::shared_ptr<IImageLoader> getImageLoader() { return g_context ? g_context->getImageLoader() : nullptr; }
std::shared_ptr<IVideoLoader> getVideoLoader() { return g_context ? g_context->getVideoLoader() : nullptr; }
std::shared_ptr<IModelLoader> getModelLoader() { return g_context ? g_context->getModelLoader() : nullptr; }
std::shared_ptr<Canvas> getScreenCanvas() { return g_screen; }

std::shared_ptr<Canvas> createCanvas(std::uint16_t width, std::uint16_t height) {
    if (!g_context) return nullptr;
    return Canvas::create(g_context->getEngine(), width, height);
}

// Only the loaders are checked; a missing file gives an empty result from the file loader, which
// is passed on.
std::shared_ptr<IImageData> loadImageData(const std::u16string& path) {
    auto fileLoader = getFileLoader();
    auto imageLoader = getImageLoader();
    if (!fileLoader || !imageLoader) return nullptr;
    auto file = fileLoader->load(path);
    return file ? imageLoader->load(file) : nullptr;
}

std::shared_ptr<ITexture> loadTexture(const std::u16string& path) {
    auto data = loadImageData(path);
    if (!data) return nullptr;
    // Only 24- and 32-bit data is copied; any other depth gives no texture.
    const int bits = data->getBitsPerPixel();
    if (bits != 24 && bits != 32) return nullptr;
    // g_context is non-null here: loadImageData returns data only when getFileLoader found a
    // context.
    auto texture = g_context->getEngine()->createTexture(data->getWidth(), data->getHeight(), FORMAT_ARGB);
    auto buffer = texture ? texture->lock() : nullptr;
    // A texture that cannot be locked is dropped and nothing is returned.
    if (!buffer) return nullptr;
    const std::uint32_t w = data->getWidth(), h = data->getHeight();
    for (std::uint32_t y = 0; y < h; ++y) {
        const std::uint8_t* from = data->rowAt(y);
        // Each row is addressed through rowAt on both sides, so the source and texture strides may
        // differ.
        std::uint8_t* to = buffer->rowAt(y);
        if (bits == 32) {
            // 32-bit rows are copied byte for byte, w * 4 bytes per row.
            std::memcpy(to, from, std::size_t(w) * 4);
            continue;
        }
        // 24-bit pixels are widened from 3 to 4 bytes with alpha 0xFF; a row 2 pixels wide reads 6
        // bytes and writes 8.
        for (std::uint32_t x = 0; x < w; ++x, from += 3, to += 4) {
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
            to[3] = 0xFF;
        }
    }
    texture->unlock();
    return texture;
}

std::shared_ptr<IImage> loadImage(const std::u16string& path) {
    auto texture = loadTexture(path);
    return texture ? std::make_shared<Image>(std::move(texture)) : nullptr;
}

std::shared_ptr<IImage> cachedLoadImage(const std::u16string& path) {
    // Without a context nothing goes through the cache, so no failed lookups reach it.
    if (!g_context) return nullptr;
    return imageCache().load(path);
}

std::shared_ptr<IEffect2d> createGrayEffect() { return std::make_shared<GrayEffect2d>(); }
std::shared_ptr<IEffect2d> createNegaEffect() { return std::make_shared<NegaEffect2d>(); }
std::shared_ptr<IEffect2d> createSepiaEffect() { return std::make_shared<SepiaEffect2d>(); }
std::shared_ptr<IEffect2d> createFillEffect() { return std::make_shared<FillEffect2d>(); }

std::shared_ptr<IEffect2d> createAlphamapEffect(std::shared_ptr<ITexture> mask, float power) {
    // A NaN power fails both comparisons and is rejected.
    if (!mask || !(power >= 0.0f && power <= 1.0f)) return nullptr;
    return std::make_shared<AlphamapEffect2d>(std::move(mask), power);
}

} // namespace QvGraphics
