// Graphics.Transform2D: the script class around a 2D transform; every operation returns true.
#pragma once

#include "graphics/Transform2D.h"
#include "script/ClassBinding.h"

namespace Quorvantis {

class ScTransform2D {
public:
    const QvGraphics::Transform2D& get() const { return transform_; }

    bool set(const ScTransform2D& other)
    {
        transform_.set(other.transform_);
        return true;
    }
    bool reset()
    {
        transform_.reset();
        return true;
    }
    bool translate(float x, float y)
    {
        transform_.translate(x, y);
        return true;
    }
    bool scale(float x, float y)
    {
        transform_.scale(x, y);
        return true;
    }
    bool rotate(float angle)
    {
        transform_.rotate(angle);
        return true;
    }
    bool transform(const ScTransform2D& other)
    {
        transform_.transform(other.transform_);
        return true;
    }

    // Transform2D() is the identity; a clone copies the matrix.
    static const Script::ClassSpec& scriptClass();

private:
    QvGraphics::Transform2D transform_;
};

} // namespace Quorvantis
