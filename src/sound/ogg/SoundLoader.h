// Recognises Ogg Vorbis streams (mono or stereo) and makes decoding readers for them.
#pragma once

#include "sound/ISoundLoader.h"

namespace QvSound::Ogg {

class SoundLoader : public ISoundLoader {
public:
    std::shared_ptr<ISoundData> load(std::shared_ptr<IFileData> file) override;
};

} // namespace QvSound::Ogg
