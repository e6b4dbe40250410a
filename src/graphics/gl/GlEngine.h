// The OpenGL 3.3 core engine on an SDL window. The back buffer is an offscreen framebuffer of
// the configured size, stored top row first like every target; present() copies it to the
// window, flipped and scaled to fit, and swaps; presentTexture() does the same from an opaque
// screen-sized target. Includes no GL header, so tests and tools can hold the concrete engine.
#pragma once

#include <memory>
#include <vector>

#include "graphics/IEngine.h"
#include "graphics/gl/IGlCallback.h"

struct SDL_Window;

namespace QvGraphics::Gl {

struct GlDevice;
class GlTexture;

class GlEngine : public IEngine {
public:
    struct Options {
        // Round texture allocations up to powers of two (what older devices required).
        bool powerOfTwoTextures = false;
    };

    // Creates an OpenGL 3.3 core context on `window`; empty on failure.
    static std::shared_ptr<GlEngine> create(SDL_Window* window, std::uint16_t width, std::uint16_t height,
                                            Options options);
    static std::shared_ptr<GlEngine> create(SDL_Window* window, std::uint16_t width, std::uint16_t height) {
        return create(window, width, height, Options{});
    }
    ~GlEngine() override;

    std::shared_ptr<ITexture> createTexture(std::uint16_t width, std::uint16_t height, int format) override;
    std::shared_ptr<ITarget> createTarget(std::uint16_t width, std::uint16_t height, int format) override;
    std::shared_ptr<IVertexBuffer> createVertexBuffer(int format, int storage) override;
    std::shared_ptr<IIndexBuffer> createIndexBuffer(int format, int storage) override;
    std::shared_ptr<IShader> createShader(const char* source, std::size_t length) override;
    std::shared_ptr<IEngineCaps> getCaps() override;
    std::uint16_t getBackBufferWidth() const override { return width_; }
    std::uint16_t getBackBufferHeight() const override { return height_; }
    bool setScreenMode(int mode) override;
    int getScreenMode() const override { return screenMode_; }
    bool setBlendMode(int mode) override;
    int getBlendMode() const override { return blend_; }
    bool setCullMode(int mode) override;
    int getCullMode() const override;
    bool setTarget(const std::shared_ptr<ITarget>& target) override;
    std::uint16_t getTargetWidth() const override { return targetWidth_; }
    std::uint16_t getTargetHeight() const override { return targetHeight_; }
    bool setVertexBuffer(const std::shared_ptr<IVertexBuffer>& buffer) override { vertices_ = buffer; return true; }
    std::shared_ptr<IVertexBuffer> getVertexBuffer() const override { return vertices_; }
    bool setIndexBuffer(const std::shared_ptr<IIndexBuffer>& buffer) override { indices_ = buffer; return true; }
    std::shared_ptr<IIndexBuffer> getIndexBuffer() const override { return indices_; }
    bool clear(Color color) override;
    bool clearDepth(float z) override;
    bool beginScene() override;
    bool endScene() override;
    bool drawPrimitive(int type, std::uint32_t primitiveCount, std::uint32_t startVertex) override;
    bool drawIndexedPrimitive(int type, std::uint32_t primitiveCount, std::uint32_t startIndex) override;
    bool present() override;
    bool presentTexture(const std::shared_ptr<ITexture>& texture) override;

    // Pixels of the back buffer as top-down BGRA rows (for screenshots and tests).
    bool readBackBuffer(std::uint16_t x, std::uint16_t y, std::uint16_t width, std::uint16_t height,
                        std::vector<std::uint8_t>& out);
    // Runs the device loss and reset sequence over every target and program: what a context
    // rebuild would need. Targets come back with their backup, or undefined contents.
    void resetDevice();
    std::uint64_t getDeviceResets() const override { return deviceResets_; }
    bool setExactSampling(bool on) override;
    // Draw calls issued since creation.
    std::uint64_t getDrawCalls() const { return drawCalls_; }

private:
    GlEngine(SDL_Window* window, void* context, std::uint16_t width, std::uint16_t height, Options options);
    bool init();
    // Both sides non-zero and within the device's texture limits.
    bool fitsDevice(std::uint16_t width, std::uint16_t height);
    // Binds the current target; the back buffer gets its pending clear first.
    void bindTarget();
    // Makes a clear of the back buffer that presentTexture left pending.
    void settleBackBuffer();
    // Draws the part scaleU x scaleV of `texture` into the window's viewport x, y, width, height.
    void drawFrame(unsigned texture, float scaleU, float scaleV, int x, int y, int width, int height);
    // Draws a frame into the window, fitted, and swaps.
    void toWindow(unsigned texture, float scaleU, float scaleV);
    // The colour texture of the current target; null for the back buffer.
    GlTexture* targetTexture() const;
    // After a draw into the current target: whether it may still be opaque.
    void noteDraw();
    void setLayout(int format, unsigned buffer);
    template <class T> void listen(const std::shared_ptr<T>& listener);

    SDL_Window* window_;
    void* context_;
    std::uint16_t width_;
    std::uint16_t height_;
    Options options_;
    std::shared_ptr<GlDevice> device_;
    std::shared_ptr<IEngineCaps> caps_;
    unsigned backFramebuffer_ = 0;      // the back buffer's colour alone
    unsigned backDepthFramebuffer_ = 0; // its colour and depth
    unsigned backColor_ = 0;
    unsigned backDepth_ = 0;
    unsigned vertexArray_ = 0;
    unsigned presentArray_ = 0;   // an empty vertex array for the presentation strip
    unsigned presentProgram_ = 0; // draws the back buffer into the window, made at the first present
    int presentScale_ = -1;       // its uScale uniform
    unsigned copyFramebuffer_ = 0; // reads a presented texture into the back buffer
    unsigned streamVertices_ = 0;
    unsigned streamIndices_ = 0;
    int layoutFormat_ = -1;
    unsigned layoutBuffer_ = 0;
    int screenMode_ = WINDOW;
    bool resetPending_ = false;
    int blend_ = NONE;
    std::shared_ptr<ITarget> target_;
    std::uint16_t targetWidth_;
    std::uint16_t targetHeight_;
    std::shared_ptr<IVertexBuffer> vertices_;
    std::shared_ptr<IIndexBuffer> indices_;
    std::vector<std::weak_ptr<IGlCallback>> listeners_;
    std::uint64_t drawCalls_ = 0;
    std::uint64_t deviceResets_ = 0;
    unsigned nearestSampler_ = 0; // bound to unit 0 while sampling is exact
    bool exactSampling_ = false;
    // The back buffer still has to be cleared to this colour (see presentTexture); never
    // while it is the current target.
    bool backClearPending_ = false;
    Color backClearColor_ = 0;
};

} // namespace QvGraphics::Gl
