// Graphics.World: a world that makes actors from model files through the model cache.
#pragma once

#include "graphics/IWorld.h"
#include "script/ClassBinding.h"

namespace Quorvantis {

class ScWorld {
public:
    // Without a graphics context the world is empty and makes no actors.
    explicit ScWorld(std::shared_ptr<QvGraphics::IWorld> world) : world_(std::move(world)) {}

    const std::shared_ptr<QvGraphics::IWorld>& getWorld() const { return world_; }

    // (path): a new Graphics.Actor over the model file, or null when it does not load.
    SQInteger createActor(HSQUIRRELVM v);

    static const Script::ClassSpec& scriptClass();

private:
    std::shared_ptr<QvGraphics::IWorld> world_;
};

} // namespace Quorvantis
