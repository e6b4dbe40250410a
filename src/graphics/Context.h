// The per-process graphics state: the engine, the loaders, the program the screen is drawn with and
// the per-frame callbacks. It begins each frame and presents the screen canvas at its end.
#pragma once

#include <memory>
#include <vector>

#include "graphics/ICallback.h"
#include "graphics/IEngine.h"

namespace QvGraphics {

class IFileLoader;
class IImageLoader;
class IVideoLoader;
class IModelLoader;

class Context {
public:
    // Empty when the engine lacks GLSL or the presentation program or buffer cannot be made.
    static std::unique_ptr<Context> create(std::shared_ptr<IEngine> engine);
    ~Context();

    const std::shared_ptr<IEngine>& getEngine() const { return engine_; }
    bool setFileLoader(std::shared_ptr<IFileLoader> loader) { fileLoader_ = std::move(loader); return true; }
    const std::shared_ptr<IFileLoader>& getFileLoader() const { return fileLoader_; }
    bool setImageLoader(std::shared_ptr<IImageLoader> loader) { imageLoader_ = std::move(loader); return true; }
    const std::shared_ptr<IImageLoader>& getImageLoader() const { return imageLoader_; }
    bool setVideoLoader(std::shared_ptr<IVideoLoader> loader) { videoLoader_ = std::move(loader); return true; }
    const std::shared_ptr<IVideoLoader>& getVideoLoader() const { return videoLoader_; }
    bool setModelLoader(std::shared_ptr<IModelLoader> loader) { modelLoader_ = std::move(loader); return true; }
    const std::shared_ptr<IModelLoader>& getModelLoader() const { return modelLoader_; }
    bool setScreenMode(int mode) { return engine_->setScreenMode(mode); }
    int getScreenMode() const { return engine_->getScreenMode(); }
    std::uint16_t getScreenWidth() const { return engine_->getBackBufferWidth(); }
    std::uint16_t getScreenHeight() const { return engine_->getBackBufferHeight(); }
    bool addCallback(const std::shared_ptr<ICallback>& callback);
    bool addWeakCallback(const std::shared_ptr<ICallback>& callback);
    // Frame-start callbacks, then the engine's beginScene.
    void beginFrame();
    // Frame-end callbacks, then `texture` drawn over the whole back buffer and presented.
    bool present(const std::shared_ptr<ITexture>& texture);

private:
    Context(std::shared_ptr<IEngine> engine, std::shared_ptr<IShader> program, std::shared_ptr<IVertexBuffer> buffer);
    void runCallbacks(int phase);

    std::shared_ptr<IEngine> engine_;
    std::shared_ptr<IShader> program_;
    std::shared_ptr<IVertexBuffer> buffer_;
    std::shared_ptr<IFileLoader> fileLoader_;
    std::shared_ptr<IImageLoader> imageLoader_;
    std::shared_ptr<IVideoLoader> videoLoader_;
    std::shared_ptr<IModelLoader> modelLoader_;
    std::vector<std::shared_ptr<ICallback>> callbacks_;
    std::vector<std::weak_ptr<ICallback>> weakCallbacks_;
};

} // namespace QvGraphics
