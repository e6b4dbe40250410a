// A reader that decodes Ogg Vorbis from a file held in memory, through libvorbisfile with
// callbacks over the file's bytes. Samples come out as 16-bit signed integers, or as the
// decoder's own floats.
#pragma once

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>

#include "sound/ISoundData.h"

namespace QvSound::Ogg {

class SoundData : public ISoundData {
public:
    // Empty when libvorbisfile refuses the data, or the stream has no usable first link.
    static std::shared_ptr<SoundData> open(std::shared_ptr<IFileData> file);
    ~SoundData() override;
    SoundData(const SoundData&) = delete;
    SoundData& operator=(const SoundData&) = delete;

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
    SoundData() = default;
    // Frames left before the length: a chain's later links with another format stay unread.
    std::uint32_t framesLeft() const { return length_ - std::min(position_, length_); }

    OggVorbis_File decoder_{};
    bool opened_ = false;
    std::shared_ptr<IFileData> file_;
    SoundFormat format_;
    std::uint32_t length_ = 0;
    // Counted here: libvorbisfile's own answer is wrong in chains until decoding starts.
    std::uint32_t position_ = 0;
};

} // namespace QvSound::Ogg
