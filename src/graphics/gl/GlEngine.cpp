// The OpenGL engine: context creation, render state, targets, drawing from client memory or
// buffer objects, presentation and the screen-mode switch. Includes SDL video and epoxy.
#include "graphics/gl/GlEngine.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>

#include "graphics/gl/GlBuffers.h"
#include "graphics/gl/GlDevice.h"
#include "graphics/gl/GlEngineCaps.h"
#include "graphics/gl/GlShader.h"
#include "graphics/gl/GlTarget.h"
#include "graphics/gl/GlTexture.h"

namespace QvGraphics::Gl {

namespace {

// Draws a frame (the back buffer or the screen canvas) over the viewport: a strip from
// gl_VertexID, the frame's top row (its first row in memory) at the top of the window. `uScale`
// is the part of the texture the frame fills.
constexpr char kPresentProgram[] = R"(
#ifdef QV_VERTEX_SHADER
uniform vec2 uScale;
out vec2 vTexCoord;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
    vTexCoord = vec2(corner.x, 1.0 - corner.y) * uScale;
}
#endif
#ifdef QV_FRAGMENT_SHADER
in vec2 vTexCoord;
uniform sampler2D tBack;
out vec4 oColor;
void main() { oColor = vec4(texture(tBack, vTexCoord).rgb, 1.0); }
#endif
)";

// Draws of at least this many vertices are flushed to the device straight away.
constexpr std::uint32_t kFlushVertices = 16384;
// Quads in one piece of a draw of quads: a software rasteriser's vertex stage takes up to 4096
// indices whole and cuts a longer draw into pieces of 1023, which split quads.
constexpr std::uint32_t kQuadsPerDraw = 4096 / 6;

enum Attribute : GLuint { A_POSITION, A_NORMAL, A_COLOR, A_TEXCOORD, A_WEIGHTS, A_INDICES, A_COUNT };

bool glMode(int type, GLenum& mode) {
    switch (type) {
    case POINT_LIST: mode = GL_POINTS; return true;
    case LINE_LIST: mode = GL_LINES; return true;
    case LINE_STRIP: mode = GL_LINE_STRIP; return true;
    case TRIANGLE_LIST: mode = GL_TRIANGLES; return true;
    case TRIANGLE_STRIP: mode = GL_TRIANGLE_STRIP; return true;
    case TRIANGLE_FAN: mode = GL_TRIANGLE_FAN; return true;
    default: return false;
    }
}

std::uint32_t allocSize(std::uint32_t v, bool powerOfTwo) {
    if (!powerOfTwo) return v;
    std::uint32_t p = 1;
    while (p < v) p <<= 1;
    return p;
}

// The largest index among `count` indices from `at`.
std::uint32_t maxIndex(const std::uint8_t* at, std::uint32_t count, std::uint32_t size) {
    std::uint32_t m = 0;
    if (size == 2) {
        for (std::uint32_t i = 0; i < count; ++i) {
            std::uint16_t v;
            std::memcpy(&v, at + i * 2, 2);
            m = std::max<std::uint32_t>(m, v);
        }
    } else {
        for (std::uint32_t i = 0; i < count; ++i) {
            std::uint32_t v;
            std::memcpy(&v, at + i * 4, 4);
            m = std::max(m, v);
        }
    }
    return m;
}

} // namespace

std::shared_ptr<GlEngine> GlEngine::create(SDL_Window* window, std::uint16_t width, std::uint16_t height, Options options) {
    if (!window || width == 0 || height == 0) return nullptr;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "OpenGL 3.3 core context not available: %s", SDL_GetError());
        return nullptr;
    }
    if (SDL_GL_MakeCurrent(window, context) != 0 || epoxy_gl_version() < 33) {
        SDL_GL_DeleteContext(context);
        return nullptr;
    }
    // Frame pacing belongs to the frame timer, not to the display's refresh.
    SDL_GL_SetSwapInterval(0);
    std::shared_ptr<GlEngine> engine(new GlEngine(window, context, width, height, options));
    if (!engine->init()) return nullptr;
    return engine;
}

GlEngine::GlEngine(SDL_Window* window, void* context, std::uint16_t width, std::uint16_t height, Options options)
    : window_(window), context_(context), width_(width), height_(height), options_(options),
      device_(std::make_shared<GlDevice>()), targetWidth_(width), targetHeight_(height) {
    device_->context = static_cast<SDL_GLContext>(context);
}

GlEngine::~GlEngine() {
    target_.reset();
    vertices_.reset();
    indices_.reset();
    if (!device_->usable()) {
        // The window went first: the context's objects go with it.
        device_->alive = false;
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
        return;
    }
    if (backFramebuffer_) glDeleteFramebuffers(1, &backFramebuffer_);
    if (backDepthFramebuffer_) glDeleteFramebuffers(1, &backDepthFramebuffer_);
    if (backColor_) glDeleteTextures(1, &backColor_);
    if (backDepth_) glDeleteRenderbuffers(1, &backDepth_);
    if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
    if (presentArray_) glDeleteVertexArrays(1, &presentArray_);
    if (presentProgram_) glDeleteProgram(presentProgram_);
    if (copyFramebuffer_) glDeleteFramebuffers(1, &copyFramebuffer_);
    if (streamVertices_) glDeleteBuffers(1, &streamVertices_);
    if (streamIndices_) glDeleteBuffers(1, &streamIndices_);
    if (nearestSampler_) glDeleteSamplers(1, &nearestSampler_);
    // Resources still held elsewhere must not touch this context (or the next one) any more.
    device_->alive = false;
    SDL_GL_MakeCurrent(window_, nullptr);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
}

bool GlEngine::init() {
    glGenTextures(1, &backColor_);
    glActiveTexture(kScratchUnit);
    glBindTexture(GL_TEXTURE_2D, backColor_);
    // Unsized, so the driver stores it in the order of its data (see GlTexture::recreate).
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenRenderbuffers(1, &backDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, backDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width_, height_);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    if (!buildTargetFramebuffers(*device_, backColor_, backDepth_, backFramebuffer_, backDepthFramebuffer_)) return false;
    device_->framebuffer = backFramebuffer_;
    device_->depthFramebuffer = backDepthFramebuffer_;
    device_->bindTarget();
    glViewport(0, 0, width_, height_);
    glDepthRange(0.0, 1.0);

    glGenVertexArrays(1, &presentArray_);
    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glGenBuffers(1, &streamVertices_);
    glGenBuffers(1, &streamIndices_);
    // Formats without a colour draw white, as the fixed pipeline's default diffuse would.
    glVertexAttrib4f(A_COLOR, 1.0f, 1.0f, 1.0f, 1.0f);

    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glDisable(GL_DEPTH_TEST);
    // Nearer or equal passes, as on the device these programs were written for.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    setBlendMode(NONE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    return glGetError() == GL_NO_ERROR;
}

template <class T> void GlEngine::listen(const std::shared_ptr<T>& listener) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [](const auto& w) { return w.expired(); }),
                     listeners_.end());
    listeners_.push_back(listener);
}

bool GlEngine::fitsDevice(std::uint16_t width, std::uint16_t height) {
    // Larger sizes would fail in the driver anyway, after the zero fill had been allocated.
    auto caps = getCaps();
    return width != 0 && height != 0 && width <= caps->getMaxTextureWidth() && height <= caps->getMaxTextureHeight();
}

std::shared_ptr<ITexture> GlEngine::createTexture(std::uint16_t width, std::uint16_t height, int format) {
    if (!device_->usable()) return nullptr;
    if (!fitsDevice(width, height) || format == 0) return nullptr;
    return GlTexture::create(device_, width, height, format, allocSize(width, options_.powerOfTwoTextures),
                             allocSize(height, options_.powerOfTwoTextures));
}

std::shared_ptr<ITarget> GlEngine::createTarget(std::uint16_t width, std::uint16_t height, int format) {
    if (!device_->usable()) return nullptr;
    if (!fitsDevice(width, height) || format == 0) return nullptr;
    auto texture = GlTexture::create(device_, width, height, format, allocSize(width, options_.powerOfTwoTextures),
                                     allocSize(height, options_.powerOfTwoTextures));
    auto target = GlTarget::create(device_, std::move(texture));
    if (target) listen(target);
    return target;
}

std::shared_ptr<IVertexBuffer> GlEngine::createVertexBuffer(int format, int storage) {
    if (format == 0 || storage == 0) return nullptr;
    return std::make_shared<GlVertexBuffer>(device_, format, storage);
}

std::shared_ptr<IIndexBuffer> GlEngine::createIndexBuffer(int format, int storage) {
    if (format == 0 || storage == 0) return nullptr;
    return std::make_shared<GlIndexBuffer>(device_, format, storage);
}

std::shared_ptr<IShader> GlEngine::createShader(const char* source, std::size_t length) {
    if (!device_->usable()) return nullptr;
    auto shader = GlShader::create(device_, source, length);
    if (shader) listen(shader);
    return shader;
}

std::shared_ptr<IEngineCaps> GlEngine::getCaps() {
    if (!caps_) {
        GLint size = 0;
        if (device_->usable()) glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
        const auto max = std::uint16_t(std::clamp(size, 0, 65535));
        caps_ = std::make_shared<GlEngineCaps>(max, max);
    }
    return caps_;
}

bool GlEngine::setScreenMode(int mode) {
    if (mode == 0) return false;
    if (mode != screenMode_) {
        screenMode_ = mode;
        resetPending_ = true;
    }
    return true;
}

bool GlEngine::setBlendMode(int mode) {
    if (!device_->usable()) return false;
    if (mode < NONE || mode > ALPHACOPY) return false;
    device_->blendMode = mode;
    device_->applyBlend();
    blend_ = mode;
    return true;
}

bool GlEngine::setExactSampling(bool on) {
    if (!device_->usable()) return false;
    if (on == exactSampling_) return true;
    if (!nearestSampler_) {
        glGenSamplers(1, &nearestSampler_);
        glSamplerParameteri(nearestSampler_, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glSamplerParameteri(nearestSampler_, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glSamplerParameteri(nearestSampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(nearestSampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    // A sampler object overrides the bound texture's own filter on its unit.
    glBindSampler(0, on ? nearestSampler_ : 0);
    exactSampling_ = on;
    return true;
}

int GlEngine::getCullMode() const { return device_->cullMode; }

bool GlEngine::setCullMode(int mode) {
    if (mode < CULL_NONE || mode > CULL_CCW || !device_->usable()) return false;
    device_->cullMode = mode;
    device_->applyCull();
    return true;
}

void GlEngine::bindTarget() {
    device_->bindTarget();
    glViewport(0, 0, targetWidth_, targetHeight_);
    glDepthRange(0.0, 1.0);
    if (device_->framebuffer == backFramebuffer_) settleBackBuffer();
}

void GlEngine::settleBackBuffer() {
    if (!backClearPending_) return;
    backClearPending_ = false;
    glBindFramebuffer(GL_FRAMEBUFFER, backFramebuffer_);
    glClearColor(colorR(backClearColor_) / 255.0f, colorG(backClearColor_) / 255.0f,
                 colorB(backClearColor_) / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    device_->bindTarget();
}

bool GlEngine::setTarget(const std::shared_ptr<ITarget>& target) {
    if (!device_->usable()) return false;
    if (target == target_) return true;
    if (!target) {
        device_->framebuffer = backFramebuffer_;
        device_->depthFramebuffer = backDepthFramebuffer_;
        targetWidth_ = width_;
        targetHeight_ = height_;
    } else {
        auto* gl = dynamic_cast<GlTarget*>(target.get());
        if (!gl || gl->getFramebuffer() == 0) return false;
        device_->framebuffer = gl->getFramebuffer();
        device_->depthFramebuffer = gl->getDepthFramebuffer();
        targetWidth_ = gl->getWidth();
        targetHeight_ = gl->getHeight();
    }
    target_ = target;
    bindTarget();
    return true;
}

GlTexture* GlEngine::targetTexture() const {
    // setTarget admits GlTargets only.
    return target_ ? &static_cast<GlTarget*>(target_.get())->getGlTexture() : nullptr;
}

void GlEngine::noteDraw() {
    if (GlTexture* texture = targetTexture()) texture->noteDraw(device_->keepsOpaque());
}

bool GlEngine::clear(Color color) {
    if (!device_->usable()) return false;
    if (GlTexture* texture = targetTexture()) texture->noteClear(color);
    glClearColor(colorR(color) / 255.0f, colorG(color) / 255.0f, colorB(color) / 255.0f, colorA(color) / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    return true;
}

bool GlEngine::clearDepth(float z) {
    if (!device_->usable()) return false;
    GLboolean mask = GL_TRUE;
    device_->useDepth(true);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    glDepthMask(GL_TRUE);
    glClearDepth(z);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDepthMask(mask);
    return true;
}

bool GlEngine::beginScene() {
    if (!device_->usable()) return false;
    if (resetPending_) {
        // The window covers the desktop; present() scales the back buffer into it.
        SDL_SetWindowFullscreen(window_, screenMode_ == FULL ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        resetPending_ = false;
    }
    return true;
}

bool GlEngine::endScene() { return true; }

void GlEngine::setLayout(int format, GLuint buffer) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    if (format == layoutFormat_ && buffer == layoutBuffer_) return;
    const VertexLayout l = vertexLayout(format);
    auto attribute = [&](GLuint index, int offset, GLint size, GLenum type, GLboolean normalized) {
        if (offset < 0) {
            glDisableVertexAttribArray(index);
            return;
        }
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, type, normalized, l.stride, reinterpret_cast<const void*>(std::uintptr_t(offset)));
    };
    attribute(A_POSITION, l.position, l.positionSize, GL_FLOAT, GL_FALSE);
    attribute(A_NORMAL, l.normal, 3, GL_FLOAT, GL_FALSE);
    // Colours are stored blue, green, red, alpha; GL_BGRA reads them in that order.
    attribute(A_COLOR, l.color, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE);
    // Texel numbers arrive as integers converted to float, exactly; the program scales them.
    attribute(A_TEXCOORD, l.texCoord, 2, l.texelCoords ? GL_UNSIGNED_SHORT : GL_FLOAT, GL_FALSE);
    attribute(A_WEIGHTS, l.blendWeights, 3, GL_FLOAT, GL_FALSE);
    attribute(A_INDICES, l.blendIndices, 4, GL_UNSIGNED_BYTE, GL_FALSE);
    layoutFormat_ = format;
    layoutBuffer_ = buffer;
}

bool GlEngine::drawPrimitive(int type, std::uint32_t primitiveCount, std::uint32_t startVertex) {
    GLenum mode;
    auto* vb = dynamic_cast<VertexBuffer*>(vertices_.get());
    if (!vb || !glMode(type, mode) || vb->getStride() == 0 || !device_->usable()) return false;
    const std::uint32_t n = verticesForPrimitives(type, primitiveCount);
    if (n == 0) return true;
    // Reading past the buffer's vertices is refused rather than left to the driver.
    if (std::uint64_t(startVertex) + n > vb->getCount()) return false;
    const std::uint32_t stride = vb->getStride();
    if (auto* device = dynamic_cast<GlVertexBuffer*>(vb); device && vb->getStorage() == STORAGE_DEVICE) {
        setLayout(vb->getFormat(), device->deviceBuffer());
        glDrawArrays(mode, GLint(startVertex), GLsizei(n));
    } else {
        setLayout(vb->getFormat(), streamVertices_);
        // New storage with the bytes in one call, so the driver need not wait for the previous draw.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(std::size_t(n) * stride), vb->bytes() + std::size_t(startVertex) * stride,
                     GL_STREAM_DRAW);
        glDrawArrays(mode, 0, GLsizei(n));
    }
    // A large draw is sent on at once, so a software rasteriser works on it in its own threads
    // while the caller prepares the next one.
    if (n >= kFlushVertices) glFlush();
    noteDraw();
    ++drawCalls_;
    return true;
}

bool GlEngine::drawIndexedPrimitive(int type, std::uint32_t primitiveCount, std::uint32_t startIndex) {
    GLenum mode;
    auto* vb = dynamic_cast<VertexBuffer*>(vertices_.get());
    auto* ib = dynamic_cast<IndexBuffer*>(indices_.get());
    if (!vb || !ib || !glMode(type, mode) || vb->getStride() == 0 || ib->getIndexSize() == 0 || !device_->usable())
        return false;
    const std::uint32_t n = verticesForPrimitives(type, primitiveCount);
    if (n == 0) return true;
    if (std::uint64_t(startIndex) + n > ib->getCount()) return false;
    const std::uint32_t indexSize = ib->getIndexSize();
    const std::uint8_t* indexBytes = ib->bytes() + std::size_t(startIndex) * indexSize;
    // Indices past the vertices are refused rather than left to the driver; the whole buffer's
    // largest index usually settles that without looking at this draw's range.
    if (ib->largestIndex() >= vb->getCount() && maxIndex(indexBytes, n, indexSize) >= vb->getCount()) return false;
    const GLenum indexType = indexSize == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    auto* deviceVertices = dynamic_cast<GlVertexBuffer*>(vb);
    auto* deviceIndices = dynamic_cast<GlIndexBuffer*>(ib);
    const bool indicesStay = deviceIndices && ib->getStorage() == STORAGE_DEVICE;
    if (indicesStay && deviceVertices && vb->getStorage() == STORAGE_DEVICE) {
        setLayout(vb->getFormat(), deviceVertices->deviceBuffer());
    } else {
        // Vertices made afresh for each draw travel with it, in new storage with the bytes in
        // one call: the driver need not wait for the previous draw, nor clear the storage first.
        setLayout(vb->getFormat(), streamVertices_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vb->getSize()), vb->bytes(), GL_STREAM_DRAW);
    }
    if (!indicesStay) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamIndices_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(std::size_t(n) * indexSize), indexBytes, GL_STREAM_DRAW);
        glDrawElements(mode, GLsizei(n), indexType, nullptr);
    } else {
        deviceIndices->deviceBuffer();
        if (mode == GL_TRIANGLES && ib->repeatsQuads() && startIndex % 6 == 0) {
            // Quads drawn alike (the 2D renderer's): pieces of whole quads over the first quads'
            // indices, each moved on to its own corners. A software rasteriser fills a quad that
            // covers a screen-aligned rectangle on a fast path, but only in a piece of whole
            // quads, and its vertex stage takes at most kQuadsPerDraw of them in one piece.
            for (std::uint32_t done = 0; done < n; done += kQuadsPerDraw * 6) {
                const std::uint32_t count = std::min(n - done, kQuadsPerDraw * 6);
                glDrawRangeElementsBaseVertex(mode, 0, count / 6 * 4 - 1, GLsizei(count), indexType, nullptr,
                                              GLint((startIndex + done) / 6 * 4));
            }
        } else {
            // The range is known (checked above), so the driver need not scan the indices for it.
            glDrawRangeElements(mode, 0, vb->getCount() - 1, GLsizei(n), indexType,
                                reinterpret_cast<const void*>(std::uintptr_t(startIndex) * indexSize));
        }
    }
    // As for lists: a large draw goes to the rasteriser's threads at once.
    if (n >= kFlushVertices) glFlush();
    noteDraw();
    ++drawCalls_;
    return true;
}

// A textured strip rather than a flipped framebuffer blit: a software device builds its blit
// programs at the first blit, which would cost the first frame tens of milliseconds.
void GlEngine::drawFrame(unsigned texture, float scaleU, float scaleV, int x, int y, int width, int height) {
    if (!presentProgram_) {
        presentProgram_ = compileProgram(kPresentProgram, sizeof(kPresentProgram) - 1);
        if (!presentProgram_) return;
        device_->useProgram(presentProgram_);
        glUniform1i(glGetUniformLocation(presentProgram_, "tBack"), GLint(kScratchUnit - GL_TEXTURE0));
        presentScale_ = glGetUniformLocation(presentProgram_, "uScale");
    }
    glViewport(x, y, width, height);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    device_->useProgram(presentProgram_);
    glUniform2f(presentScale_, scaleU, scaleV);
    glActiveTexture(kScratchUnit);
    glBindTexture(GL_TEXTURE_2D, texture);
    const GLint filter = width == width_ && height == height_ ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glBindVertexArray(presentArray_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(vertexArray_);
    // Textures keep linear filtering for the programs that sample them.
    if (filter != GL_LINEAR) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    // The draw state the engine keeps for its caller.
    setBlendMode(blend_);
    device_->applyCull();
}

void GlEngine::toWindow(unsigned texture, float scaleU, float scaleV) {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    if (w <= 0 || h <= 0) return;
    // Fit the frame into the window, keeping its proportions; bars stay black.
    const double scale = std::min(double(w) / width_, double(h) / height_);
    const int dw = int(width_ * scale + 0.5), dh = int(height_ * scale + 0.5);
    const int dx = (w - dw) / 2, dy = (h - dh) / 2;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (dw != w || dh != h) {
        glViewport(0, 0, w, h);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    drawFrame(texture, scaleU, scaleV, dx, dy, dw, dh);
    SDL_GL_SwapWindow(window_);
    bindTarget();
}

bool GlEngine::present() {
    if (!device_->usable()) return false;
    settleBackBuffer();
    toWindow(backColor_, 1.0f, 1.0f);
    return true;
}

bool GlEngine::presentTexture(const std::shared_ptr<ITexture>& texture) {
    auto* frame = dynamic_cast<GlTexture*>(texture.get());
    if (!frame || !frame->isOpaque() || frame->getName() == 0 || frame->getWidth() != width_ ||
        frame->getHeight() != height_ || !device_->usable())
        return false;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    if (frame->isSolid() && w == width_ && h == height_) {
        // Nothing but its clear colour: the window and the back buffer are cleared to it, which
        // gives the same pixels as drawing it and costs no shading at all.
        const Color c = frame->getSolidColor();
        glClearColor(colorR(c) / 255.0f, colorG(c) / 255.0f, colorB(c) / 255.0f, 1.0f);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(window_);
        // The back buffer is cleared to it too, but only once something draws on it or reads
        // it: an idle program that presents a cleared screen every frame never needs it.
        backClearPending_ = true;
        backClearColor_ = c;
        bindTarget();
        return true;
    }
    // One shaded pass, from the frame straight into the window.
    toWindow(frame->getName(), float(width_) / float(frame->getAllocWidth()),
             float(height_) / float(frame->getAllocHeight()));
    // The back buffer still ends up holding the frame, as if it had been drawn over it, so a
    // later frame that is not opaque shows over this one; a copy, not a shaded pass.
    if (!copyFramebuffer_) glGenFramebuffers(1, &copyFramebuffer_);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, copyFramebuffer_);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frame->getName(), 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, backFramebuffer_);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    backClearPending_ = false; // the copy covers all of it
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    bindTarget();
    return true;
}

bool GlEngine::readBackBuffer(std::uint16_t x, std::uint16_t y, std::uint16_t width, std::uint16_t height,
                              std::vector<std::uint8_t>& out) {
    if (width == 0 || height == 0 || x + width > width_ || y + height > height_ || !device_->usable()) return false;
    out.resize(std::size_t(width) * height * 4);
    settleBackBuffer();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, backFramebuffer_);
    glReadPixels(x, y, width, height, GL_BGRA, GL_UNSIGNED_BYTE, out.data());
    device_->bindTarget();
    return true;
}

void GlEngine::resetDevice() {
    if (!device_->usable()) return;
    ++deviceResets_;
    setTarget(nullptr);
    for (std::size_t i = 0; i < listeners_.size();) {
        if (auto listener = listeners_[i].lock()) {
            listener->onLostDevice();
            ++i;
        } else {
            listeners_.erase(listeners_.begin() + std::ptrdiff_t(i));
        }
    }
    for (std::size_t i = 0; i < listeners_.size();) {
        if (auto listener = listeners_[i].lock()) {
            listener->onResetDevice();
            ++i;
        } else {
            listeners_.erase(listeners_.begin() + std::ptrdiff_t(i));
        }
    }
    bindTarget();
}

} // namespace QvGraphics::Gl

namespace QvGraphics::Gl {

std::shared_ptr<IEngine> createGlEngine(SDL_Window* window, std::uint16_t width, std::uint16_t height) {
    return GlEngine::create(window, width, height);
}

} // namespace QvGraphics::Gl
