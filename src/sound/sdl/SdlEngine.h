// The engine on one SDL audio device: float (or 16-bit) stereo at the device's own rate,
// fed by our mixer from SDL's audio thread. The only code that includes SDL audio.
#pragma once

#include <memory>

#include "sound/MixerEngine.h"

namespace QvSound::Sdl {

class SdlEngine : public Core::MixerEngine {
public:
    // Empty when SDL's audio cannot start or no device opens.
    static std::shared_ptr<SdlEngine> open();
    // Pauses the device first, so the mixer is never called again, then releases the voices;
    // the device closes on its own thread (DeviceCloser.h).
    ~SdlEngine() override;

    std::uint32_t getDeviceRate() const { return getMixer()->getRate(); }
    bool isFloatOutput() const;

    struct Output;

private:
    SdlEngine(std::uint32_t rate, std::uint32_t device, std::unique_ptr<Output> output);

    std::uint32_t device_;
    std::unique_ptr<Output> output_;
};

} // namespace QvSound::Sdl
