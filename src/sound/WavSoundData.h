// A reader over the sample data of a WAV file. Integer PCM is copied as stored; IEEE float
// samples are converted to 32-bit signed integers on the way out.
#pragma once

#include "sound/ISoundData.h"
#include "sound/WavSoundInfo.h"

namespace QvSound {

class WavSoundData : public ISoundData {
public:
    WavSoundData(std::shared_ptr<const WavSoundInfo> info, std::shared_ptr<IFileData> file);

    SoundFormat getFormat() const override;
    std::shared_ptr<IFileData> getFileData() const override { return file_; }
    std::uint32_t getLength() const override;
    bool seek(std::uint32_t frame) override;
    std::uint32_t tell() const override;
    std::uint32_t read(void* dest, std::uint32_t byteCount) override;
    std::shared_ptr<ISoundData> clone() const override;

private:
    std::uint32_t readFloat(std::uint8_t* dest, std::uint32_t byteCount);

    std::shared_ptr<const WavSoundInfo> info_;
    std::shared_ptr<IFileData> file_;
    std::uint32_t position_ = 0; // byte offset into the sample data
};

} // namespace QvSound
