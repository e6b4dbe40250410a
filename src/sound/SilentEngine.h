// The engine used when no audio device opens: voices are mixed into nothing as the clock
// advances, so that positions move and sounds end on time, all on the script thread.
#pragma once

#include <functional>

#include "sound/MixerEngine.h"

namespace QvSound::Core {

class SilentEngine : public MixerEngine {
public:
    // microseconds: a monotonic clock (the steady clock when empty).
    explicit SilentEngine(std::uint32_t rate = 48000, std::function<std::uint64_t()> microseconds = {});
};

} // namespace QvSound::Core
