// The engine on one SDL audio device.
#include "sound/sdl/SdlEngine.h"

#include "sound/sdl/DeviceCloser.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

namespace QvSound::Sdl {

// What the device callback sees. Set up before the device is unpaused and left alone after.
struct SdlEngine::Output {
    // Set by open after the engine exists and before the device is unpaused, so the callback never
    // sees it null.
    Core::Mixer* mixer = nullptr;
    bool floatOutput = true;
    // Sized for one mixer slice of stereo frames, and only when the device takes 16-bit samples.
    std::vector<float> scratch; // 16-bit devices: the mix before conversion
};

namespace {

// Used when SDL cannot report the default device's rate.
constexpr int FALLBACK_RATE = 48000;

void SDLCALL feed(void* userdata, Uint8* stream, int length)
{
    auto* output = static_cast<SdlEngine::Output*>(userdata);
    if (output->floatOutput) {
        // length is in bytes, and a stereo float frame takes 8 of them: 4096 bytes are 512 frames.
        output->mixer->mix(reinterpret_cast<float*>(stream), static_cast<std::uint32_t>(static_cast<std::uint32_t>(length) / (2 * sizeof(float))));
        return;
    }
    auto* samples = reinterpret_cast<Sint16*>(stream);
    const auto frames = static_cast<std::uint32_t>(static_cast<std::uint32_t>(length) / (2 * sizeof(Sint16)));
    // Mixes at most SLICE_FRAMES at a time, so the scratch buffer, sized for one slice, is never
    // overrun.
    for (std::uint32_t done = 0; done < frames;) {
        const std::uint32_t n = std::min(frames - done, Core::Mixer::SLICE_FRAMES);
        output->mixer->mix(output->scratch.data(), n);
        // Scaled by 32768 and clamped: 1.0 gives 32767, and -1.0 gives -32768.
        for (std::uint32_t i = 0; i < 2 * n; ++i)
            samples[2 * done + i] = static_cast<Sint16>(std::clamp(output->scratch[i] * 32768.0f, -32768.0f, 32767.0f));
        done += n;
    }
}

// A power-of-two period of about 10 ms.
Uint16 periodFrames(int rate)
{
    // At 48000 Hz: 256 * 100 is below 48000, so the period doubles to 512; 51200 is not below, so
    // it stays 512 frames, about 10.7 ms.
    Uint16 frames = 256;
    while (frames < 4096 && frames * 100 < rate)
        frames *= 2;
    return frames;
}

} // namespace

std::shared_ptr<SdlEngine> SdlEngine::open()
{
    // A device still closing holds the audio subsystem as it was.
    waitForClosedDevices();
    // Each open that succeeds holds one count of the audio subsystem; the failure paths below give
    // it back.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return {};
    int rate = 0;
#if SDL_VERSION_ATLEAST(2, 24, 0)
    char* name = nullptr;
    SDL_AudioSpec preferred{};
    if (SDL_GetDefaultAudioInfo(&name, &preferred, 0) == 0) {
        rate = preferred.freq;
        SDL_free(name);
    }
#endif
    if (rate <= 0)
        rate = FALLBACK_RATE;

    auto output = std::make_unique<Output>();
    SDL_AudioSpec wanted{};
    wanted.freq = rate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = periodFrames(rate);
    wanted.callback = feed;
    wanted.userdata = output.get();
    SDL_AudioSpec obtained{};
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained,
                                                   SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_FORMAT_CHANGE);
    // The first open lets SDL pick a format; if that is neither float nor 16-bit, the reopen
    // forbids a format change, so SDL converts from float itself.
    if (device != 0 && obtained.format != AUDIO_F32SYS && obtained.format != AUDIO_S16SYS) {
        // Neither float nor 16-bit: let SDL convert from float.
        SDL_CloseAudioDevice(device);
        device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    }
    if (device == 0 || obtained.freq <= 0) {
        if (device != 0)
            SDL_CloseAudioDevice(device);
        // Gives back the subsystem count taken above.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return {};
    }
    output->floatOutput = obtained.format == AUDIO_F32SYS;
    if (!output->floatOutput)
        output->scratch.resize(Core::Mixer::SLICE_FRAMES * 2);

    std::shared_ptr<SdlEngine> engine(new SdlEngine(static_cast<std::uint32_t>(obtained.freq), device, std::move(output)));
    // The device is still paused here, so the callback cannot run until this pointer is set.
    engine->output_->mixer = engine->getMixer().get();
    SDL_PauseAudioDevice(device, 0);
    return engine;
}

SdlEngine::SdlEngine(std::uint32_t rate, std::uint32_t device, std::unique_ptr<Output> output)
    : MixerEngine(rate), device_(device), output_(std::move(output))
{
}

SdlEngine::~SdlEngine()
{
    // Pausing happens inside this call, before the voices are released, so the callback never
    // mixes voices that are being torn down.
    closeDeviceLater(device_);
    releaseAll();
}

bool SdlEngine::isFloatOutput() const { return output_->floatOutput; }

} // namespace QvSound::Sdl
