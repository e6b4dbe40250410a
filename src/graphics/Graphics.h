// Module-level graphics state: the one context and the one screen canvas of the process, and
// the factories the script libraries use. Every factory returns empty without a context.
#pragma once

#include <memory>

#include "graphics/Canvas.h"
#include "graphics/Context.h"
#include "graphics/IEffect2d.h"
#include "graphics/IImage.h"
#include "graphics/IImageData.h"

namespace QvGraphics {

// Builds the context on `engine` and the screen canvas of the back-buffer size.
// False when already started or when the context cannot be built.
bool startGraphics(std::shared_ptr<IEngine> engine, std::shared_ptr<IFileLoader> fileLoader,
                   std::shared_ptr<IImageLoader> imageLoader, std::shared_ptr<IVideoLoader> videoLoader,
                   std::shared_ptr<IModelLoader> modelLoader);
// Drops the screen canvas, then the context.
void stopGraphics();
// The current context, or nullptr.
Context* getContext();
// Starts a frame on the context (frame-start callbacks, beginScene); false without a context.
bool beginFrame();
// Draws the screen canvas onto the back buffer and presents it.
bool presentScreen();

std::shared_ptr<IEngine> getEngine();
std::shared_ptr<IFileLoader> getFileLoader();
std::shared_ptr<IImageLoader> getImageLoader();
std::shared_ptr<IVideoLoader> getVideoLoader();
std::shared_ptr<IModelLoader> getModelLoader();
std::shared_ptr<Canvas> getScreenCanvas();
std::shared_ptr<Canvas> createCanvas(std::uint16_t width, std::uint16_t height);

// The context's file loader, then its image loader; empty on any failure.
std::shared_ptr<IImageData> loadImageData(const std::u16string& path);
// A texture holding the decoded image (24-bit pixels get alpha 255); empty on any failure.
std::shared_ptr<ITexture> loadTexture(const std::u16string& path);
std::shared_ptr<IImage> loadImage(const std::u16string& path);
// loadImage through the process's image cache (64,000,000-byte budget); the cache is emptied
// when graphics stops, as its textures belong to the engine that made them.
std::shared_ptr<IImage> cachedLoadImage(const std::u16string& path);

// 2D effect factories: a new effect object each time.
std::shared_ptr<IEffect2d> createGrayEffect();
std::shared_ptr<IEffect2d> createNegaEffect();
std::shared_ptr<IEffect2d> createSepiaEffect();
std::shared_ptr<IEffect2d> createFillEffect();
// Empty for an empty mask or a power outside 0 to 1.
std::shared_ptr<IEffect2d> createAlphamapEffect(std::shared_ptr<ITexture> mask, float power);

} // namespace QvGraphics
