// The canvas: a render target and the 2D renderer that draws into it, with the drawing flag
// that separates drawing (between begin and end) from being drawn as an image.
#pragma once

#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "graphics/ICanvas.h"
#include "graphics/Renderer2d.h"
#include "graphics/Renderer3d.h"

namespace QvGraphics {

class Canvas final : public ICanvas {
public:
    // Empty when the target or the renderer cannot be made.
    static std::shared_ptr<Canvas> create(const std::shared_ptr<IEngine>& engine, std::uint16_t width, std::uint16_t height);

    std::uint16_t getWidth() const override { return target_->getWidth(); }
    std::uint16_t getHeight() const override { return target_->getHeight(); }
    // Empty while drawing, so a canvas is never drawn onto itself.
    std::shared_ptr<ITexture> getTexture() const override;
    bool getRegion(ImageRegion& out) const override;

    bool isDrawing() const override { return drawing_; }
    bool begin() override;
    bool end() override;
    bool clear(Color color) override;
    bool backup() override;
    bool clearBackup() override { return target_->clearBackup(); }

    using ICanvas::drawImage;
    using ICanvas::drawImageFan;
    using ICanvas::drawImageVertices;
    using ICanvas::drawLines;
    using ICanvas::drawShape;
    using ICanvas::drawText;
    bool drawImageVertices(const IImage* image, int type, const TexturedPoint* points, std::uint32_t count,
                           const Rect& source, const Effect& effect, int blend, Color color) override;
    bool drawImageFan(const IImage* image, const TexturedPoint* points, std::uint32_t count, const Rect& source,
                      const Effect& effect, int blend, Color color) override;
    bool drawImage(const IImage* image, const Placement& placement, const Rect& source, const Rotation& rotation,
                   const Effect& effect, int blend, Color color) override;
    bool drawImage(const IImage* image, const Placement& placement, const Rotation& rotation, const Effect& effect,
                   int blend, Color color) override;
    bool drawText(IFont* font, std::u16string_view text, const Placement& placement, const Effect& effect, int blend,
                  Color color, Color subColor) override;
    bool drawLines(const Point2d* points, std::uint32_t count, const Effect& effect, int blend, Color color) override;
    bool drawShape(const Point2d* points, std::uint32_t count, const Effect& effect, int blend, Color color) override;
    bool drawWorld(IWorld* world, const Matrix4& view, const Matrix4& projection) override;
    bool drawWorld(IWorld* world, const Camera& camera) override;
    bool drawTextureVertices(const ImageRegion& region, int type, const TexturedPoint* points, std::uint32_t count,
                             const Rect& source, const Effect& effect, int blend, Color color) override;
    bool drawTextureFan(const ImageRegion& region, const TexturedPoint* points, std::uint32_t count,
                        const Rect& source, const Effect& effect, int blend, Color color) override {
        return drawTextureVertices(region, TRIANGLE_FAN, points, count, source, effect, blend, color);
    }
    bool drawTexture(const ImageRegion& region, const Placement& placement, const Rect& source,
                     const Rotation& rotation, const Effect& effect, int blend, Color color) override;

    const std::shared_ptr<ITarget>& getTarget() const { return target_; }
    Renderer2d& getRenderer() { return *renderer_; }
    Renderer3d& getRenderer3d() { return renderer3d_; }
    // Whether unscaled strings are drawn from cached images of whole strings (see StringImages);
    // on by default where the engine prefers it. The pixels are the same either way.
    void setStringImages(bool on) { stringImages_.enabled = on; }
    bool usesStringImages() const { return stringImages_.enabled; }
    // The strings' image texture, empty before the first one is made; for tests.
    std::shared_ptr<ITexture> getStringImageTexture() const {
        return stringImages_.target ? stringImages_.target->getTexture() : nullptr;
    }

private:
    Canvas(std::shared_ptr<ITarget> target, std::unique_ptr<Renderer2d> renderer)
        : target_(std::move(target)), renderer_(std::move(renderer)), renderer3d_(renderer_->getEngine(), target_),
          width_(float(target_->getWidth())), height_(float(target_->getHeight())) {}
    bool drawPoints(int type, std::uint32_t minimum, const Point2d* points, std::uint32_t count,
                    const Effect& effect, int blend, Color color);
    // Whether a quad with these corners lies wholly beside the target, covering no pixel.
    bool outsideTarget(const float (&xs)[4], const float (&ys)[4]) const;
    // The effect samples this canvas's own texture.
    bool readsTarget(const Effect& effect) const;

    // The inked glyph quads of a string drawn at its own size, relative to where the pen
    // starts, kept for the strings of this frame and the last: a string drawn again costs its
    // quads and one lookup in one table.
    struct TextQuad {
        std::shared_ptr<ITexture> texture;
        std::int64_t dx, dy;          // the pen offset plus the ink's place in the glyph
        std::uint16_t x1, y1, x2, y2; // the inked texels
        bool second;                  // a later layer, drawn in the second colour
    };
    struct TextRun {
        const std::type_info* type; // the font's identity beyond its address
        std::u16string name;
        std::uint16_t size;
        bool bold, italic;
        std::vector<TextQuad> quads;
        std::uint64_t frame; // the last frame it was drawn in
        // The box of all ink relative to the pen's start, and whether the string may be drawn
        // as one image of that box: one layer, and no two glyphs' ink overlapping (where they
        // do, blending each over the other differs from blending their copy).
        std::int64_t boxX = 0, boxY = 0;
        std::uint16_t boxWidth = 0, boxHeight = 0;
        bool imageable = false;
        // Its place in the string images, valid while `imageEpoch` is theirs.
        std::uint16_t imageX = 0, imageY = 0;
        std::uint64_t imageEpoch = 0;
    };
    // Images of whole strings, for engines where every primitive is costly (a software
    // rasteriser sets up and bins each triangle): a string drawn before is one quad from this
    // texture instead of two triangles a glyph. Each image is its glyphs copied texel for
    // texel over transparent texels, which blend to nothing, so the pixels do not change.
    // Strings are packed in rows and kept while they fit; space of strings no longer drawn comes
    // back when the texture fills up and is cleared (or grown) at the start of a frame.
    struct StringImages {
        bool enabled = false;
        std::shared_ptr<ITarget> target;
        std::shared_ptr<ITexture> texture; // the target's
        std::unique_ptr<Renderer2d> renderer;
        std::uint64_t epoch = 1;          // changes whenever the images are cleared
        std::uint64_t deviceResets = 0;   // the engine's count when they were made
        std::uint16_t rowX = 0, rowY = 0, rowHeight = 0;
        bool full = false;                // some string found no room since the last clearing
        std::uint64_t usedArea = 0;       // texels of the strings drawn from it this frame
        std::uint64_t lastUsedArea = 0;   // the same for the frame before
    };
    struct TextKey {
        const IFont* font;
        std::u16string_view text;
        bool operator==(const TextKey&) const = default;
    };
    struct StoredTextKey {
        const IFont* font;
        std::u16string text;
    };
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(const TextKey& k) const {
            return std::hash<std::u16string_view>()(k.text) ^ (std::hash<const void*>()(k.font) * 31);
        }
        std::size_t operator()(const StoredTextKey& k) const { return (*this)(TextKey{k.font, k.text}); }
    };
    struct TextEqual {
        using is_transparent = void;
        static TextKey view(const TextKey& k) { return k; }
        static TextKey view(const StoredTextKey& k) { return {k.font, k.text}; }
        template <class A, class B> bool operator()(const A& a, const B& b) const { return view(a) == view(b); }
    };
    using TextRuns = std::unordered_map<StoredTextKey, TextRun, TextHash, TextEqual>;
    // The run of `text` in `font`, made if need be; null when some character has no glyph now.
    TextRun* textRun(IFont& font, std::u16string_view text);
    // Sets the ink box of a new run and whether it may become an image.
    static void findImageBox(TextRun& run);
    // Makes sure `run` has its image; false when it has none (no room, no texture).
    bool placeStringImage(TextRun& run);
    // Clears the string images (growing them when the strings drawn fill half); at frame start.
    void renewStringImages();

    std::shared_ptr<ITarget> target_;
    std::unique_ptr<Renderer2d> renderer_;
    Renderer3d renderer3d_;
    float width_, height_; // the target's size, for culling
    bool drawing_ = false;
    std::vector<Vertex2d> scratch_; // converted points, grown to the largest list seen
    GlyphSet glyphs_;               // reused by drawText so that pages are not re-shared per glyph
    TextRuns runs_;                 // strings drawn this frame (since begin) and in the one before
    std::uint64_t textFrame_ = 0;   // frames begun
    StringImages stringImages_;
};

} // namespace QvGraphics
