// Recognises Ogg Vorbis streams (mono or stereo) and makes readers for them: short ones are
// decoded once here and shared by every voice, longer ones are decoded as they play.
#pragma once

#include <cstdint>

#include "sound/ISoundLoader.h"

namespace QvSound::Ogg {

class SoundLoader : public ISoundLoader {
public:
    // A few seconds of stereo: effects that are played many times at once fit, music does not.
    static constexpr std::uint32_t DEFAULT_DECODE_BYTES = 2u << 20;

    // Streams whose decoded samples (as floats) take at most `decodeBytes` are decoded at load;
    // 0 streams everything.
    explicit SoundLoader(std::uint32_t decodeBytes = DEFAULT_DECODE_BYTES) : decodeBytes_(decodeBytes) {}

    std::shared_ptr<ISoundData> load(std::shared_ptr<IFileData> file) override;

private:
    std::uint32_t decodeBytes_;
};

} // namespace QvSound::Ogg
