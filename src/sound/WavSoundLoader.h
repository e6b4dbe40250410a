// Recognises RIFF/WAVE files with integer PCM (8, 16, 24, 32 bits) or IEEE float samples in
// one or two channels. Float samples are delivered as 32-bit integers; compressed codecs,
// big-endian RIFX and RF64 are refused.
#pragma once

#include "sound/ISoundLoader.h"

namespace QvSound {

class WavSoundLoader : public ISoundLoader {
public:
    std::shared_ptr<ISoundData> load(std::shared_ptr<IFileData> file) override;
};

} // namespace QvSound
