// The canvas: a render target and the 2D renderer that draws into it, with the drawing flag
// that separates drawing (between begin and end) from being drawn as an image.
#pragma once

#include <vector>

#include "graphics/ICanvas.h"
#include "graphics/Renderer2d.h"
#include "graphics/Renderer3d.h"

namespace QvGraphics {

class Canvas : public ICanvas {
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

private:
    Canvas(std::shared_ptr<ITarget> target, std::unique_ptr<Renderer2d> renderer)
        : target_(std::move(target)), renderer_(std::move(renderer)), renderer3d_(renderer_->getEngine(), target_) {}
    bool drawPoints(int type, std::uint32_t minimum, const Point2d* points, std::uint32_t count,
                    const Effect& effect, int blend, Color color);
    // The effect samples this canvas's own texture.
    bool readsTarget(const Effect& effect) const;

    std::shared_ptr<ITarget> target_;
    std::unique_ptr<Renderer2d> renderer_;
    Renderer3d renderer3d_;
    bool drawing_ = false;
    std::vector<Vertex2d> scratch_; // converted points, grown to the largest list seen
    GlyphSet glyphs_;               // reused by drawText so that pages are not re-shared per glyph
};

} // namespace QvGraphics
