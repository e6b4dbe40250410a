// The do-nothing engine and its in-memory resources.
#include "graphics/NullEngine.h"

#include "graphics/TextureBuffer.h"
#include "graphics/IndexBuffer.h"
#include "graphics/VertexBuffer.h"

namespace QvGraphics {

namespace {

// When padded, gives the smallest power of two not below v: 100 gives 128, 128 stays 128, and 1
// stays 1.
std::uint32_t roundUp(std::uint32_t v, bool padded) {
    if (!padded) return v;
    std::uint32_t p = 1;
    while (p < v) p <<= 1;
    return p;
}

// Reports fixed 8192 limits, which createTexture does not enforce.
class NullCaps : public IEngineCaps {
public:
    explicit NullCaps(std::string language) : language_(std::move(language)) {}
    std::string getApiName() const override { return "Null"; }
    std::string getShaderLanguage() const override { return language_; }
    std::uint16_t getMaxTextureWidth() const override { return 8192; }
    std::uint16_t getMaxTextureHeight() const override { return 8192; }

private:
    std::string language_;
};

class NullTexture : public ITexture {
public:
    // Allocates 4 bytes per allocated texel whatever the format. A padded 100×50 texture takes 128
    // × 64 × 4 = 32,768 bytes.
    NullTexture(std::uint16_t w, std::uint16_t h, int format, bool padded)
        : w_(w), h_(h), aw_(roundUp(w, padded)), ah_(roundUp(h, padded)), format_(format),
          pixels_(std::size_t(aw_) * ah_ * 4) {}
    // Formats other than ARGB and XRGB are accepted at creation but reported as 0.
    int getFormat() const override { return format_ == FORMAT_ARGB || format_ == FORMAT_XRGB ? format_ : 0; }
    std::uint16_t getWidth() const override { return w_; }
    std::uint16_t getHeight() const override { return h_; }
    // Divides by the allocated width, so on a padded 100-wide texture x = 100 gives 100/128 =
    // 0.78125.
    float toU(std::uint16_t x) const override { return float(x) / float(aw_); }
    float toV(std::uint16_t y) const override { return float(y) / float(ah_); }
    std::uint32_t getAllocWidth() const override { return aw_; }
    std::uint32_t getAllocHeight() const override { return ah_; }
    // Each lock returns a new TextureBuffer over the same pixels with pitch aw × 4, so contents
    // persist from one lock to the next. unlock does nothing.
    std::shared_ptr<ITextureBuffer> lock() override {
        return std::make_shared<TextureBuffer>(pixels_.data(), std::uint16_t(aw_), std::uint16_t(ah_), aw_ * 4, getFormat());
    }
    void unlock() override {}

private:
    std::uint16_t w_, h_;
    std::uint32_t aw_, ah_;
    int format_;
    std::vector<std::uint8_t> pixels_;
};

// Records only a size.
class NullTargetBuffer : public ITargetBuffer {
public:
    NullTargetBuffer(std::uint16_t w, std::uint16_t h) : w_(w), h_(h) {}
    std::uint16_t getWidth() const override { return w_; }
    std::uint16_t getHeight() const override { return h_; }

private:
    std::uint16_t w_, h_;
};

class NullTarget : public ITarget {
public:
    // Both buffers take the texture's requested size, not its allocation.
    NullTarget(std::shared_ptr<ITexture> texture)
        : texture_(std::move(texture)),
          color_(std::make_shared<NullTargetBuffer>(texture_->getWidth(), texture_->getHeight())),
          depth_(std::make_shared<NullTargetBuffer>(texture_->getWidth(), texture_->getHeight())) {}
    std::uint16_t getWidth() const override { return texture_->getWidth(); }
    std::uint16_t getHeight() const override { return texture_->getHeight(); }
    std::shared_ptr<ITexture> getTexture() const override { return texture_; }
    std::shared_ptr<ITargetBuffer> getColorBuffer() const override { return color_; }
    std::shared_ptr<ITargetBuffer> getDepthBuffer() const override { return depth_; }
    // Always reports success and stores nothing.
    bool backup() override { return true; }
    bool clearBackup() override { return true; }

private:
    std::shared_ptr<ITexture> texture_;
    std::shared_ptr<ITargetBuffer> color_, depth_;
};

} // namespace

NullEngine::NullEngine(std::uint16_t width, std::uint16_t height, std::string language, bool paddedTextures)
    : width_(width), height_(height), language_(std::move(language)), padded_(paddedTextures) {}

// Zero sizes and format 0 are refused; no other format check is made here.
std::shared_ptr<ITexture> NullEngine::createTexture(std::uint16_t width, std::uint16_t height, int format) {
    if (width == 0 || height == 0 || format == 0) return nullptr;
    return std::make_shared<NullTexture>(width, height, format, padded_);
}

// A target fails exactly when its texture would.
std::shared_ptr<ITarget> NullEngine::createTarget(std::uint16_t width, std::uint16_t height, int format) {
    auto texture = createTexture(width, height, format);
    if (!texture) return nullptr;
    return std::make_shared<NullTarget>(std::move(texture));
}

std::shared_ptr<IVertexBuffer> NullEngine::createVertexBuffer(int format, int storage) {
    if (format == 0 || storage == 0) return nullptr;
    return std::make_shared<VertexBuffer>(format, storage);
}

std::shared_ptr<IIndexBuffer> NullEngine::createIndexBuffer(int format, int storage) {
    if (format == 0 || storage == 0) return nullptr;
    return std::make_shared<IndexBuffer>(format, storage);
}

// failShaders lets tests force a failure. length is ignored, and only successful creations are
// counted.
std::shared_ptr<IShader> NullEngine::createShader(const char* source, std::size_t length) {
    if (!source || failShaders) return nullptr;
    ++shadersCreated;
    return std::make_shared<NullShader>();
}

// Built on first call and then reused, so every call returns the same object.
std::shared_ptr<IEngineCaps> NullEngine::getCaps() {
    if (!caps_) caps_ = std::make_shared<NullCaps>(language_);
    return caps_;
}

// Mode 0 is refused. A change of mode marks a reset for the next beginScene, and setting the
// current mode again changes nothing.
bool NullEngine::setScreenMode(int mode) {
    if (mode == 0) return false;
    if (mode != screenMode_) {
        screenMode_ = mode;
        resetPending_ = true;
    }
    return true;
}

bool NullEngine::setBlendMode(int mode) {
    // Accepts values from NONE through ALPHACOPY inclusive.
    if (mode < NONE || mode > ALPHACOPY) return false;
    blend_ = mode;
    return true;
}

bool NullEngine::setCullMode(int mode) {
    if (mode < CULL_NONE || mode > CULL_CCW) return false;
    cull_ = mode;
    return true;
}

// A null target is accepted, and sizes then fall back to the back buffer.
bool NullEngine::setTarget(const std::shared_ptr<ITarget>& target) {
    target_ = target;
    return true;
}

std::uint16_t NullEngine::getTargetWidth() const { return target_ ? target_->getWidth() : width_; }
std::uint16_t NullEngine::getTargetHeight() const { return target_ ? target_->getHeight() : height_; }

// Any number of mode changes before a scene counts as one switch. For example, WINDOW to A to B
// and then beginScene adds 1 to screenSwitches.
bool NullEngine::beginScene() {
    if (resetPending_) {
        resetPending_ = false;
        ++screenSwitches;
    }
    ++scenesBegun;
    return true;
}

// Needs only a vertex buffer. The record copies the buffer's bytes as they are now, so later
// writes do not alter it.
bool NullEngine::drawPrimitive(int type, std::uint32_t primitiveCount, std::uint32_t startVertex) {
    if (!vertices_) return false;
    // vertexAt(0) is called only for a non-empty buffer; an empty one records an empty byte list.
    const auto* bytes = vertices_->getSize() ? vertices_->vertexAt(0) : nullptr;
    draws.push_back({type, primitiveCount, startVertex, blend_, target_,
                     std::vector<std::uint8_t>(bytes, bytes + (bytes ? vertices_->getSize() : 0)), false,
                     vertices_->getFormat(), exactSampling_});
    return true;
}

// Needs both buffers. Only the vertex bytes are copied; index contents are not.
bool NullEngine::drawIndexedPrimitive(int type, std::uint32_t primitiveCount, std::uint32_t startIndex) {
    if (!vertices_ || !indices_) return false;
    const auto* bytes = vertices_->getSize() ? vertices_->vertexAt(0) : nullptr;
    draws.push_back({type, primitiveCount, startIndex, blend_, target_,
                     std::vector<std::uint8_t>(bytes, bytes + (bytes ? vertices_->getSize() : 0)), true,
                     vertices_->getFormat(), exactSampling_});
    return true;
}

} // namespace QvGraphics
