// Every sound file of the real-world fixtures goes through the runtime's loader (WAV first,
// then Ogg Vorbis) and, when it loads, is decoded to its end and played on the null engine.
// Each loads with the listed format or is refused cleanly. Where either outcome is allowed,
// the table holds the rule we chose (README, "Sounds").
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

#include "sound/FileData.h"
#include "sound/MixedSoundLoader.h"
#include "sound/NullEngine.h"
#include "sound/WavSoundLoader.h"
#include "sound/ogg/SoundLoader.h"
#include "support/RealWorldFixtures.h"

namespace {

// One row of the expectation table: whether the mixed loader must accept the fixture and, when it
// does, the channel count and sample rate it must report. The zero defaults of a refused row are
// never compared, because the loop moves on as soon as load gives null.
struct Expected {
    bool loads;
    std::uint32_t channels = 0;
    std::uint32_t rate = 0;
    std::uint32_t frames = 0; // 0: not checked
};

// A row for a file that must be refused. Only loads is read for it, so the other fields can stay
// zero.
constexpr Expected REFUSED{false};

// Builds an accepting row. Leaving frames at its default of 0 skips the length check: loads(2,
// 44100) checks only the format, while loads(1, 8000, 9505) also needs getLength() to return 9505.
Expected loads(std::uint32_t channels, std::uint32_t rate, std::uint32_t frames = 0)
{
    return {true, channels, rate, frames};
}

// The keys are fixture paths relative to the sounds directory, written with '/' as the loop builds
// them with generic_string. They therefore match whatever the native separator is.
const std::map<std::string, Expected>& expectations()
{
    // Built on the first call as a function-local static and shared by every later lookup. Each
    // file found on disk must have a row here, and each row must match a file on disk, or the test
    // fails.
    static const std::map<std::string, Expected> table = {
        {"ogg/chained_mono8k_then_stereo22k.ogg", loads(1, 8000, 9505)}, // the first link only
        {"ogg/freedesktop_alarm-clock-elapsed.ogg", loads(2, 48000)},
        {"ogg/freedesktop_audio-channel-front-left.ogg", loads(1, 48000)},
        {"ogg/freedesktop_bell.ogg", loads(2, 44100)},
        {"ogg/freedesktop_camera-shutter.ogg", loads(2, 96000)},
        {"ogg/freedesktop_phone-outgoing-calling.ogg", loads(1, 8000, 9505)},
        {"ogg/freedesktop_service-login.ogg", loads(2, 22050)},
        {"ogg/freedesktop_suspend-error.ogg", loads(1, 44100)},
        {"ogg/vastspace_A10-gunshot.ogg", loads(1, 48000)},
        {"wav/cpython/pluck-pcm8.wav", loads(2, 11025, 3307)},
        {"wav/cpython/pluck-pcm16.wav", loads(2, 11025, 3307)},
        {"wav/cpython/pluck-pcm24.wav", loads(2, 11025, 3307)},
        {"wav/cpython/pluck-pcm32.wav", loads(2, 11025, 3307)},
        {"wav/hound/nonstandard-01.wav", loads(2, 48000, 1)},
        {"wav/hound/nonstandard-02.wav", REFUSED}, // extensible without valid bits
        {"wav/hound/pcmwaveformat-16bit-44100Hz-mono-extra.wav", loads(1, 44100)},
        {"wav/hound/pcmwaveformat-16bit-44100Hz-mono.wav", loads(1, 44100)},
        {"wav/hound/pcmwaveformat-24bit-4byte-48kHz-stereo.wav", loads(2, 48000)}, // the width is the block align's
        {"wav/hound/pcmwaveformat-8bit-44100Hz-mono.wav", loads(1, 44100, 4)},
        {"wav/hound/pop.wav", loads(1, 44100, 100)},
        {"wav/hound/waveformatex-16bit-44100Hz-mono-extra.wav", loads(1, 44100)},
        {"wav/hound/waveformatex-16bit-44100Hz-mono.wav", loads(1, 44100)},
        {"wav/hound/waveformatex-16bit-44100Hz-stereo.wav", loads(2, 44100)},
        {"wav/hound/waveformatex-8bit-11025Hz-mono.wav", loads(1, 11025)},
        {"wav/hound/waveformatex-ieeefloat-44100Hz-mono.wav", loads(1, 44100)},
        {"wav/hound/waveformatextensible-24bit-192kHz-mono.wav", loads(1, 192000)},
        {"wav/hound/waveformatextensible-24bit-4byte-48kHz-stereo.wav", REFUSED},
        {"wav/hound/waveformatextensible-32bit-48kHz-stereo.wav", loads(2, 48000)},
        {"wav/hound/waveformatextensible-ieeefloat-44100Hz-mono.wav", loads(1, 44100)},
        {"wav/hound_fuzz/crash-24728523ef4be15c838293b676f6853e73723bf4.wav", REFUSED},
        {"wav/hound_fuzz/crash-b8447179832529c48f9c6bf17feab6337bbc78ea.wav", REFUSED},
        {"wav/hound_fuzz/crash-cbd757427cea12bd8a21f86cd8cf74d98ce56bee.wav", REFUSED},
        {"wav/hound_fuzz/crash-e5471f5b58397287b509db7d026e95f1724454f5.wav", REFUSED},
        {"wav/hound_fuzz/crash-e879de4eb4d206c59e21f0e01def16457af80fdc.wav", REFUSED},
        {"wav/hound_fuzz/oom-48ae4cd061ff8578ad3f23dc87624bd365cf5216.wav", REFUSED},
        {"wav/misc/alsa_Front_Center.wav", loads(1, 48000)},
        {"wav/misc/vastspace_tank-gun.wav", loads(1, 48000, 134971)},
        {"wav/scipy/test-44100Hz-2ch-32bit-float-be.wav", REFUSED}, // RIFX
        {"wav/scipy/test-44100Hz-2ch-32bit-float-le.wav", loads(2, 44100)},
        {"wav/scipy/test-44100Hz-be-1ch-4bytes.wav", REFUSED},
        {"wav/scipy/test-44100Hz-le-1ch-4bytes-early-eof-no-data.wav", REFUSED},
        {"wav/scipy/test-44100Hz-le-1ch-4bytes-early-eof.wav", loads(1, 44100, 236)}, // what the file holds
        {"wav/scipy/test-44100Hz-le-1ch-4bytes-incomplete-chunk.wav", REFUSED},
        {"wav/scipy/test-44100Hz-le-1ch-4bytes.wav", loads(1, 44100)},
        {"wav/scipy/test-48000Hz-2ch-64bit-float-le-wavex.wav", loads(2, 48000)},
        {"wav/scipy/test-8000Hz-be-3ch-5S-24bit.wav", REFUSED},
        {"wav/scipy/test-8000Hz-le-1ch-10S-20bit-extra.wav", loads(1, 1234, 10)}, // 20 bits claimed, 24-bit blocks
        {"wav/scipy/test-8000Hz-le-1ch-1byte-ulaw.wav", REFUSED},
        {"wav/scipy/test-8000Hz-le-2ch-1byteu.wav", loads(2, 8000, 800)},
        {"wav/scipy/test-8000Hz-le-3ch-5S-24bit-inconsistent.wav", REFUSED},
        {"wav/scipy/test-8000Hz-le-3ch-5S-24bit.wav", REFUSED}, // three channels
        {"wav/scipy/test-8000Hz-le-3ch-5S-36bit.wav", REFUSED},
        {"wav/scipy/test-8000Hz-le-3ch-5S-45bit.wav", REFUSED},
        {"wav/scipy/test-8000Hz-le-3ch-5S-53bit.wav", REFUSED},
        {"wav/scipy/test-8000Hz-le-3ch-5S-64bit.wav", REFUSED},
        {"wav/scipy/test-8000Hz-le-4ch-9S-12bit.wav", REFUSED},
        {"wav/scipy/test-8000Hz-le-5ch-9S-5bit.wav", REFUSED},
        {"wav/wavefile/24bit-16kHz-bext-mono.wav", loads(1, 16000)},
        {"wav/wavefile/27bit-8kHz-noBext-mono.wav", REFUSED},
        {"wav/wavefile/32bitIEEE-16kHz-bext-mono.wav", loads(1, 16000)},
        {"wav/wavefile/4bit-imaadpcm-8kHz-noBext-mono.wav", REFUSED},
        {"wav/wavefile/8bit-16kHz-bext-mono.wav", loads(1, 16000, 219429)},
        {"wav/wavefile/8bit-alaw-8kHz-noBext-mono-encoded.wav", REFUSED},
        {"wav/wavefile/Audacity-16bit.wav", loads(2, 8000)},
        {"wav/wavefile/M1F1-int12WE-AFsp.wav", loads(2, 8000)},
        {"wav/wavefile/RF64-16bit-8kHz-stereo-reaper.wav", REFUSED},
        {"wav/wavefile/RIFX-16bit-mono.wav", REFUSED},
    };
    return table;
}

// Reads the whole file as raw bytes. If the file cannot be opened, the stream gives no characters,
// so the result is an empty vector that is handed on like any other content.
std::vector<std::uint8_t> readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // Binary mode keeps bytes such as CR LF untranslated, so the loaders see the file exactly as
    // stored.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST(RealWorldSounds, EachLoadsAsListedOrIsRefusedCleanly)
{
    // Without the fixture set the test is skipped rather than failed, so builds that lack it still
    // pass.
    const auto root = QvTest::realWorldFixtures();
    if (root.empty() || !std::filesystem::is_directory(root / "sounds"))
        GTEST_SKIP() << "real-world fixtures absent";

    // Both loaders sit behind one MixedSoundLoader, so every fixture goes through the same entry
    // point whatever its extension.
    QvSound::MixedSoundLoader loader;
    loader.add(std::make_shared<QvSound::WavSoundLoader>());
    loader.add(std::make_shared<QvSound::Ogg::SoundLoader>());
    // A 48000 Hz null engine plays each loaded sound, so no audio device is needed.
    QvSound::Core::NullEngine engine(48000);

    // Counts the listed files actually met on disk. The last check compares it with the table size
    // to catch a row whose file is absent.
    std::size_t seen = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "sounds")) {
        const std::string ext = entry.path().extension().string();
        // Only regular files ending in .wav or .ogg count. Directories and any other file in the
        // tree are skipped.
        if (!entry.is_regular_file() || (ext != ".wav" && ext != ".ogg"))
            continue;
        // Built the same way as the table's keys: relative to the sounds directory, with '/' as
        // the separator.
        const std::string name = entry.path().lexically_relative(root / "sounds").generic_string();
        // Adds the fixture's name to every failure reported in this iteration, so a failing file
        // can be identified.
        SCOPED_TRACE(name);
        const auto found = expectations().find(name);
        // An unlisted file cannot be judged, so the whole test stops at the first one.
        ASSERT_NE(found, expectations().end()) << "a fixture without an expectation";
        const Expected& expected = found->second;
        ++seen;

        // No name is passed in: only the file's bytes reach the loaders.
        auto data = loader.load(std::make_shared<QvSound::FileData>(u"", readFile(entry.path())));
        // A file that loads when its row says REFUSED, or the other way round, ends the test here.
        ASSERT_EQ(static_cast<bool>(data), expected.loads);
        if (!data)
            continue;
        const QvSound::SoundFormat format = data->getFormat();
        EXPECT_EQ(format.channels, expected.channels);
        EXPECT_EQ(format.sampleRate, expected.rate);
        if (expected.frames != 0) {
            EXPECT_EQ(data->getLength(), expected.frames);
        }

        // Decoding runs to the end and delivers exactly the frames it claims.
        std::vector<std::uint8_t> block(4096 * format.frameBytes());
        // read returns how many bytes it wrote into block, and the loop stops at the first 0. A
        // decoder that stopped early would therefore show as too few bytes against the claimed
        // length.
        std::uint64_t bytes = 0;
        for (std::uint32_t n; (n = data->read(block.data(), static_cast<std::uint32_t>(block.size()))) > 0;)
            bytes += n;
        // The product is taken in 64 bits so that the frame count times the frame size cannot
        // wrap.
        EXPECT_EQ(bytes, static_cast<std::uint64_t>(data->getLength()) * format.frameBytes());

        // And it plays: a few passes from the middle, then to the end from near it.
        auto buffer = engine.createBuffer(data->clone());
        ASSERT_TRUE(buffer);
        // Room for 1024 frames of two floats each, matching the frame count passed to every render
        // call.
        std::vector<float> out(2 * 1024);
        // A sound with no frames has no middle or end to start from, so playback is only tried
        // when it has frames.
        if (data->getLength() > 0) {
            ASSERT_TRUE(buffer->play(data->getLength() / 2));
            for (int pass = 0; pass < 4; ++pass)
                engine.render(out.data(), 1024);
            // Starts 2000 frames before the end, or at 0 when the sound is shorter. For example,
            // 134971 frames starts at 132971, and 100 frames starts at 0. The loop below stops as
            // soon as the voice ends, and at most 16 passes are rendered.
            ASSERT_TRUE(buffer->play(data->getLength() - std::min<std::uint32_t>(data->getLength(), 2000)));
            for (int pass = 0; pass < 16 && buffer->isPlaying(); ++pass)
                engine.render(out.data(), 1024);
            // After these passes the voice must have ended by itself.
            EXPECT_FALSE(buffer->isPlaying());
        }
    }
    // Every file seen was already required to be listed, and a map holds no duplicate keys. Equal
    // counts therefore mean that each listed fixture was found.
    EXPECT_EQ(seen, expectations().size()) << "a listed fixture is missing";
}
