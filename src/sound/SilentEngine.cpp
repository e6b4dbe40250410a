// The engine used when no audio device opens.
#include "sound/SilentEngine.h"

#include <chrono>

namespace QvSound::Core {

SilentEngine::SilentEngine(std::uint32_t rate, std::function<std::uint64_t()> microseconds) : MixerEngine(rate)
{
    // An empty clock is replaced with one that reads the steady clock in whole microseconds, so
    // the mixer always gets a monotonic source to advance its voices by.
    if (!microseconds) {
        microseconds = [] {
            const auto now = std::chrono::steady_clock::now().time_since_epoch();
            return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
        };
    }
    getMixer()->setClock(std::move(microseconds));
}

} // namespace QvSound::Core
