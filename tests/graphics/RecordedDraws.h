// Reading back what a null-engine draw recorded: its vertices as 2D vertices whatever their
// format, image corners (texel numbers) turned into the texture coordinates the program makes.
#pragma once

#include <cstring>
#include <vector>

#include "graphics/NullEngine.h"

namespace QvGraphicsTest {

// `texture` is the draw's texture, needed only to turn image corners' texels into coordinates.
inline std::vector<QvGraphics::Vertex2d> recordedVertices(const QvGraphics::NullEngine::Draw& draw,
                                                          const QvGraphics::ITexture* texture = nullptr) {
    using namespace QvGraphics;
    std::vector<Vertex2d> out;
    if (draw.format == Sprite2d) {
        std::vector<SpriteVertex2d> v(draw.vertices.size() / sizeof(SpriteVertex2d));
        std::memcpy(v.data(), draw.vertices.data(), v.size() * sizeof(SpriteVertex2d));
        for (const SpriteVertex2d& c : v)
            out.push_back({c.x, c.y, 0.0f, c.color, texture ? texture->toU(c.u) : float(c.u),
                           texture ? texture->toV(c.v) : float(c.v)});
        return out;
    }
    out.resize(draw.vertices.size() / sizeof(Vertex2d));
    std::memcpy(out.data(), draw.vertices.data(), out.size() * sizeof(Vertex2d));
    return out;
}

} // namespace QvGraphicsTest
