// A per-frame hook kept by the graphics context (video objects use it to copy their frames).
#pragma once

namespace QvGraphics {

class ICallback {
public:
    virtual ~ICallback() = default;
    // A finished callback is dropped from the context's lists instead of being called.
    virtual bool isFinished() = 0;
    virtual void onFrameStart() {}
    virtual void onFrameEnd() {}
    virtual void onContextEnd() {}
};

} // namespace QvGraphics
