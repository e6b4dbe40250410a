// A drawable image: a render target that images, lines and shapes are drawn onto between
// begin and end through its own 2D renderer. Every drawing operation returns false and draws
// nothing while the canvas is not drawing, when its image or texture is missing, or when its
// point list is too short; otherwise it returns whether the renderer queued the request.
// The full form of each operation comes first; the shorter forms after it fill in the whole
// image as source, no rotation, no effect and NORMAL blending.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/Geometry2d.h"
#include "graphics/IEffect2d.h"
#include "graphics/IImage.h"
#include "graphics/IShader.h"

namespace QvGraphics {

class Camera;
class IWorld;

class ICanvas : public IImage {
public:
    using Effect = std::shared_ptr<IEffect2d>;

    // True between begin and end.
    virtual bool isDrawing() const = 0;
    // False if already drawing.
    virtual bool begin() = 0;
    // False if not drawing; draws what is queued.
    virtual bool end() = 0;
    // Draws what is queued, then clears the whole target; allowed whether drawing or not.
    virtual bool clear(Color color) = 0;
    // Keeps a copy of the contents to restore after a device reset; false while drawing.
    virtual bool backup() = 0;
    virtual bool clearBackup() = 0;

    virtual bool drawImageVertices(const IImage* image, int type, const TexturedPoint* points, std::uint32_t count,
                                   const Rect& source, const Effect& effect, int blend, Color color) = 0;
    virtual bool drawImageFan(const IImage* image, const TexturedPoint* points, std::uint32_t count,
                              const Rect& source, const Effect& effect, int blend, Color color) = 0;
    virtual bool drawImage(const IImage* image, const Placement& placement, const Rect& source,
                           const Rotation& rotation, const Effect& effect, int blend, Color color) = 0;
    // The whole image as source.
    virtual bool drawImage(const IImage* image, const Placement& placement, const Rotation& rotation,
                           const Effect& effect, int blend, Color color) = 0;
    // drawText: added with fonts.
    // A line strip through at least 2 points, positions as given (no half-pixel shift).
    virtual bool drawLines(const Point2d* points, std::uint32_t count, const Effect& effect, int blend,
                           Color color) = 0;
    // A filled fan of at least 3 points.
    virtual bool drawShape(const Point2d* points, std::uint32_t count, const Effect& effect, int blend,
                           Color color) = 0;
    // Draws the world's actors over what the canvas holds (the queued 2D drawing is drawn
    // first): the depth buffer is cleared, then the visible actors in view go in ascending
    // priority. False when not drawing or without a world.
    virtual bool drawWorld(IWorld* world, const Matrix4& view, const Matrix4& projection) = 0;
    // With the camera's view and projection at this moment.
    virtual bool drawWorld(IWorld* world, const Camera& camera) = 0;
    // The textured primitive and image cores, drawing straight from a texture region.
    virtual bool drawTextureVertices(const ImageRegion& region, int type, const TexturedPoint* points,
                                     std::uint32_t count, const Rect& source, const Effect& effect, int blend,
                                     Color color) = 0;
    virtual bool drawTextureFan(const ImageRegion& region, const TexturedPoint* points, std::uint32_t count,
                                const Rect& source, const Effect& effect, int blend, Color color) = 0;
    virtual bool drawTexture(const ImageRegion& region, const Placement& placement, const Rect& source,
                             const Rotation& rotation, const Effect& effect, int blend, Color color) = 0;

    // Shorter forms.
    bool drawImageVertices(const IImage* image, int type, const TexturedPoint* points, std::uint32_t count,
                           const Rect& source, const Effect& effect, Color color) {
        return drawImageVertices(image, type, points, count, source, effect, NORMAL, color);
    }
    bool drawImageVertices(const IImage* image, int type, const TexturedPoint* points, std::uint32_t count,
                           const Rect& source, int blend, Color color) {
        return drawImageVertices(image, type, points, count, source, nullptr, blend, color);
    }
    bool drawImageVertices(const IImage* image, int type, const TexturedPoint* points, std::uint32_t count,
                           const Rect& source, Color color) {
        return drawImageVertices(image, type, points, count, source, nullptr, NORMAL, color);
    }
    bool drawImageVertices(const IImage* image, int type, const TexturedPoint* points, std::uint32_t count,
                           const Effect& effect, int blend, Color color) {
        return drawImageVertices(image, type, points, count, wholeImage(image), effect, blend, color);
    }
    bool drawImageVertices(const IImage* image, int type, const TexturedPoint* points, std::uint32_t count,
                           Color color) {
        return drawImageVertices(image, type, points, count, wholeImage(image), nullptr, NORMAL, color);
    }
    bool drawImageFan(const IImage* image, const TexturedPoint* points, std::uint32_t count, const Rect& source,
                      Color color) {
        return drawImageFan(image, points, count, source, nullptr, NORMAL, color);
    }
    bool drawImageFan(const IImage* image, const TexturedPoint* points, std::uint32_t count, const Effect& effect,
                      int blend, Color color) {
        return drawImageFan(image, points, count, wholeImage(image), effect, blend, color);
    }
    bool drawImageFan(const IImage* image, const TexturedPoint* points, std::uint32_t count, Color color) {
        return drawImageFan(image, points, count, wholeImage(image), nullptr, NORMAL, color);
    }
    bool drawImage(const IImage* image, const Placement& placement, const Rect& source, const Rotation& rotation,
                   Color color) {
        return drawImage(image, placement, source, rotation, nullptr, NORMAL, color);
    }
    bool drawImage(const IImage* image, const Placement& placement, const Rect& source, const Effect& effect,
                   int blend, Color color) {
        return drawImage(image, placement, source, Rotation{}, effect, blend, color);
    }
    bool drawImage(const IImage* image, const Placement& placement, const Rect& source, Color color) {
        return drawImage(image, placement, source, Rotation{}, nullptr, NORMAL, color);
    }
    bool drawImage(const IImage* image, const Placement& placement, const Rotation& rotation, Color color) {
        return drawImage(image, placement, rotation, nullptr, NORMAL, color);
    }
    bool drawImage(const IImage* image, const Placement& placement, const Effect& effect, int blend, Color color) {
        return drawImage(image, placement, Rotation{}, effect, blend, color);
    }
    bool drawImage(const IImage* image, const Placement& placement, Color color) {
        return drawImage(image, placement, Rotation{}, nullptr, NORMAL, color);
    }
    bool drawLines(const Point2d* points, std::uint32_t count, Color color) {
        return drawLines(points, count, nullptr, NORMAL, color);
    }
    bool drawShape(const Point2d* points, std::uint32_t count, Color color) {
        return drawShape(points, count, nullptr, NORMAL, color);
    }

    // 0, 0, width, height of the image (all zero for a missing image).
    static Rect wholeImage(const IImage* image) {
        return image ? Rect{0, 0, image->getWidth(), image->getHeight()} : Rect{};
    }
};

} // namespace QvGraphics
