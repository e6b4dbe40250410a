// Util.Fps: the script class around a frame limiter, made with Util.Fps(fps); Util.fwait
// shares one of these for the whole run.
#pragma once

#include "script/ClassBinding.h"
#include "timer/IFps.h"

#include <memory>

namespace Quorvantis {

class ScFps {
public:
    explicit ScFps(std::shared_ptr<QvTimer::IFps> fps) : m_fps(std::move(fps)) {}

    bool setFps(uint32_t fps) { return m_fps->setFps(fps); }
    uint32_t getFps() { return m_fps->getFps(); }
    // Blocks the calling thread until the frame's scheduled end.
    bool wait() { return m_fps->wait(); }

    const std::shared_ptr<QvTimer::IFps>& fps() const { return m_fps; }

    static const Script::ClassSpec& scriptClass();

private:
    std::shared_ptr<QvTimer::IFps> m_fps;
};

} // namespace Quorvantis
