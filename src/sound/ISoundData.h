// A reader of PCM samples over one sound file: format, length and position in sample frames,
// reads of interleaved bytes, and clones that read the same file independently.
#pragma once

#include <cstdint>
#include <memory>

#include "sound/IFileData.h"
#include "sound/SoundFormat.h"

namespace QvSound {

class ISoundData {
public:
    virtual ~ISoundData() = default;
    virtual SoundFormat getFormat() const = 0;
    virtual std::shared_ptr<IFileData> getFileData() const = 0;
    // Length in sample frames.
    virtual std::uint32_t getLength() const = 0;
    // False (position unchanged) when frame >= getLength().
    virtual bool seek(std::uint32_t frame) = 0;
    // The frame the next read delivers.
    virtual std::uint32_t tell() const = 0;
    // Writes up to byteCount bytes; fewer means the end of the data. 0 for a null dest.
    virtual std::uint32_t read(void* dest, std::uint32_t byteCount) = 0;
    // A new reader over the same file at frame 0, with its own position and decoder.
    virtual std::shared_ptr<ISoundData> clone() const = 0;
    // Readers whose decoder works in float hand its samples over without a round trip through
    // integers: up to `frames` interleaved frames in [-1, 1]; fewer means the end.
    virtual bool readsFloat() const { return false; }
    virtual std::uint32_t readFloat(float* dest, std::uint32_t frames) { return 0; }
};

} // namespace QvSound
