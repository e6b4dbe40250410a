// The world: weak references to its actors, which live as long as their owners hold them.
#pragma once

#include "graphics/IWorld.h"

namespace QvGraphics {

class World : public IWorld {
public:
    std::shared_ptr<IActor> createActor(const std::shared_ptr<IModel>& model) override;
    std::vector<std::shared_ptr<IActor>> getActors() override;

private:
    std::vector<std::weak_ptr<IActor>> actors_;
};

} // namespace QvGraphics
