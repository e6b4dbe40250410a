// Merging 2D draw requests into batches and drawing each batch in one call. Strips and fans
// are unrolled into lists so that any run of same-class requests can share one list.
#include "graphics/Renderer2d.h"

#include "graphics/BasicEffect2d.h"

#include <vector>

namespace QvGraphics {

namespace {

constexpr std::size_t kVertexSize = sizeof(Vertex2d);

// 0 points, 1 lines, 2 triangles; -1 for unknown types.
int primitiveClass(int type) {
    switch (type) {
    case POINT_LIST: return 0;
    case LINE_LIST:
    case LINE_STRIP: return 1;
    case TRIANGLE_LIST:
    case TRIANGLE_STRIP:
    case TRIANGLE_FAN: return 2;
    default: return -1;
    }
}

// The two programs of an effect type.
int programKey(const IEffect2d& effect, bool textured) {
    return effect.getTypeId() * 2 + (textured ? 1 : 0);
}

} // namespace

std::shared_ptr<IShader> effectShader(const std::shared_ptr<IEngine>& engine, IEffect2d& effect, bool textured) {
    // Weak entries: a program lives while a renderer or the context holds it.
    struct Entry {
        std::weak_ptr<IEngine> engine;
        int key;
        std::weak_ptr<IShader> shader;
    };
    static std::vector<Entry> entries;
    std::erase_if(entries, [](const Entry& e) { return e.engine.expired() || e.shader.expired(); });
    const int key = programKey(effect, textured);
    for (const Entry& e : entries)
        if (e.key == key && e.engine.lock() == engine) return e.shader.lock();
    auto shader = effect.createShader(*engine, textured);
    if (shader) entries.push_back({engine, key, shader});
    return shader;
}

std::shared_ptr<IEffect2d> getDefaultEffect2d() {
    static const std::shared_ptr<IEffect2d> effect = std::make_shared<BasicEffect2d>();
    return effect;
}

std::unique_ptr<Renderer2d> Renderer2d::create(std::shared_ptr<IEngine> engine, std::shared_ptr<ITarget> target) {
    if (!engine) return nullptr;
    auto buffer = engine->createVertexBuffer(PositionColorTexture, STORAGE_CLIENT);
    if (!buffer) return nullptr;
    return std::unique_ptr<Renderer2d>(new Renderer2d(std::move(engine), std::move(target), std::move(buffer)));
}

Renderer2d::Renderer2d(std::shared_ptr<IEngine> engine, std::shared_ptr<ITarget> target, std::shared_ptr<IVertexBuffer> buffer)
    : engine_(std::move(engine)), target_(std::move(target)), buffer_(std::move(buffer)) {}

bool Renderer2d::submit(int type, int blend, const std::shared_ptr<IEffect2d>& effect,
                        const std::shared_ptr<ITexture>& texture, const void* vertices, std::size_t byteCount) {
    const int cls = primitiveClass(type);
    if (cls < 0 || (!vertices && byteCount > 0)) return false;

    const bool joins = primitives_ > 0 && texture == texture_ && blend == blend_ && effect == effect_
                       && cls == primitiveClass(type_);
    if (!joins) {
        flush();
        // A batch that could not be drawn is dropped rather than mixed with another state.
        if (primitives_ > 0) {
            primitives_ = 0;
            buffer_->clear();
        }
    }
    type_ = type;
    blend_ = blend;
    effect_ = effect;
    texture_ = texture;

    const auto* v = static_cast<const std::uint8_t*>(vertices);
    const std::size_t n = byteCount / kVertexSize;
    auto vertex = [&](std::size_t i) { buffer_->append(v + i * kVertexSize, kVertexSize); };
    switch (type) {
    case POINT_LIST:
        buffer_->append(v, n * kVertexSize);
        primitives_ += std::uint32_t(n);
        break;
    case LINE_LIST:
        buffer_->append(v, (n / 2) * 2 * kVertexSize);
        primitives_ += std::uint32_t(n / 2);
        break;
    case LINE_STRIP:
        for (std::size_t i = 0; i + 1 < n; ++i) {
            vertex(i);
            vertex(i + 1);
        }
        if (n >= 2) primitives_ += std::uint32_t(n - 1);
        type_ = LINE_LIST;
        break;
    case TRIANGLE_LIST:
        buffer_->append(v, (n / 3) * 3 * kVertexSize);
        primitives_ += std::uint32_t(n / 3);
        break;
    case TRIANGLE_STRIP:
        for (std::size_t i = 0; i + 2 < n; ++i) {
            vertex(i);
            // Odd triangles swap their last two vertices to keep the winding.
            vertex(i % 2 == 0 ? i + 1 : i + 2);
            vertex(i % 2 == 0 ? i + 2 : i + 1);
        }
        if (n >= 3) primitives_ += std::uint32_t(n - 2);
        type_ = TRIANGLE_LIST;
        break;
    case TRIANGLE_FAN:
        for (std::size_t i = 0; i + 2 < n; ++i) {
            vertex(0);
            vertex(i + 1);
            vertex(i + 2);
        }
        if (n >= 3) primitives_ += std::uint32_t(n - 2);
        type_ = TRIANGLE_LIST;
        break;
    }
    // A full batch is drawn at once: its memory stays bounded, and the device can work on it
    // while the rest of the frame is prepared.
    if (primitives_ >= MAX_BATCH_PRIMITIVES && !flush()) {
        primitives_ = 0; // undrawable: dropped rather than grown without end
        buffer_->clear();
    }
    return true;
}

std::shared_ptr<IShader> Renderer2d::shaderFor(IEffect2d& effect, bool textured) {
    const int key = programKey(effect, textured);
    auto it = shaders_.find(key);
    if (it != shaders_.end()) return it->second;
    auto shader = effectShader(engine_, effect, textured);
    if (shader) shaders_.emplace(key, shader);
    return shader;
}

bool Renderer2d::flush() {
    if (primitives_ == 0) return true;
    engine_->setTarget(target_);
    engine_->setBlendMode(blend_);
    engine_->setVertexBuffer(buffer_);

    IEffect2d& effect = effect_ ? *effect_ : *getDefaultEffect2d();
    auto shader = shaderFor(effect, texture_ != nullptr);
    parameters_.blendMode = blend_;
    parameters_.textures[0] = texture_;
    if (!shader || !effect.apply(*engine_, *shader, parameters_)) {
        parameters_.textures[0].reset();
        return false;
    }
    shader->begin();
    engine_->drawPrimitive(type_, primitives_, 0);
    shader->end();
    parameters_.textures[0].reset();

    type_ = 0;
    blend_ = NONE;
    effect_.reset();
    texture_.reset();
    primitives_ = 0;
    buffer_->clear();
    return true;
}

} // namespace QvGraphics
