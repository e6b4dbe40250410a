// The Collision library: the table `Collision` with the shape classes Point, Line, Circle and
// Rectangle and the function intersects. It has no built-in script and no frame hooks.
#pragma once

#include "script/Library.h"

#include <memory>

namespace Quorvantis {

class CollisionLibrary : public Library {
public:
    // Registers the four classes and intersects; false (and no table) if a class fails.
    bool onLoad(HSQUIRRELVM v) override;
};

std::shared_ptr<Library> createCollisionLibrary();

} // namespace Quorvantis
