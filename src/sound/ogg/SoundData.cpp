// Decodes Ogg Vorbis from a file held in memory.
#include "sound/ogg/SoundData.h"

#include <algorithm>
#include <climits>

namespace QvSound::Ogg {

namespace {

// What libvorbisfile reads through: the file and a byte position; deleted by close.
struct MemorySource {
    std::shared_ptr<IFileData> file;
    std::uint32_t position = 0;
};

std::size_t readSource(void* ptr, std::size_t size, std::size_t count, void* source)
{
    auto* s = static_cast<MemorySource*>(source);
    if (size == 0)
        return 0;
    const std::size_t items = std::min<std::size_t>(count, (s->file->getSize() - s->position) / size);
    const std::uint32_t got = s->file->read(ptr, s->position, static_cast<std::uint32_t>(items * size));
    s->position += got;
    return got / size;
}

// fseek semantics: a target outside the file fails and leaves the position as it was.
int seekSource(void* source, ogg_int64_t offset, int whence)
{
    auto* s = static_cast<MemorySource*>(source);
    const ogg_int64_t size = s->file->getSize();
    ogg_int64_t base;
    switch (whence) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = s->position; break;
    case SEEK_END: base = size; break;
    default: return -1;
    }
    if (offset < -base || offset > size - base)
        return -1;
    s->position = static_cast<std::uint32_t>(base + offset);
    return 0;
}

int closeSource(void* source)
{
    delete static_cast<MemorySource*>(source);
    return 0;
}

long tellSource(void* source) { return static_cast<long>(static_cast<MemorySource*>(source)->position); }

constexpr ov_callbacks CALLBACKS = {readSource, seekSource, closeSource, tellSource};
// Holes (a damaged page) are skipped; this many in a row end the read.
constexpr int MAX_HOLES = 16;

} // namespace

std::shared_ptr<SoundData> SoundData::open(std::shared_ptr<IFileData> file)
{
    if (!file)
        return {};
    std::shared_ptr<SoundData> data(new SoundData());
    auto* source = new MemorySource{file, 0};
    if (ov_open_callbacks(source, &data->decoder_, nullptr, 0, CALLBACKS) < 0) {
        delete source; // on failure libvorbisfile leaves the source to us
        return {};
    }
    data->opened_ = true;
    data->file_ = std::move(file);

    const vorbis_info* first = ov_info(&data->decoder_, 0);
    if (!first || first->channels < 1 || first->channels > 2 || first->rate < 1)
        return {};
    data->format_ = {static_cast<std::uint32_t>(first->channels), static_cast<std::uint32_t>(first->rate), 16};

    // A chained stream whose links change the channels or the rate plays its first link only.
    int playable = -1;
    for (long link = 1; link < ov_streams(&data->decoder_); ++link) {
        const vorbis_info* info = ov_info(&data->decoder_, static_cast<int>(link));
        if (!info || info->channels != first->channels || info->rate != first->rate) {
            playable = 0;
            break;
        }
    }
    const ogg_int64_t total = ov_pcm_total(&data->decoder_, playable);
    if (total < 0)
        return {};
    data->length_ = static_cast<std::uint32_t>(std::min<ogg_int64_t>(total, UINT32_MAX));
    // Scanning a chain leaves the decoder at its last link.
    if (ov_streams(&data->decoder_) > 1 && ov_pcm_seek(&data->decoder_, 0) != 0)
        return {};
    return data;
}

SoundData::~SoundData()
{
    if (opened_)
        ov_clear(&decoder_);
}

bool SoundData::seek(std::uint32_t frame)
{
    if (frame >= length_ || ov_pcm_seek(&decoder_, frame) != 0)
        return false;
    position_ = frame;
    return true;
}

std::uint32_t SoundData::read(void* dest, std::uint32_t byteCount)
{
    if (!dest)
        return 0;
    const auto wanted = static_cast<std::uint32_t>(std::min<std::uint64_t>(byteCount, std::uint64_t(framesLeft()) * format_.frameBytes()));
    auto* out = static_cast<char*>(dest);
    std::uint32_t got = 0;
    int holes = 0;
    while (got < wanted) {
        int section = 0;
        const long n = ov_read(&decoder_, out + got, static_cast<int>(std::min<std::uint32_t>(wanted - got, INT_MAX)),
                               0, 2, 1, &section);
        if (n == OV_HOLE && ++holes <= MAX_HOLES)
            continue;
        if (n < 1)
            break;
        holes = 0;
        got += static_cast<std::uint32_t>(n);
    }
    position_ += got / format_.frameBytes();
    return got;
}

std::uint32_t SoundData::readFloat(float* dest, std::uint32_t frames)
{
    if (!dest)
        return 0;
    const std::uint32_t wanted = std::min(frames, framesLeft());
    const std::uint32_t channels = format_.channels;
    std::uint32_t got = 0;
    int holes = 0;
    while (got < wanted) {
        float** pcm = nullptr;
        int section = 0;
        const long n = ov_read_float(&decoder_, &pcm, static_cast<int>(std::min<std::uint32_t>(wanted - got, INT_MAX)), &section);
        if (n == OV_HOLE && ++holes <= MAX_HOLES)
            continue;
        if (n < 1)
            break;
        holes = 0;
        // Interleaved and held to full scale as the 16-bit path clips (NaN becomes -1): one
        // channel at a time, so that the clamp compiles to min/max without branches.
        float* out = dest + static_cast<std::size_t>(got) * channels;
        for (std::uint32_t c = 0; c < channels; ++c) {
            const float* in = pcm[c];
            for (long i = 0; i < n; ++i)
                out[static_cast<std::size_t>(i) * channels + c] = std::min(1.0f, std::max(-1.0f, in[i]));
        }
        got += static_cast<std::uint32_t>(n);
    }
    position_ += got;
    return got;
}

std::shared_ptr<ISoundData> SoundData::clone() const { return open(file_); }

} // namespace QvSound::Ogg
