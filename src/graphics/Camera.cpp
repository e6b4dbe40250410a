// The camera's defaults.
#include "graphics/Camera.h"

#include <cmath>

namespace QvGraphics {

Camera::Camera(float aspect) : aspect_(std::isfinite(aspect) && aspect > 0.0f ? aspect : 4.0f / 3.0f) {}

} // namespace QvGraphics
