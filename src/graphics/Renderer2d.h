// The batching 2D renderer behind a canvas: consecutive requests with the same texture, blend
// mode, effect and primitive class merge into one list, drawn with one call at flush.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "graphics/IEffect2d.h"
#include "graphics/IEngine.h"
#include "graphics/VertexBuffer.h"

namespace QvGraphics {

class Renderer2d {
public:
    // A batch that reaches this many primitives (10000 images) is drawn before the next request
    // joins it. Small enough that a software rasteriser works on one batch while the next is
    // prepared, and large enough that a frame of many sprites from one image takes few calls.
    static constexpr std::uint32_t MAX_BATCH_PRIMITIVES = 20000;
    // The first batch after a flush other than a full batch's (a frame's first, or one after a
    // change of state) is drawn at this many primitives (3000 images): the device has had all
    // the work queued so far, so a software rasteriser's threads would otherwise idle until a
    // whole full batch was prepared.
    static constexpr std::uint32_t FIRST_BATCH_PRIMITIVES = 6000;

    // Empty when the engine cannot make the batch's vertex buffer.
    static std::unique_ptr<Renderer2d> create(std::shared_ptr<IEngine> engine, std::shared_ptr<ITarget> target);

    // Queues primitives; `bytes` holds 24-byte 2D vertices. False for an unknown type.
    bool submit(int type, int blend, const std::shared_ptr<IEffect2d>& effect,
                const std::shared_ptr<ITexture>& texture, const void* vertices, std::size_t byteCount);
    // Queues a quad, corners top left, top right, bottom right, bottom left, texture
    // coordinates in texels: the two triangles (0, 1, 2) and (0, 2, 3) of the triangle class,
    // kept as four corners while its batch holds only quads.
    bool submitQuad(int blend, const std::shared_ptr<IEffect2d>& effect, const std::shared_ptr<ITexture>& texture,
                    const SpriteVertex2d (&corners)[4]) {
        SpriteVertex2d* at = beginQuad(blend, effect, texture);
        for (int i = 0; i < 4; ++i) at[i] = corners[i];
        endQuad();
        return true;
    }
    // The same in two steps, so the caller writes the corners straight where they are drawn
    // from: beginQuad returns room for the four corners, endQuad queues them. Nothing else may
    // be submitted in between.
    SpriteVertex2d* beginQuad(int blend, const std::shared_ptr<IEffect2d>& effect,
                              const std::shared_ptr<ITexture>& texture) {
        // The common case, one more quad of the open batch, stays inline.
        if (quads_ && primitives_ > 0 && texture == texture_ && blend == blend_ && effect == effect_)
            return reinterpret_cast<SpriteVertex2d*>(sprites_->extend(sizeof(SpriteVertex2d) * 4));
        return openQuad(blend, effect, texture);
    }
    // `exact`: the quad's pixel centres fall on its texel centres (see IEngine::setExactSampling);
    // a batch samples exactly while all its quads do.
    void endQuad(bool exact = false) {
        exact_ = exact_ && exact;
        if (!quads_) joinAsTriangles();
        primitives_ += 2;
        if (primitives_ >= limit_) flushFull();
    }
    // Draws the open batch; false (and the batch kept) when no program is available.
    bool flush();
    // `other` (or none) is flushed before each batch of this one is drawn: it renders into a
    // texture this one samples. It must outlive this renderer or be unset first.
    void setDrawnFirst(Renderer2d* other) { first_ = other; }

    const std::shared_ptr<IEngine>& getEngine() const { return engine_; }
    const std::shared_ptr<ITarget>& getTarget() const { return target_; }
    // The open batch, for the canvas and for tests.
    int getBatchType() const { return type_; }
    std::uint32_t getBatchPrimitives() const { return primitives_; }

private:
    Renderer2d(std::shared_ptr<IEngine> engine, std::shared_ptr<ITarget> target, std::shared_ptr<VertexBuffer> buffer,
               std::shared_ptr<VertexBuffer> sprites, std::shared_ptr<IIndexBuffer> quadIndices);
    SpriteVertex2d* openQuad(int blend, const std::shared_ptr<IEffect2d>& effect, const std::shared_ptr<ITexture>& texture);
    // The pending quad joins an open list of single triangles as two of them.
    void joinAsTriangles();
    // A full batch is drawn at once: its memory stays bounded, and the device can work on it
    // while the rest of the frame is prepared. One that cannot be drawn is dropped.
    void flushFull();
    // A quad corner as a list vertex.
    Vertex2d toListVertex(const SpriteVertex2d& c) const;
    std::shared_ptr<IShader> shaderFor(IEffect2d& effect, bool textured);
    // True when a request of primitive class `cls` joins the open batch; otherwise the batch is
    // drawn (or dropped) and a new one with this state begins.
    bool startBatch(int cls, int blend, const std::shared_ptr<IEffect2d>& effect, const std::shared_ptr<ITexture>& texture);
    // Turns a batch of quads into the same triangles as a plain list.
    void unrollQuads();

    std::shared_ptr<IEngine> engine_;
    std::shared_ptr<ITarget> target_;
    int type_ = 0;
    int blend_ = NONE;
    std::shared_ptr<IEffect2d> effect_;
    std::shared_ptr<ITexture> texture_;
    std::shared_ptr<VertexBuffer> buffer_;      // lists of Vertex2d
    std::shared_ptr<VertexBuffer> sprites_;     // quads: four SpriteVertex2d corners each
    std::shared_ptr<IIndexBuffer> quadIndices_; // the six indices of every quad a batch can hold
    bool quads_ = false;                        // the batch holds quads (in sprites_)
    bool exact_ = false;                        // every quad of the batch samples texel centres
    SpriteVertex2d pending_[4] = {};            // a quad on its way into a list of triangles
    std::uint32_t primitives_ = 0;
    std::uint32_t limit_ = FIRST_BATCH_PRIMITIVES; // the open batch is drawn at this many
    std::map<int, std::shared_ptr<IShader>> shaders_; // by effect type and textured or not
    Effect2dParameters parameters_;
    Renderer2d* first_ = nullptr;
};

// The default 2D effect, made on first use and kept for the life of the process.
std::shared_ptr<IEffect2d> getDefaultEffect2d();
// The textured or untextured program of `effect`'s type on `engine`, compiled once and shared by
// every renderer (and the screen presentation) while any of them holds it; empty when it cannot
// be compiled.
std::shared_ptr<IShader> effectShader(const std::shared_ptr<IEngine>& engine, IEffect2d& effect, bool textured);

} // namespace QvGraphics
