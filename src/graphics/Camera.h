// A camera: where it stands, the point it looks at, its up direction, vertical field of view,
// aspect ratio and near and far distances, turned into view and projection matrices on demand.
#pragma once

#include "graphics/Math3d.h"

namespace QvGraphics {

class Camera {
public:
    // 60 degrees.
    static constexpr float DEFAULT_FOV = 1.0471976f;

    // `aspect` is width / height of what the camera draws; a value that is not a positive finite
    // number (no screen yet) falls back to 4:3.
    explicit Camera(float aspect);

    void setPosition(const Vector3& v) { position_ = v; }
    Vector3 getPosition() const { return position_; }
    void setLook(const Vector3& v) { look_ = v; }
    Vector3 getLook() const { return look_; }
    void setUp(const Vector3& v) { up_ = v; }
    Vector3 getUp() const { return up_; }
    void setFov(float fov) { fov_ = fov; }
    float getFov() const { return fov_; }
    void setAspect(float aspect) { aspect_ = aspect; }
    float getAspect() const { return aspect_; }
    void setNear(float zn) { near_ = zn; }
    float getNear() const { return near_; }
    void setFar(float zf) { far_ = zf; }
    float getFar() const { return far_; }

    Matrix4 getViewMatrix() const { return lookAtLH(position_, look_, up_); }
    Matrix4 getProjectionMatrix() const { return perspectiveFovLH(fov_, aspect_, near_, far_); }

private:
    Vector3 position_{0, 0, 0};
    Vector3 look_{0, 0, 1};
    Vector3 up_{0, 1, 0};
    float fov_ = DEFAULT_FOV;
    float aspect_;
    float near_ = 1.0f;
    float far_ = 5000.0f;
};

} // namespace QvGraphics
