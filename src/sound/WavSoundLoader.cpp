// Recognises RIFF/WAVE files by walking their chunks. The walk never trusts a size to
// allocate or to read: every claimed size is checked against the bytes the file has.
#include "sound/WavSoundLoader.h"

#include <algorithm>
#include <cstring>

#include "sound/WavSoundData.h"

namespace QvSound {

namespace {

constexpr std::uint16_t EXTENSIBLE = 0xFFFE;
constexpr std::uint32_t FMT_BYTES = 40; // the longest fmt body we read (the extensible one)
// The sub-format GUID of an extensible file is the format code followed by this tail.
constexpr std::uint8_t SUBFORMAT_TAIL[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                             0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

std::uint16_t u16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t u32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

struct Chunks {
    std::uint8_t fmt[FMT_BYTES] = {};
    std::uint32_t fmtBytes = 0; // 0: no fmt chunk yet
    bool hasData = false;
    std::uint32_t dataOffset = 0;
    std::uint32_t dataSize = 0; // as far as the file really holds it
};

// Finds the fmt and data chunks anywhere after the RIFF header. Chunks are padded to even
// sizes. False when the fmt chunk is missing or too short, or a header is cut off.
bool findChunks(const IFileData& file, Chunks& chunks)
{
    const std::uint64_t size = file.getSize();
    std::uint64_t p = 12;
    while (p < size) {
        std::uint8_t header[8];
        if (file.read(header, static_cast<std::uint32_t>(p), 8) < 8)
            return false;
        p += 8;
        const std::uint32_t length = u32(header + 4);
        const std::uint64_t available = size - p;
        if (std::memcmp(header, "fmt ", 4) == 0 && chunks.fmtBytes == 0) {
            const std::uint32_t wanted = std::min<std::uint32_t>(length, FMT_BYTES);
            if (wanted < 16 || available < wanted)
                return false;
            chunks.fmtBytes = file.read(chunks.fmt, static_cast<std::uint32_t>(p), wanted);
        } else if (std::memcmp(header, "data", 4) == 0 && !chunks.hasData) {
            chunks.hasData = true;
            chunks.dataOffset = static_cast<std::uint32_t>(p);
            chunks.dataSize = static_cast<std::uint32_t>(std::min<std::uint64_t>(length, available));
        }
        if (chunks.fmtBytes != 0 && chunks.hasData)
            return true;
        p += static_cast<std::uint64_t>(length) + (length & 1);
    }
    // No data chunk: a sound of length 0, unless a chunk claimed more than the file holds (it
    // may have swallowed the data).
    return chunks.fmtBytes != 0 && p <= size + 1;
}

// Fills the format fields of info from the fmt chunk; false for what we cannot play right.
bool readFormat(const Chunks& chunks, WavSoundInfo& info)
{
    const std::uint8_t* f = chunks.fmt;
    std::uint16_t tag = u16(f);
    const std::uint16_t channels = u16(f + 2);
    const std::uint32_t rate = u32(f + 4);
    const std::uint16_t blockAlign = u16(f + 12);
    std::uint16_t declaredBits = 0;

    if (tag == EXTENSIBLE) {
        if (chunks.fmtBytes < FMT_BYTES || u16(f + 16) < 22 ||
            std::memcmp(f + 26, SUBFORMAT_TAIL, sizeof SUBFORMAT_TAIL) != 0)
            return false;
        declaredBits = u16(f + 18); // valid bits per sample
        tag = u16(f + 24);
        if (declaredBits == 0)
            return false;
    }
    if (tag != WavSoundInfo::PCM && tag != WavSoundInfo::IEEE_FLOAT)
        return false;
    // One or two channels only: the mixer has no rule for placing more on two speakers.
    if (channels == 0 || channels > 2 || rate == 0 || blockAlign == 0 || blockAlign % channels != 0)
        return false;

    // The sample width comes from the block align: writers get the bits field wrong more
    // often than the block align, which every reader must honour to step through frames.
    const std::uint32_t containerBits = blockAlign / channels * 8u;
    if (tag == WavSoundInfo::PCM) {
        if (containerBits > 32)
            return false;
        // Only the extensible form declares valid bits apart from the width. Narrower samples
        // are left-justified in 16-bit containers by every writer we know; in wider containers
        // writers disagree, so such files are refused rather than played at the wrong level.
        const bool narrowIn16 = containerBits == 16 && declaredBits > 8 && declaredBits < 16;
        if (u16(f) == EXTENSIBLE && declaredBits != containerBits && !narrowIn16)
            return false;
    } else if (containerBits != 32 && containerBits != 64) {
        return false;
    }

    info.formatTag = tag;
    info.channels = channels;
    info.samplesPerSec = rate;
    info.avgBytesPerSec = u32(f + 8);
    info.blockAlign = blockAlign;
    info.bitsPerSample = static_cast<std::uint16_t>(containerBits);
    info.extraSize = 0;
    return true;
}

} // namespace

std::shared_ptr<ISoundData> WavSoundLoader::load(std::shared_ptr<IFileData> file)
{
    if (!file || file->getSize() < 12)
        return {};
    std::uint8_t riff[12];
    if (file->read(riff, 0, 12) < 12 || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0)
        return {};

    Chunks chunks;
    auto info = std::make_shared<WavSoundInfo>();
    if (!findChunks(*file, chunks) || !readFormat(chunks, *info))
        return {};
    // Without a data chunk a whole file is a sound of length 0; one whose RIFF size reaches
    // past its end was cut short, its data with it.
    if (!chunks.hasData && std::uint64_t(u32(riff + 4)) + 8 > file->getSize())
        return {};
    info->dataOffset = chunks.dataOffset;
    // A data chunk that claims more than the file has plays what is there; a cut last frame
    // is dropped.
    info->dataSize = chunks.dataSize - chunks.dataSize % info->blockAlign;
    return std::make_shared<WavSoundData>(std::move(info), std::move(file));
}

} // namespace QvSound
