// The actor's placement in the world.
#include "graphics/Actor.h"

namespace QvGraphics {

Matrix4 Actor::getWorldMatrix() const {
    // Rotated about x, then y, then z, then scaled along the world axes, then moved.
    return rotationX(rotation_.x) * rotationY(rotation_.y) * rotationZ(rotation_.z) *
           scaling(scale_.x, scale_.y, scale_.z) * translation(position_.x, position_.y, position_.z);
}

Box3d Actor::getWorldBounds() const {
    const Matrix4 world = getWorldMatrix();
    Box3d corners = model_->getBounds();
    for (auto& corner : corners) corner = transformCoord(corner, world);
    return corners;
}

} // namespace QvGraphics
