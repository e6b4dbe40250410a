// Work advanced once per frame by the sound system's update (fades, delayed stops).
#pragma once

namespace QvSound {

class ICallback {
public:
    virtual ~ICallback() = default;
    // Done: the next update drops it.
    virtual bool isFinished() = 0;
    virtual void update() = 0;
};

} // namespace QvSound
