// Drawings built from the canvas's primitive operations: circles, rectangles, the nine-slice
// panel, and the transformed drawings that report the bounding box of what they drew.
#pragma once

#include <cstdint>

#include "graphics/ICanvas.h"
#include "graphics/Transform2D.h"

namespace QvGraphics {

// 24 ring points every 15 degrees about (x, y): an outline with PAINT_LINE, a fan from the
// centre with PAINT_FILL; any other paint draws nothing.
bool drawCircle(ICanvas& canvas, std::int32_t x, std::int32_t y, std::int32_t r, int paint,
                const ICanvas::Effect& effect, int blend, Color color);
// The closed outline (PAINT_LINE) or the filled rectangle (PAINT_FILL) with corners x1, y1, x2, y2.
bool drawRectangle(ICanvas& canvas, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, int paint,
                   const ICanvas::Effect& effect, int blend, Color color);

// The 54 vertices of a nine-slice panel over `dest`: the source is cut into equal thirds; the
// corners keep the size of a source third (half the destination when it is smaller), the edges
// and the centre stretch.
void panelVertices(const Rect& dest, const Rect& source, TexturedPoint out[54]);
bool drawPanel(ICanvas& canvas, const IImage* image, const Rect& dest, const Rect& source, const Rotation& rotation,
               const ICanvas::Effect& effect, int blend, Color color);

// Transformed drawings: every position is multiplied by `transform`; on success `box` receives
// the bounding box of the transformed positions.
bool drawImageT(ICanvas& canvas, const IImage* image, const Rect& dest, const Transform2D& transform,
                const Rect& source, const ICanvas::Effect& effect, int blend, Color color, BoundingBox& box);
bool drawPanelT(ICanvas& canvas, const IImage* image, const Rect& dest, const Transform2D& transform,
                const Rect& source, const ICanvas::Effect& effect, int blend, Color color, BoundingBox& box);
bool drawLinesT(ICanvas& canvas, const Point2d* points, std::uint32_t count, const Transform2D& transform,
                const ICanvas::Effect& effect, int blend, Color color, BoundingBox& box);
bool drawShapeT(ICanvas& canvas, const Point2d* points, std::uint32_t count, const Transform2D& transform,
                const ICanvas::Effect& effect, int blend, Color color, BoundingBox& box);

} // namespace QvGraphics
