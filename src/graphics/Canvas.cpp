// Canvas creation, the drawing flag, and the primitive drawing operations: the quad image
// core, textured vertex lists, line strips and filled fans. Positions of images are
// shifted by half a pixel so that integer edges fall between pixel centres.
#include "graphics/Canvas.h"

#include "graphics/Camera.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace QvGraphics {

namespace {

constexpr float kHalf = 0.5f;
// Strings kept for this frame and the last; more drop those of the last, so memory stays
// bounded even when the canvas is never ended.
constexpr std::size_t kMaxTextRuns = 8192;
// String images start at this size and grow by doubling up to the largest, while the strings of
// a frame fill more than half of them.
constexpr std::uint16_t kFirstStringImageSize = 512;
constexpr std::uint16_t kMaxStringImageSize = 2048;
// Longer strings are drawn glyph by glyph (their overlap check grows with the square).
constexpr std::size_t kMaxImageQuads = 256;

// Turns (x, y) by `angle` about (px, py); y points down, so a positive angle is clockwise.
struct Rotator {
    Rotator(float angle, float px, float py) : c(std::cos(angle)), s(std::sin(angle)), px(px), py(py) {}
    void apply(float& x, float& y) const {
        const float dx = x - px, dy = y - py;
        x = dx * c - dy * s + px;
        y = dx * s + dy * c + py;
    }
    float c, s, px, py;
};

// Pen arithmetic for text: scaled advances truncate toward zero, and positions stay inside
// what a placement can hold however far a huge scale throws them.
constexpr double kPenLimit = 1 << 30;
std::int64_t truncated(double v) { return std::int64_t(std::clamp(v, -kPenLimit, kPenLimit)); }
std::int32_t toPixel(std::int64_t v) { return std::int32_t(std::clamp<std::int64_t>(v, -(1 << 30), 1 << 30)); }

// A point's colour under the call's. Most points are white, which leaves the call's colour as
// it is: no per-channel arithmetic for them.
Color pointColor(Color color, Color point) { return point == 0xFFFFFFFF ? color : modulate(color, point); }

// No texture, held here so an untextured quad passes a reference instead of a temporary.
const std::shared_ptr<ITexture> kNoTexture;

} // namespace

void Canvas::findImageBox(TextRun& run) {
    run.imageable = false;
    const auto& q = run.quads;
    if (q.empty() || q.size() > kMaxImageQuads) return;
    std::int64_t left = q[0].dx, top = q[0].dy, right = left, bottom = top;
    for (std::size_t i = 0; i < q.size(); ++i) {
        if (q[i].second) return;
        const std::int64_t r = q[i].dx + (q[i].x2 - q[i].x1), b = q[i].dy + (q[i].y2 - q[i].y1);
        left = std::min(left, q[i].dx), top = std::min(top, q[i].dy);
        right = std::max(right, r), bottom = std::max(bottom, b);
        for (std::size_t j = 0; j < i; ++j) {
            const std::int64_t rj = q[j].dx + (q[j].x2 - q[j].x1), bj = q[j].dy + (q[j].y2 - q[j].y1);
            if (q[i].dx < rj && q[j].dx < r && q[i].dy < bj && q[j].dy < b) return;
        }
    }
    if (right - left >= kMaxStringImageSize || bottom - top >= kMaxStringImageSize) return;
    run.boxX = left;
    run.boxY = top;
    run.boxWidth = std::uint16_t(right - left);
    run.boxHeight = std::uint16_t(bottom - top);
    run.imageable = true;
}

std::shared_ptr<Canvas> Canvas::create(const std::shared_ptr<IEngine>& engine, std::uint16_t width, std::uint16_t height) {
    if (!engine || width == 0 || height == 0) return nullptr;
    auto target = engine->createTarget(width, height, FORMAT_ARGB);
    if (!target) return nullptr;
    auto renderer = Renderer2d::create(engine, target);
    if (!renderer) return nullptr;
    std::shared_ptr<Canvas> canvas(new Canvas(std::move(target), std::move(renderer)));
    const auto caps = engine->getCaps();
    canvas->stringImages_.enabled = caps && caps->prefersStringImages();
    return canvas;
}

std::shared_ptr<ITexture> Canvas::getTexture() const {
    return drawing_ ? nullptr : target_->getTexture();
}

bool Canvas::getRegion(ImageRegion& out) const {
    if (drawing_) return false;
    out = ImageRegion{target_->getTexture(), 0, 0, getWidth(), getHeight()};
    return out.texture != nullptr;
}

bool Canvas::begin() {
    if (drawing_) return false;
    drawing_ = true;
    // Strings not drawn in the frame before are dropped.
    ++textFrame_;
    std::erase_if(runs_, [&](const auto& entry) { return entry.second.frame + 1 < textFrame_; });
    if (stringImages_.target) renewStringImages();
    return true;
}

void Canvas::renewStringImages() {
    StringImages& s = stringImages_;
    IEngine& engine = *renderer_->getEngine();
    s.lastUsedArea = s.usedArea;
    s.usedArea = 0;
    const bool lost = engine.getDeviceResets() != s.deviceResets;
    if (!s.full && !lost) return;
    std::uint16_t width = s.target->getWidth(), height = s.target->getHeight();
    if (!lost && s.lastUsedArea * 2 > std::uint64_t(width) * height) {
        // The strings still drawn fill half: clearing would not make room, a larger texture may.
        const auto caps = engine.getCaps();
        const std::uint16_t most = std::min<std::uint16_t>(
            kMaxStringImageSize, caps ? std::min(caps->getMaxTextureWidth(), caps->getMaxTextureHeight()) : 0);
        if (width >= most && height >= most) return; // as large as they get: kept as they are
        width = std::min<std::uint16_t>(most, std::uint16_t(std::min(2 * width, 65535)));
        height = std::min<std::uint16_t>(most, std::uint16_t(std::min(2 * height, 65535)));
        auto target = engine.createTarget(width, height, FORMAT_ARGB);
        auto renderer = target ? Renderer2d::create(renderer_->getEngine(), target) : nullptr;
        if (!renderer) return;
        renderer_->flush(); // nothing may still sample the old images
        s.target = std::move(target);
        s.texture = s.target->getTexture();
        s.renderer = std::move(renderer);
        renderer_->setDrawnFirst(s.renderer.get());
    } else {
        renderer_->flush();
        s.renderer->flush();
    }
    engine.setTarget(s.target);
    engine.clear(0);
    ++s.epoch;
    s.deviceResets = engine.getDeviceResets();
    s.rowX = s.rowY = s.rowHeight = 0;
    s.full = false;
}

bool Canvas::placeStringImage(TextRun& run) {
    StringImages& s = stringImages_;
    const std::uint64_t area = std::uint64_t(run.boxWidth + 1) * (run.boxHeight + 1);
    if (run.imageEpoch == s.epoch) {
        s.usedArea += area;
        return true;
    }
    if (!run.imageable) return false;
    IEngine& engine = *renderer_->getEngine();
    if (!s.target) {
        const auto caps = engine.getCaps();
        const std::uint16_t size = std::min<std::uint16_t>(
            kFirstStringImageSize, caps ? std::min(caps->getMaxTextureWidth(), caps->getMaxTextureHeight()) : 0);
        s.target = size ? engine.createTarget(size, size, FORMAT_ARGB) : nullptr;
        s.renderer = s.target ? Renderer2d::create(renderer_->getEngine(), s.target) : nullptr;
        s.texture = s.target ? s.target->getTexture() : nullptr;
        if (!s.renderer || !s.texture) {
            // Glyph by glyph from now on.
            s = StringImages{};
            return false;
        }
        engine.setTarget(s.target);
        engine.clear(0);
        s.deviceResets = engine.getDeviceResets();
        renderer_->setDrawnFirst(s.renderer.get());
    }
    // A transparent texel after each image and below each row keeps neighbours apart.
    const std::uint32_t width = run.boxWidth + 1u, height = run.boxHeight + 1u;
    const std::uint16_t columns = s.target->getWidth(), rows = s.target->getHeight();
    if (width > columns || height > rows) return false;
    if (s.rowX + width > columns) {
        s.rowY = std::uint16_t(s.rowY + s.rowHeight);
        s.rowX = 0;
        s.rowHeight = 0;
    }
    if (s.rowY + height > rows) {
        s.full = true;
        return false;
    }
    const std::uint16_t x = s.rowX, y = s.rowY;
    s.rowX = std::uint16_t(s.rowX + width);
    s.rowHeight = std::max(s.rowHeight, std::uint16_t(height));
    // Each glyph's ink copied unblended, in white, so every texel keeps its value.
    for (const TextQuad& q : run.quads) {
        const float x1 = float(x + (q.dx - run.boxX)) - kHalf, y1 = float(y + (q.dy - run.boxY)) - kHalf;
        const float x2 = x1 + float(q.x2 - q.x1), y2 = y1 + float(q.y2 - q.y1);
        SpriteVertex2d* v = s.renderer->beginQuad(NONE, nullptr, q.texture);
        v[0] = {x1, y1, 0xFFFFFFFF, q.x1, q.y1};
        v[1] = {x2, y1, 0xFFFFFFFF, q.x2, q.y1};
        v[2] = {x2, y2, 0xFFFFFFFF, q.x2, q.y2};
        v[3] = {x1, y2, 0xFFFFFFFF, q.x1, q.y2};
        s.renderer->endQuad(true);
    }
    run.imageX = x;
    run.imageY = y;
    run.imageEpoch = s.epoch;
    s.usedArea += area;
    return true;
}

bool Canvas::end() {
    if (!drawing_) return false;
    renderer_->flush();
    drawing_ = false;
    return true;
}

bool Canvas::clear(Color color) {
    renderer_->flush();
    auto& engine = *renderer_->getEngine();
    engine.setTarget(target_);
    engine.clear(color);
    return true;
}

bool Canvas::drawWorld(IWorld* world, const Matrix4& view, const Matrix4& projection) {
    if (!drawing_ || !world) return false;
    // Earlier 2D drawing lies underneath the world.
    renderer_->flush();
    return renderer3d_.drawWorld(*world, view, projection);
}

bool Canvas::drawWorld(IWorld* world, const Camera& camera) {
    return drawWorld(world, camera.getViewMatrix(), camera.getProjectionMatrix());
}

bool Canvas::backup() {
    if (drawing_) return false;
    return target_->backup();
}

bool Canvas::readsTarget(const Effect& effect) const {
    // A canvas cannot sample itself while it is drawn on, as a mask no more than as an image.
    if (!effect) return false;
    const auto texture = target_->getTexture();
    return texture && effect->reads(*texture);
}

bool Canvas::drawTexture(const ImageRegion& region, const Placement& placement, const Rect& source,
                         const Rotation& rotation, const Effect& effect, int blend, Color color) {
    if (!drawing_ || !region.texture || readsTarget(effect)) return false;
    const float x1 = float(placement.x1) - kHalf, y1 = float(placement.y1) - kHalf;
    float x2, y2;
    if (placement.kind == Placement::STRETCH) {
        x2 = float(placement.x2) - kHalf;
        y2 = float(placement.y2) - kHalf;
    } else {
        x2 = x1 + float(std::llabs(std::int64_t(source.right) - source.left));
        y2 = y1 + float(std::llabs(std::int64_t(source.bottom) - source.top));
    }
    // Unscaled and unturned: every pixel centre falls on a texel centre.
    const bool exact = rotation.angle == 0.0f &&
                       (placement.kind != Placement::STRETCH ||
                        (std::int64_t(placement.x2) - placement.x1 == std::int64_t(source.right) - source.left &&
                         std::int64_t(placement.y2) - placement.y1 == std::int64_t(source.bottom) - source.top));
    // A quad without area draws nothing: its corners meet in pairs, so both its triangles
    // stay degenerate however they are turned.
    if (x1 == x2 || y1 == y2) return true;
    float xs[4] = {x1, x2, x2, x1}, ys[4] = {y1, y1, y2, y2};
    if (rotation.angle != 0.0f) {
        const Rotator turn(rotation.angle, x1 + float(rotation.cx), y1 + float(rotation.cy));
        for (int i = 0; i < 4; ++i) turn.apply(xs[i], ys[i]);
    }
    if (outsideTarget(xs, ys)) return true;
    const auto ua = std::uint16_t(source.left), va = std::uint16_t(source.top);
    const auto ub = std::uint16_t(source.right), vb = std::uint16_t(source.bottom);
    SpriteVertex2d* v = renderer_->beginQuad(blend, effect, region.texture);
    v[0] = {xs[0], ys[0], color, ua, va};
    v[1] = {xs[1], ys[1], color, ub, va};
    v[2] = {xs[2], ys[2], color, ub, vb};
    v[3] = {xs[3], ys[3], color, ua, vb};
    renderer_->endQuad(exact);
    return true;
}

bool Canvas::outsideTarget(const float (&xs)[4], const float (&ys)[4]) const {
    // Pixel centres lie on whole coordinates from 0 to the size less one; a quad entirely more
    // than a pixel beyond them covers none. NaN corners compare false and are drawn as given.
    const auto beyond = [](const float (&c)[4], float low, float high) {
        return (c[0] < low && c[1] < low && c[2] < low && c[3] < low) ||
               (c[0] > high && c[1] > high && c[2] > high && c[3] > high);
    };
    return beyond(xs, -1.0f, width_) || beyond(ys, -1.0f, height_);
}

bool Canvas::drawImage(const IImage* image, const Placement& placement, const Rect& source, const Rotation& rotation,
                       const Effect& effect, int blend, Color color) {
    if (!drawing_ || !image) return false;
    ImageRegion copy;
    const ImageRegion* region = image->getFixedRegion();
    if (!region) {
        if (!image->getRegion(copy)) return false;
        region = &copy;
    }
    const Rect shifted{source.left + region->x, source.top + region->y, source.right + region->x,
                       source.bottom + region->y};
    return drawTexture(*region, placement, shifted, rotation, effect, blend, color);
}

bool Canvas::drawImage(const IImage* image, const Placement& placement, const Rotation& rotation,
                       const Effect& effect, int blend, Color color) {
    if (!drawing_ || !image) return false;
    // The whole of a fixed region is its own size: no need to ask the image for it.
    if (const ImageRegion* region = image->getFixedRegion())
        return drawTexture(*region, placement,
                           Rect{region->x, region->y, region->x + region->width, region->y + region->height}, rotation,
                           effect, blend, color);
    return drawImage(image, placement, wholeImage(image), rotation, effect, blend, color);
}

bool Canvas::drawText(IFont* font, std::u16string_view text, const Placement& placement, const Effect& effect,
                      int blend, Color color, Color subColor) {
    if (!drawing_ || !font) return false;
    double sx = 1.0, sy = 1.0;
    if (placement.kind == Placement::STRETCH) {
        // Text that measures nothing has nothing to stretch.
        if (const std::uint32_t w = font->measureWidth(text)) sx = double(std::int64_t(placement.x2) - placement.x1) / w;
        if (const std::uint32_t h = font->measureHeight(text)) sy = double(std::int64_t(placement.y2) - placement.y1) / h;
    }
    // Where transparent texels change nothing (unscaled, no effect, a blend that weighs the
    // source by its alpha), only the inked part of each glyph is drawn: the same pixels for
    // less fill, and blank glyphs such as spaces cost nothing.
    const bool inkOnly = placement.kind == Placement::POSITION && !effect &&
                         (blend == NORMAL || blend == ADD || blend == SUB);
    if (inkOnly) {
        if (TextRun* run = textRun(*font, text)) {
            if (stringImages_.enabled && placeStringImage(*run)) {
                const float x1 = float(toPixel(placement.x1 + run->boxX)) - kHalf;
                const float y1 = float(toPixel(placement.y1 + run->boxY)) - kHalf;
                const float x2 = x1 + float(run->boxWidth), y2 = y1 + float(run->boxHeight);
                const std::uint16_t u1 = run->imageX, v1 = run->imageY;
                const auto u2 = std::uint16_t(u1 + run->boxWidth), v2 = std::uint16_t(v1 + run->boxHeight);
                SpriteVertex2d* v = renderer_->beginQuad(blend, nullptr, stringImages_.texture);
                v[0] = {x1, y1, color, u1, v1};
                v[1] = {x2, y1, color, u2, v1};
                v[2] = {x2, y2, color, u2, v2};
                v[3] = {x1, y2, color, u1, v2};
                renderer_->endQuad(true);
                return true;
            }
            for (const TextQuad& q : run->quads) {
                const float x1 = float(toPixel(placement.x1 + q.dx)) - kHalf;
                const float y1 = float(toPixel(placement.y1 + q.dy)) - kHalf;
                const float x2 = x1 + float(q.x2 - q.x1), y2 = y1 + float(q.y2 - q.y1);
                const Color c = q.second ? subColor : color;
                SpriteVertex2d* v = renderer_->beginQuad(blend, nullptr, q.texture);
                v[0] = {x1, y1, c, q.x1, q.y1};
                v[1] = {x2, y1, c, q.x2, q.y1};
                v[2] = {x2, y2, c, q.x2, q.y2};
                v[3] = {x1, y2, c, q.x1, q.y2};
                renderer_->endQuad(true);
            }
            return true;
        }
    }
    std::int64_t px = placement.x1, py = placement.y1;
    GlyphSet& set = glyphs_;
    for (std::size_t i = 0; i < text.size();) {
        if (!font->getGlyphs(nextCharacter(text, i), set)) continue;
        for (int layer = 0; layer < set.layerCount; ++layer) {
            const GlyphLayer& l = set.layers[layer];
            if (!l.texture) continue;
            if (inkOnly) {
                if (l.inkX1 >= l.inkX2 || l.inkY1 >= l.inkY2) continue;
                const Placement at{Placement::POSITION, toPixel(px + (l.inkX1 - l.x1)), toPixel(py + (l.inkY1 - l.y1))};
                const ImageRegion region{l.texture, l.x1, l.y1, std::uint16_t(l.x2 - l.x1), std::uint16_t(l.y2 - l.y1)};
                drawTexture(region, at, Rect{l.inkX1, l.inkY1, l.inkX2, l.inkY2}, Rotation{}, nullptr, blend,
                            layer == 0 ? color : subColor);
                continue;
            }
            const Placement box{Placement::STRETCH, toPixel(px), toPixel(py),
                                toPixel(px + truncated(double(l.x2 - l.x1) * sx)),
                                toPixel(py + truncated(double(l.y2 - l.y1) * sy))};
            const ImageRegion region{l.texture, l.x1, l.y1, std::uint16_t(l.x2 - l.x1), std::uint16_t(l.y2 - l.y1)};
            drawTexture(region, box, Rect{l.x1, l.y1, l.x2, l.y2}, Rotation{}, effect, blend,
                        layer == 0 ? color : subColor);
        }
        px += truncated(double(set.advanceX) * sx);
        py += truncated(double(set.advanceY) * sy);
        if (set.lineBreak) px = placement.x1;
    }
    return true;
}

Canvas::TextRun* Canvas::textRun(IFont& font, std::u16string_view text) {
    const TextKey key{&font, text};
    auto matches = [&](const TextRun& run) {
        return run.type == &typeid(font) && run.size == font.getSize() && run.bold == font.isBold() &&
               run.italic == font.isItalic() && run.name == font.getName();
    };
    if (auto it = runs_.find(key); it != runs_.end()) {
        if (matches(it->second)) {
            it->second.frame = textFrame_;
            return &it->second;
        }
        runs_.erase(it); // another font now lives at that address
    }
    if (runs_.size() >= kMaxTextRuns) {
        // Only this frame's strings stay; when they alone fill the table, none do.
        std::erase_if(runs_, [&](const auto& entry) { return entry.second.frame != textFrame_; });
        if (runs_.size() >= kMaxTextRuns) runs_.clear();
    }
    TextRun run{&typeid(font), font.getName(), font.getSize(), font.isBold(), font.isItalic(), {}, textFrame_};
    // The pen as drawText moves it for an unscaled string; offsets from its start.
    std::int64_t px = 0, py = 0;
    GlyphSet& set = glyphs_;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = nextCharacter(text, i);
        if (!font.getGlyphs(c, set)) {
            if (c == U'\t' || c == U'\r') continue;
            return nullptr; // perhaps only for now (no room for its page): not kept
        }
        for (int layer = 0; layer < set.layerCount; ++layer) {
            const GlyphLayer& l = set.layers[layer];
            if (!l.texture || l.inkX1 >= l.inkX2 || l.inkY1 >= l.inkY2) continue;
            run.quads.push_back({l.texture, px + (l.inkX1 - l.x1), py + (l.inkY1 - l.y1), l.inkX1, l.inkY1, l.inkX2,
                                 l.inkY2, layer != 0});
        }
        px += set.advanceX;
        py += set.advanceY;
        if (set.lineBreak) px = 0;
    }
    findImageBox(run);
    return &runs_.emplace(StoredTextKey{&font, std::u16string(text)}, std::move(run)).first->second;
}

bool Canvas::drawTextureVertices(const ImageRegion& region, int type, const TexturedPoint* points, std::uint32_t count,
                                 const Rect& source, const Effect& effect, int blend, Color color) {
    if (!drawing_ || !region.texture || !points || count < 3 || readsTarget(effect)) return false;
    const ITexture& texture = *region.texture;
    const float ua = texture.toU(std::uint16_t(source.left)), va = texture.toV(std::uint16_t(source.top));
    const float ub = texture.toU(std::uint16_t(source.right)), vb = texture.toV(std::uint16_t(source.bottom));
    scratch_.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const TexturedPoint& p = points[i];
        scratch_[i] = {p.x - kHalf, p.y - kHalf, p.z, pointColor(color, p.color), ua + (ub - ua) * p.u,
                       va + (vb - va) * p.v};
    }
    return renderer_->submit(type, blend, effect, region.texture, scratch_.data(), count * sizeof(Vertex2d));
}

bool Canvas::drawImageVertices(const IImage* image, int type, const TexturedPoint* points, std::uint32_t count,
                               const Rect& source, const Effect& effect, int blend, Color color) {
    ImageRegion region;
    if (!drawing_ || !image || !image->getRegion(region)) return false;
    return drawTextureVertices(region, type, points, count, source, effect, blend, color);
}

bool Canvas::drawImageFan(const IImage* image, const TexturedPoint* points, std::uint32_t count, const Rect& source,
                          const Effect& effect, int blend, Color color) {
    return drawImageVertices(image, TRIANGLE_FAN, points, count, source, effect, blend, color);
}

bool Canvas::drawPoints(int type, std::uint32_t minimum, const Point2d* points, std::uint32_t count,
                        const Effect& effect, int blend, Color color) {
    if (!drawing_ || !points || count < minimum || readsTarget(effect)) return false;
    if (type == TRIANGLE_FAN && count == 4) {
        // A four-point fan (a filled rectangle) is the triangles (0, 1, 2) and (0, 2, 3) of a
        // quad: it joins the batch as four corners over the shared indices, a third of the
        // bytes of its list. The program ignores depth, so none is lost.
        float xs[4], ys[4];
        for (int i = 0; i < 4; ++i) xs[i] = points[i].x, ys[i] = points[i].y;
        // Corners on one vertical or horizontal line enclose no area.
        const bool flat = (xs[0] == xs[1] && xs[0] == xs[2] && xs[0] == xs[3]) ||
                          (ys[0] == ys[1] && ys[0] == ys[2] && ys[0] == ys[3]);
        if (flat || outsideTarget(xs, ys)) return true;
        SpriteVertex2d* v = renderer_->beginQuad(blend, effect, kNoTexture);
        for (int i = 0; i < 4; ++i) v[i] = {xs[i], ys[i], pointColor(color, points[i].color), 0, 0};
        renderer_->endQuad();
        return true;
    }
    scratch_.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const Point2d& p = points[i];
        scratch_[i] = {p.x, p.y, p.z, pointColor(color, p.color), 0.0f, 0.0f};
    }
    return renderer_->submit(type, blend, effect, nullptr, scratch_.data(), count * sizeof(Vertex2d));
}

bool Canvas::drawLines(const Point2d* points, std::uint32_t count, const Effect& effect, int blend, Color color) {
    return drawPoints(LINE_STRIP, 2, points, count, effect, blend, color);
}

bool Canvas::drawShape(const Point2d* points, std::uint32_t count, const Effect& effect, int blend, Color color) {
    return drawPoints(TRIANGLE_FAN, 3, points, count, effect, blend, color);
}

} // namespace QvGraphics
