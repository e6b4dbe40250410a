// Recognises Ogg Vorbis streams.
#include "sound/ogg/SoundLoader.h"

#include "sound/ogg/SoundData.h"

namespace QvSound::Ogg {

std::shared_ptr<ISoundData> SoundLoader::load(std::shared_ptr<IFileData> file)
{
    return SoundData::open(std::move(file));
}

} // namespace QvSound::Ogg
