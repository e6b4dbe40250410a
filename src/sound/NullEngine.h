// An engine with no device for tests: nothing plays until the test mixes, and what it mixes
// comes back to the test.
#pragma once

#include "sound/MixerEngine.h"

namespace QvSound::Core {

class NullEngine : public MixerEngine {
public:
    explicit NullEngine(std::uint32_t rate = 48000) : MixerEngine(rate) {}

    // Runs the pull loop of every playing voice for frames output frames (stereo floats).
    void render(float* out, std::uint32_t frames) { getMixer()->mix(out, frames); }
};

} // namespace QvSound::Core
