// Feeds arbitrary bytes to the runtime's sound loader (WAV first, then Ogg Vorbis). What
// loads is decoded to its end, seeked, cloned and played a few passes through the mixer.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sound/FileData.h"
#include "sound/MixedSoundLoader.h"
#include "sound/NullEngine.h"
#include "sound/WavSoundLoader.h"
#include "sound/ogg/SoundLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    static QvSound::MixedSoundLoader* loader = [] {
        auto* mixed = new QvSound::MixedSoundLoader();
        mixed->add(std::make_shared<QvSound::WavSoundLoader>());
        mixed->add(std::make_shared<QvSound::Ogg::SoundLoader>());
        return mixed;
    }();
    auto file = std::make_shared<QvSound::FileData>(u"", std::vector<std::uint8_t>(bytes, bytes + size));
    auto data = loader->load(file);
    if (!data)
        return 0;

    // Reads are bounded by the claimed length; stop early on absurd ones to keep runs short.
    std::vector<std::uint8_t> block(4096);
    std::uint64_t total = 0;
    for (std::uint32_t n; total < (8u << 20) && (n = data->read(block.data(), static_cast<std::uint32_t>(block.size()))) > 0;)
        total += n;
    const std::uint32_t length = data->getLength();
    if (length > 0) {
        data->seek(length / 2);
        data->read(block.data(), 100);
        data->seek(length - 1);
        data->read(block.data(), static_cast<std::uint32_t>(block.size()));
    }

    QvSound::Core::NullEngine engine(48000);
    auto buffer = engine.createBuffer(data->clone());
    if (buffer && length > 0) {
        std::vector<float> out(2 * 512);
        buffer->setSpeed(bytes[size - 1] & 1 ? 1.5f : 0.75f);
        buffer->loop(length / 3, 2, length / 2);
        for (int pass = 0; pass < 8 && buffer->isPlaying(); ++pass)
            engine.render(out.data(), 512);
    }
    return 0;
}
