// Recognises Ogg Vorbis streams and decodes the short ones at once.
#include "sound/ogg/SoundLoader.h"

#include "sound/ogg/DecodedSoundData.h"
#include "sound/ogg/SoundData.h"

namespace QvSound::Ogg {

std::shared_ptr<ISoundData> SoundLoader::load(std::shared_ptr<IFileData> file)
{
    auto stream = SoundData::open(std::move(file));
    if (!stream)
        return {};
    const SoundFormat format = stream->getFormat();
    const std::uint64_t bytes = std::uint64_t(stream->getLength()) * format.channels * sizeof(float);
    if (bytes == 0 || bytes > decodeBytes_)
        return stream;
    auto samples = std::make_shared<std::vector<float>>(bytes / sizeof(float));
    // The same decoder reads the same floats a streaming voice would; a damaged stream keeps
    // what could be decoded.
    const std::uint32_t frames = stream->readFloat(samples->data(), stream->getLength());
    if (frames == 0)
        return stream;
    samples->resize(std::size_t(frames) * format.channels);
    samples->shrink_to_fit();
    return std::make_shared<DecodedSoundData>(format, std::move(samples), stream->getFileData());
}

} // namespace QvSound::Ogg
