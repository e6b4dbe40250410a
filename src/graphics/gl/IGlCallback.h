// Device-loss notifications for resources whose device objects must be rebuilt. OpenGL
// contexts are not lost in normal operation; the engine runs the sequence only on request.
#pragma once

namespace QvGraphics::Gl {

class IGlCallback {
public:
    virtual ~IGlCallback() = default;
    virtual void onLostDevice() = 0;
    virtual void onResetDevice() = 0;
};

} // namespace QvGraphics::Gl
