// The sound engine: turns a sound reader into a playing voice on the audio output.
#pragma once

#include <memory>

#include "sound/IBuffer.h"
#include "sound/ISoundData.h"

namespace QvSound {

class IEngine {
public:
    virtual ~IEngine() = default;
    // A voice over data, which nobody else may read while the voice lives (pass a clone).
    // Empty when the format cannot be played.
    virtual std::shared_ptr<IBuffer> createBuffer(std::shared_ptr<ISoundData> data) = 0;
};

// The engine on the default audio device; when no device opens, a silent engine whose voices
// advance with the clock, so that programs still run and their sounds end on time.
std::shared_ptr<IEngine> createEngine();

} // namespace QvSound
