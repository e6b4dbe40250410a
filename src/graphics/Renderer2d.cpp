// Merging 2D draw requests into batches and drawing each batch in one call. Strips and fans
// are unrolled into lists so that any run of same-class requests can share one list; images
// and glyphs are quads, four 16-byte corners each (texel numbers, divided by the program),
// written once in place and drawn through one shared list of indices.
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

// Six indices per quad over its corners (top left, top right, bottom right, bottom left): the
// two triangles a six-vertex list of the quad would hold.
std::shared_ptr<IIndexBuffer> makeQuadIndices(IEngine& engine) {
    auto indices = engine.createIndexBuffer(INDEX_16, STORAGE_DEVICE);
    if (!indices) return nullptr;
    std::vector<std::uint16_t> list;
    list.reserve(std::size_t(Renderer2d::MAX_BATCH_PRIMITIVES) * 3);
    for (std::uint32_t q = 0; q < Renderer2d::MAX_BATCH_PRIMITIVES / 2; ++q) {
        const auto v = std::uint16_t(q * 4);
        for (std::uint16_t i : {v, std::uint16_t(v + 1), std::uint16_t(v + 2), v, std::uint16_t(v + 2), std::uint16_t(v + 3)})
            list.push_back(i);
    }
    return indices->append(list.data(), list.size() * sizeof(std::uint16_t)) ? indices : nullptr;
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
    // Every engine keeps its vertices in the shared byte storage, which the batch writes into.
    auto buffer = std::dynamic_pointer_cast<VertexBuffer>(engine->createVertexBuffer(PositionColorTexture, STORAGE_CLIENT));
    auto sprites = std::dynamic_pointer_cast<VertexBuffer>(engine->createVertexBuffer(Sprite2d, STORAGE_CLIENT));
    auto quadIndices = makeQuadIndices(*engine);
    if (!buffer || !sprites || !quadIndices) return nullptr;
    return std::unique_ptr<Renderer2d>(new Renderer2d(std::move(engine), std::move(target), std::move(buffer),
                                                      std::move(sprites), std::move(quadIndices)));
}

Renderer2d::Renderer2d(std::shared_ptr<IEngine> engine, std::shared_ptr<ITarget> target, std::shared_ptr<VertexBuffer> buffer,
                       std::shared_ptr<VertexBuffer> sprites, std::shared_ptr<IIndexBuffer> quadIndices)
    : engine_(std::move(engine)), target_(std::move(target)), buffer_(std::move(buffer)), sprites_(std::move(sprites)),
      quadIndices_(std::move(quadIndices)) {}

bool Renderer2d::startBatch(int cls, int blend, const std::shared_ptr<IEffect2d>& effect,
                            const std::shared_ptr<ITexture>& texture) {
    if (primitives_ > 0 && texture == texture_ && blend == blend_ && effect == effect_ &&
        (cls == primitiveClass(type_) || (quads_ && cls == 2)))
        return true;
    flush();
    // A batch that could not be drawn is dropped rather than mixed with another state.
    if (primitives_ > 0) {
        primitives_ = 0;
        buffer_->clear();
        sprites_->clear();
    }
    quads_ = false;
    exact_ = false;
    blend_ = blend;
    effect_ = effect;
    texture_ = texture;
    return false;
}

Vertex2d Renderer2d::toListVertex(const SpriteVertex2d& c) const {
    // The division the program makes for image corners, made here once.
    const float u = texture_ ? texture_->toU(c.u) : 0.0f, v = texture_ ? texture_->toV(c.v) : 0.0f;
    return {c.x, c.y, 0.0f, c.color, u, v};
}

void Renderer2d::unrollQuads() {
    if (!quads_) return;
    const std::uint32_t quads = sprites_->getCount() / 4;
    const auto* c = reinterpret_cast<const SpriteVertex2d*>(sprites_->bytes());
    auto* out = reinterpret_cast<Vertex2d*>(buffer_->extend(std::size_t(quads) * 6 * kVertexSize));
    for (std::uint32_t q = 0; q < quads; ++q, c += 4, out += 6) {
        out[0] = toListVertex(c[0]), out[1] = toListVertex(c[1]), out[2] = toListVertex(c[2]);
        out[3] = out[0], out[4] = out[2], out[5] = toListVertex(c[3]);
    }
    sprites_->clear();
    quads_ = false;
    exact_ = false;
    type_ = TRIANGLE_LIST;
}

SpriteVertex2d* Renderer2d::openQuad(int blend, const std::shared_ptr<IEffect2d>& effect,
                                     const std::shared_ptr<ITexture>& texture) {
    if (!startBatch(2, blend, effect, texture)) {
        quads_ = true;
        exact_ = true;
        type_ = TRIANGLE_LIST;
    }
    if (quads_) return reinterpret_cast<SpriteVertex2d*>(sprites_->extend(sizeof(SpriteVertex2d) * 4));
    return pending_; // a list of single triangles is open: the quad joins it at endQuad
}

void Renderer2d::joinAsTriangles() {
    auto* out = reinterpret_cast<Vertex2d*>(buffer_->extend(6 * kVertexSize));
    out[0] = toListVertex(pending_[0]), out[1] = toListVertex(pending_[1]), out[2] = toListVertex(pending_[2]);
    out[3] = out[0], out[4] = out[2], out[5] = toListVertex(pending_[3]);
}

void Renderer2d::flushFull() {
    const bool drawn = flush();
    limit_ = MAX_BATCH_PRIMITIVES;
    if (drawn) return;
    primitives_ = 0;
    quads_ = false;
    buffer_->clear();
    sprites_->clear();
}

bool Renderer2d::submit(int type, int blend, const std::shared_ptr<IEffect2d>& effect,
                        const std::shared_ptr<ITexture>& texture, const void* vertices, std::size_t byteCount) {
    const int cls = primitiveClass(type);
    if (cls < 0 || (!vertices && byteCount > 0)) return false;

    // Triangles joining a batch of quads turn it into a list of single triangles first.
    if (startBatch(cls, blend, effect, texture)) unrollQuads();
    type_ = type;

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
    if (primitives_ >= limit_) flushFull();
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
    limit_ = FIRST_BATCH_PRIMITIVES;
    if (first_) first_->flush();
    engine_->setTarget(target_);
    engine_->setBlendMode(blend_);
    engine_->setVertexBuffer(quads_ ? sprites_ : buffer_);

    IEffect2d& effect = effect_ ? *effect_ : *getDefaultEffect2d();
    auto shader = shaderFor(effect, texture_ != nullptr);
    parameters_.blendMode = blend_;
    parameters_.textures[0] = texture_;
    // Image corners carry texel numbers, which the program divides by the allocated size.
    const bool texels = quads_ && texture_;
    parameters_.texCoordDivisor[0] = texels ? float(texture_->getAllocWidth()) : 1.0f;
    parameters_.texCoordDivisor[1] = texels ? float(texture_->getAllocHeight()) : 1.0f;
    if (!shader || !effect.apply(*engine_, *shader, parameters_)) {
        parameters_.textures[0].reset();
        return false;
    }
    shader->begin();
    if (quads_) {
        // Only the default program: its one texture is the quads' own.
        const bool exact = exact_ && texture_ && !effect_ && engine_->setExactSampling(true);
        engine_->setIndexBuffer(quadIndices_);
        engine_->drawIndexedPrimitive(TRIANGLE_LIST, primitives_, 0);
        if (exact) engine_->setExactSampling(false);
    } else {
        engine_->drawPrimitive(type_, primitives_, 0);
    }
    shader->end();
    parameters_.textures[0].reset();

    type_ = 0;
    quads_ = false;
    exact_ = false;
    blend_ = NONE;
    effect_.reset();
    texture_.reset();
    primitives_ = 0;
    buffer_->clear();
    sprites_->clear();
    return true;
}

} // namespace QvGraphics
