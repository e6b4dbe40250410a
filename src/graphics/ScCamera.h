// Graphics.Camera: position, look-at point, up vector, field of view, aspect and near and far
// distances, read by Canvas.drawWorld at the moment it draws.
#pragma once

#include "graphics/Camera.h"
#include "script/ClassBinding.h"

namespace Quorvantis {

class ScCamera {
public:
    explicit ScCamera(float aspect) : camera_(aspect) {}

    const QvGraphics::Camera& camera() const { return camera_; }

    // ([x, y, z]) or (x, y, z); false for an array that is not three numbers.
    SQInteger setPosition(HSQUIRRELVM v);
    SQInteger getPosition(HSQUIRRELVM v);
    SQInteger setLook(HSQUIRRELVM v);
    SQInteger getLook(HSQUIRRELVM v);
    SQInteger setUp(HSQUIRRELVM v);
    SQInteger getUp(HSQUIRRELVM v);
    bool setFov(float fov) { camera_.setFov(fov); return true; }
    float getFov() const { return camera_.getFov(); }
    // (aspect) or (width, height).
    SQInteger setAspect(HSQUIRRELVM v);
    float getAspect() const { return camera_.getAspect(); }
    bool setNear(float zn) { camera_.setNear(zn); return true; }
    float getNear() const { return camera_.getNear(); }
    bool setFar(float zf) { camera_.setFar(zf); return true; }
    float getFar() const { return camera_.getFar(); }

    // Camera(): at the origin looking down +z, with the screen's aspect.
    static const Script::ClassSpec& scriptClass();

private:
    QvGraphics::Camera camera_;
};

} // namespace Quorvantis
