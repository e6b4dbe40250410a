// A world: an unordered bag of actors that a canvas draws through a camera.
#pragma once

#include <memory>
#include <vector>

#include "graphics/IActor.h"

namespace QvGraphics {

class IWorld {
public:
    virtual ~IWorld() = default;
    // A new actor over its own clone of `model`; empty for an empty model or one that
    // cannot be cloned (no buffers, materials or vertices).
    virtual std::shared_ptr<IActor> createActor(const std::shared_ptr<IModel>& model) = 0;
    // The living, unreleased actors by ascending priority (equal priorities keep the order
    // they were made in). Dead and released actors leave the world here.
    virtual std::vector<std::shared_ptr<IActor>> getActors() = 0;
};

} // namespace QvGraphics
