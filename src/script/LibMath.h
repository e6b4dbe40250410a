// The Math library: the table `Math` with toRadian, toDegree and the classes Random and
// Bezier, then the Math built-in script, which adds the arithmetic on numbers and arrays,
// interpolation, clamping, shuffling, ranges, distances and angles. It has no frame hooks.
#pragma once

#include "script/Library.h"

#include <memory>

namespace Quorvantis {

class MathLibrary : public Library {
public:
    // Registers the native part, then runs the built-in script; false if either fails.
    bool onLoad(HSQUIRRELVM v) override;
};

std::shared_ptr<Library> createMathLibrary();

} // namespace Quorvantis
