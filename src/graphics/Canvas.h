// The canvas: a render target and the 2D renderer that draws into it.
#pragma once

#include "graphics/ICanvas.h"
#include "graphics/Renderer2d.h"

namespace QvGraphics {

class Canvas : public ICanvas {
public:
    // Empty when the target or the renderer cannot be made.
    static std::shared_ptr<Canvas> create(const std::shared_ptr<IEngine>& engine, std::uint16_t width, std::uint16_t height);

    std::uint16_t getWidth() const override { return target_->getWidth(); }
    std::uint16_t getHeight() const override { return target_->getHeight(); }
    std::shared_ptr<ITexture> getTexture() const override { return target_->getTexture(); }
    const std::shared_ptr<ITarget>& getTarget() const { return target_; }
    Renderer2d& getRenderer() { return *renderer_; }

private:
    Canvas(std::shared_ptr<ITarget> target, std::unique_ptr<Renderer2d> renderer)
        : target_(std::move(target)), renderer_(std::move(renderer)) {}

    std::shared_ptr<ITarget> target_;
    std::unique_ptr<Renderer2d> renderer_;
};

} // namespace QvGraphics
