// Util.Timer: the script class around a millisecond stopwatch. Made by the default
// allocator, it starts running at 0 and reads no arguments.
#pragma once

#include "script/ClassBinding.h"
#include "timer/ITimer.h"

#include <memory>

namespace Quorvantis {

class ScTimer {
public:
    ScTimer();
    explicit ScTimer(std::shared_ptr<QvTimer::ITimer> timer) : m_timer(std::move(timer)) {}

    // The engine's bool results only say whether the state changed; scripts get null.
    void set(uint32_t milliseconds) { m_timer->setTime(milliseconds); }
    uint32_t get() { return m_timer->getTime(); }
    void stop() { m_timer->pause(); }
    void start() { m_timer->resume(); }
    void reset() { m_timer->reset(); }
    bool isStopped() { return m_timer->isPaused(); }

    const std::shared_ptr<QvTimer::ITimer>& timer() const { return m_timer; }

    static const Script::ClassSpec& scriptClass();

private:
    std::shared_ptr<QvTimer::ITimer> m_timer;
};

} // namespace Quorvantis
