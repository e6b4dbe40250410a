// Canvas creation: a render target of the requested size and its renderer.
#include "graphics/Canvas.h"

namespace QvGraphics {

std::shared_ptr<Canvas> Canvas::create(const std::shared_ptr<IEngine>& engine, std::uint16_t width, std::uint16_t height) {
    if (!engine) return nullptr;
    auto target = engine->createTarget(width, height, FORMAT_ARGB);
    if (!target) return nullptr;
    auto renderer = Renderer2d::create(engine, target);
    if (!renderer) return nullptr;
    return std::shared_ptr<Canvas>(new Canvas(std::move(target), std::move(renderer)));
}

} // namespace QvGraphics
