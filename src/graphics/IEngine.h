// The graphics engine: creates textures, targets, buffers and programs, holds the render
// state and draws. 2D coordinates are target pixels, origin top left, y downwards, on every
// target; pixel centres sit on integer coordinates (the 2D side shifts its vertices by -0.5).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "graphics/IEngineCaps.h"
#include "graphics/IIndexBuffer.h"
#include "graphics/IShader.h"
#include "graphics/ITarget.h"
#include "graphics/ITexture.h"
#include "graphics/IVertexBuffer.h"
#include "graphics/Types.h"

namespace QvGraphics {

class IEngine {
public:
    virtual ~IEngine() = default;
    virtual std::shared_ptr<ITexture> createTexture(std::uint16_t width, std::uint16_t height, int format) = 0;
    virtual std::shared_ptr<ITarget> createTarget(std::uint16_t width, std::uint16_t height, int format) = 0;
    virtual std::shared_ptr<IVertexBuffer> createVertexBuffer(int format, int storage) = 0;
    virtual std::shared_ptr<IIndexBuffer> createIndexBuffer(int format, int storage) = 0;
    // Compiles program text in the language getCaps()->getShaderLanguage() names; empty on failure.
    // GLSL texts carry both stages: the vertex stage under `#ifdef QV_VERTEX_SHADER`, the
    // fragment stage under `#ifdef QV_FRAGMENT_SHADER`, without a #version line. Vertex inputs
    // are aPosition, aNormal, aColor, aTexCoord, aBlendWeights, aBlendIndices. Clip space has
    // y = -1 at the top row of every target. `#pragma qv_pass` followed by depth_test,
    // depth_write, cull_none, cull_ccw (cull triangles counter-clockwise on the target) or
    // blend_alpha (source alpha over one minus source alpha, on alpha too) sets the pass states
    // (depth test and writes are off otherwise; depth passes when nearer or equal). clip_3d
    // declares that the vertex stage writes the 3D side's clip coordinates (y up, depth 0 to
    // w); the engine carries them into its own.
    virtual std::shared_ptr<IShader> createShader(const char* source, std::size_t length) = 0;
    virtual std::shared_ptr<IEngineCaps> getCaps() = 0;
    virtual std::uint16_t getBackBufferWidth() const = 0;
    virtual std::uint16_t getBackBufferHeight() const = 0;
    // A new mode takes effect at the next beginScene; 0 is refused.
    virtual bool setScreenMode(int mode) = 0;
    virtual int getScreenMode() const = 0;
    virtual bool setBlendMode(int mode) = 0;
    virtual int getBlendMode() const = 0;
    virtual bool setCullMode(int mode) = 0;
    virtual int getCullMode() const = 0;
    // An empty handle selects the back buffer. The viewport becomes the whole target.
    virtual bool setTarget(const std::shared_ptr<ITarget>& target) = 0;
    virtual std::uint16_t getTargetWidth() const = 0;
    virtual std::uint16_t getTargetHeight() const = 0;
    virtual bool setVertexBuffer(const std::shared_ptr<IVertexBuffer>& buffer) = 0;
    virtual std::shared_ptr<IVertexBuffer> getVertexBuffer() const = 0;
    virtual bool setIndexBuffer(const std::shared_ptr<IIndexBuffer>& buffer) = 0;
    virtual std::shared_ptr<IIndexBuffer> getIndexBuffer() const = 0;
    virtual bool clear(Color color) = 0;
    virtual bool clearDepth(float z) = 0;
    // Performs a pending screen-mode switch first.
    virtual bool beginScene() = 0;
    virtual bool endScene() = 0;
    virtual bool drawPrimitive(int type, std::uint32_t primitiveCount, std::uint32_t startVertex) = 0;
    virtual bool drawIndexedPrimitive(int type, std::uint32_t primitiveCount, std::uint32_t startIndex) = 0;
    virtual bool present() = 0;
    // Draws until the next call read the first texture of the default 2D program at its nearest
    // texel instead of filtering. Only for quads whose pixel centres fall on texel centres
    // (unscaled, unturned images at whole pixels), where both give the same values and the
    // nearest texel is far cheaper on a software rasteriser. False when not supported.
    virtual bool setExactSampling(bool on) { return false; }
    // Device resets so far: a target's contents are undefined after one unless backed up.
    virtual std::uint64_t getDeviceResets() const { return 0; }
    // Presents `texture` as the frame when the engine can do it in one pass: it must be the
    // back buffer's size and opaque throughout, so that drawing it over the back buffer would
    // leave the texture itself. The back buffer then holds the frame, as if it had been drawn
    // there. False (nothing done) when the caller has to draw it over the back buffer instead.
    virtual bool presentTexture(const std::shared_ptr<ITexture>& texture) { return false; }
};

// Creates the engine on a native window (an SDL_Window* created with SDL_WINDOW_OPENGL) with a
// back buffer of the given size; empty on failure.
std::shared_ptr<IEngine> createEngine(void* window, std::uint16_t width, std::uint16_t height);

} // namespace QvGraphics
