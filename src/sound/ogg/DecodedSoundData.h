// A reader over an Ogg Vorbis stream decoded whole when it was loaded: the float samples are
// held once and shared by every clone, so any number of voices of a short effect cost no
// decoding at all. Reads deliver what the streaming reader would.
#pragma once

#include <vector>

#include "sound/ISoundData.h"

namespace QvSound::Ogg {

class DecodedSoundData : public ISoundData {
public:
    // `samples` holds whole interleaved frames of `format.channels` samples in [-1, 1].
    DecodedSoundData(SoundFormat format, std::shared_ptr<const std::vector<float>> samples,
                     std::shared_ptr<IFileData> file);

    SoundFormat getFormat() const override { return format_; }
    std::shared_ptr<IFileData> getFileData() const override { return file_; }
    std::uint32_t getLength() const override { return length_; }
    bool seek(std::uint32_t frame) override;
    std::uint32_t tell() const override { return position_; }
    std::uint32_t read(void* dest, std::uint32_t byteCount) override;
    std::shared_ptr<ISoundData> clone() const override;
    bool readsFloat() const override { return true; }
    std::uint32_t readFloat(float* dest, std::uint32_t frames) override;

private:
    SoundFormat format_;
    std::shared_ptr<const std::vector<float>> samples_;
    std::shared_ptr<IFileData> file_;
    std::uint32_t length_;
    std::uint32_t position_ = 0;
};

} // namespace QvSound::Ogg
