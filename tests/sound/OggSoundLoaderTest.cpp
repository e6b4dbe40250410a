// Ogg Vorbis through libvorbisfile over memory: decoding against the encoded samples,
// seeking, clones, chained, truncated and damaged streams, each read both as it streams and
// decoded whole at load (short sounds). The streams are made with oggenc.
#include <gtest/gtest.h>

#include <map>

#include "sound/MixedSoundLoader.h"
#include "sound/WavSoundLoader.h"
#include "sound/ogg/DecodedSoundData.h"
#include "sound/ogg/SoundData.h"
#include "sound/ogg/SoundLoader.h"
#include "SoundTestSupport.h"

using namespace QvTest;
using QvSound::SoundFormat;

namespace {

constexpr std::uint32_t RATE = 22050;
constexpr std::uint32_t FRAMES = 22050;

struct Encoded {
    Bytes pcm; // what was encoded
    Bytes ogg;
};

// A 441 Hz sine at half scale, one second, encoded once per format and shared by the tests.
const Encoded& encoded(std::uint32_t channels, std::uint32_t rate = RATE)
{
    static std::map<std::pair<std::uint32_t, std::uint32_t>, Encoded> cache;
    auto& e = cache[{channels, rate}];
    if (e.ogg.empty()) {
        WavFormat f;
        f.channels = static_cast<std::uint16_t>(channels);
        f.rate = rate;
        e.pcm = sinePcm16(rate, channels, rate, 441.0, 0.5);
        e.ogg = encodeOgg(makeWav(f, e.pcm), static_cast<int>(channels * rate)); // a serial of its own
    }
    return e;
}

#define REQUIRE_ENCODER(e) \
    if ((e).ogg.empty()) GTEST_SKIP() << "oggenc (vorbis-tools) is not installed"

// The loader's two ways of reading: decoding as the sound plays, and decoding at load.
enum Way { STREAMED, DECODED };
constexpr Way WAYS[] = {STREAMED, DECODED};
const char* nameOf(Way way) { return way == STREAMED ? "streamed" : "decoded at load"; }

std::shared_ptr<QvSound::ISoundData> load(Bytes bytes, Way way = DECODED)
{
    return QvSound::Ogg::SoundLoader(way == STREAMED ? 0 : QvSound::Ogg::SoundLoader::DEFAULT_DECODE_BYTES)
        .load(fileData(std::move(bytes)));
}

bool isDecoded(const std::shared_ptr<QvSound::ISoundData>& data)
{
    return dynamic_cast<QvSound::Ogg::DecodedSoundData*>(data.get()) != nullptr;
}

std::vector<float> readAllFloats(QvSound::ISoundData& data)
{
    const std::uint32_t channels = data.getFormat().channels;
    std::vector<float> samples, block(333 * channels);
    for (std::uint32_t n; (n = data.readFloat(block.data(), 333)) > 0;)
        samples.insert(samples.end(), block.begin(), block.begin() + n * channels);
    return samples;
}

// Reads in blocks of an odd size until the reader gives less than asked.
Bytes readAll(QvSound::ISoundData& data)
{
    Bytes out;
    std::uint8_t block[999];
    for (std::uint32_t n; (n = data.read(block, sizeof block)) > 0;) {
        out.insert(out.end(), block, block + n);
        if (out.size() > 64u << 20)
            break;
    }
    return out;
}

double rmsDifference(const Bytes& a, const Bytes& b)
{
    const std::size_t n = std::min(a.size(), b.size()) / 2;
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double d = (sampleAt(a, i) - sampleAt(b, i)) / 32768.0;
        sum += d * d;
    }
    return std::sqrt(sum / static_cast<double>(n));
}

} // namespace

TEST(OggSoundLoader, DecodesWhatWasEncoded)
{
    for (Way way : WAYS)
    for (std::uint32_t channels : {1u, 2u}) {
        SCOPED_TRACE(nameOf(way));
        const Encoded& e = encoded(channels);
        REQUIRE_ENCODER(e);
        auto data = load(e.ogg, way);
        ASSERT_TRUE(data) << channels;
        EXPECT_EQ(isDecoded(data), way == DECODED);
        EXPECT_EQ(data->getFormat(), (SoundFormat{channels, RATE, 16}));
        EXPECT_EQ(data->getLength(), FRAMES);
        const Bytes decoded = readAll(*data);
        ASSERT_EQ(decoded.size(), e.pcm.size());
        // A lossy codec: close to the sine (amplitude 0.5), not equal.
        EXPECT_LT(rmsDifference(decoded, e.pcm), 0.02) << channels;
        std::uint8_t byte[4];
        EXPECT_EQ(data->read(byte, 4), 0u) << "at the end";
        EXPECT_EQ(data->read(nullptr, 4), 0u);
    }
}

TEST(OggSoundLoader, FloatReadsGiveTheSixteenBitSamples)
{
    for (Way way : WAYS)
    for (std::uint32_t channels : {1u, 2u}) {
        SCOPED_TRACE(nameOf(way));
        const Encoded& e = encoded(channels);
        REQUIRE_ENCODER(e);
        auto bytes = load(e.ogg, way);
        auto floats = load(e.ogg, way);
        ASSERT_TRUE(bytes && floats);
        ASSERT_TRUE(floats->readsFloat());
        const Bytes decoded = readAll(*bytes);
        std::vector<float> samples;
        std::vector<float> block(333 * channels);
        for (std::uint32_t n; (n = floats->readFloat(block.data(), 333)) > 0;)
            samples.insert(samples.end(), block.begin(), block.begin() + n * channels);
        EXPECT_EQ(floats->tell(), FRAMES);
        EXPECT_EQ(floats->readFloat(block.data(), 1), 0u) << "at the end";
        EXPECT_EQ(floats->readFloat(nullptr, 1), 0u);
        ASSERT_EQ(samples.size() * 2, decoded.size()) << channels;
        for (std::size_t i = 0; i < samples.size(); ++i)
            ASSERT_NEAR(samples[i], sampleAt(decoded, i) / 32768.0, 1.5 / 32768) << i;
    }
}

TEST(OggSoundLoader, SeekRestartsAndClonesReadIndependently)
{
    for (Way way : WAYS) {
    SCOPED_TRACE(nameOf(way));
    const Encoded& e = encoded(2);
    REQUIRE_ENCODER(e);
    auto data = load(e.ogg, way);
    ASSERT_TRUE(data);
    Bytes first(4000), again(4000);
    ASSERT_EQ(data->read(first.data(), 4000), 4000u);
    readAll(*data);
    ASSERT_TRUE(data->seek(0));
    EXPECT_EQ(data->tell(), 0u);
    ASSERT_EQ(data->read(again.data(), 4000), 4000u);
    EXPECT_EQ(again, first);

    ASSERT_TRUE(data->seek(FRAMES - 10));
    EXPECT_EQ(data->tell(), FRAMES - 10);
    EXPECT_EQ(readAll(*data).size(), 40u);
    EXPECT_FALSE(data->seek(FRAMES));

    auto clone = data->clone();
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->tell(), 0u);
    data.reset();
    ASSERT_EQ(clone->read(again.data(), 4000), 4000u);
    EXPECT_EQ(again, first);
    }
}

TEST(OggSoundLoader, ChainedStreams)
{
    const Encoded& stereo = encoded(2);
    const Encoded& mono = encoded(1, 11025);
    REQUIRE_ENCODER(stereo);
    REQUIRE_ENCODER(mono);

    // Links of one format play one after the other.
    WavFormat f;
    f.rate = RATE;
    const Bytes second = encodeOgg(makeWav(f, stereo.pcm), 77);
    Bytes same = stereo.ogg;
    same.insert(same.end(), second.begin(), second.end());
    Bytes mixed = stereo.ogg;
    mixed.insert(mixed.end(), mono.ogg.begin(), mono.ogg.end());
    for (Way way : WAYS) {
    SCOPED_TRACE(nameOf(way));
    auto both = load(same, way);
    ASSERT_TRUE(both);
    EXPECT_EQ(both->getLength(), 2 * FRAMES);
    EXPECT_EQ(readAll(*both).size(), 2 * stereo.pcm.size());

    // A later link with another format is not played as if it had the first one's.
    auto first = load(mixed, way);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getFormat(), (SoundFormat{2, RATE, 16}));
    EXPECT_EQ(first->getLength(), FRAMES);
    EXPECT_EQ(readAll(*first).size(), stereo.pcm.size());
    ASSERT_TRUE(first->seek(FRAMES - 5));
    std::vector<float> rest(2 * 100);
    EXPECT_EQ(first->readFloat(rest.data(), 100), 5u) << "float reads stop at the first link too";
    }
}

TEST(OggSoundLoader, DamagedStreamsAreRefusedOrShortened)
{
    const Encoded& e = encoded(2);
    REQUIRE_ENCODER(e);
    const Bytes& ogg = e.ogg;

    struct Case { const char* name; Bytes file; } refused[] = {
        {"empty", {}},
        {"headers cut", Bytes(ogg.begin(), ogg.begin() + 100)},
        {"not Ogg", Bytes(4096, 0x55)},
        {"MP3 frame header", Bytes{0xFF, 0xFB, 0x90, 0x64, 0, 0, 0, 0}},
        {"WAV", makeWav({}, rampPcm16(10, 2))},
    };
    for (auto& c : refused)
        for (Way way : WAYS)
            EXPECT_FALSE(load(c.file, way)) << c.name << ", " << nameOf(way);
    EXPECT_FALSE(QvSound::Ogg::SoundLoader().load(nullptr));

    // Noise spans many pages, so a cut or damage lands among the audio pages.
    WavFormat f;
    f.rate = RATE;
    const Bytes noisy = encodeOgg(makeWav(f, noisePcm16(3 * RATE, 2)));
    Bytes truncated(noisy.begin(), noisy.begin() + static_cast<std::ptrdiff_t>(noisy.size() / 2));
    Bytes corrupt = noisy;
    for (std::size_t i = noisy.size() / 3; i < noisy.size() / 3 + 200; ++i)
        corrupt[i] ^= 0xA5;
    for (Way way : WAYS) {
    SCOPED_TRACE(nameOf(way));
    for (auto* damaged : {&truncated, &corrupt}) {
        auto data = load(*damaged, way);
        if (!data)
            continue; // refusing is a clean result too
        const Bytes decoded = readAll(*data);
        EXPECT_LE(decoded.size(), static_cast<std::size_t>(data->getLength()) * 4);
        EXPECT_LE(data->getLength(), 3 * RATE);
        EXPECT_TRUE(data->seek(0));
    }
    auto shortened = load(truncated, way);
    ASSERT_TRUE(shortened) << "a stream cut in the middle plays what it has";
    EXPECT_LT(shortened->getLength(), 3 * RATE);
    EXPECT_GT(shortened->getLength(), RATE / 2);
    EXPECT_EQ(readAll(*shortened).size(), shortened->getLength() * 4u);
    }
}

// A sound decoded at load gives every sample the streaming decoder gives, as floats and as
// 16-bit integers, from any position; its clones share the samples and outlive the original.
TEST(OggSoundLoader, DecodedAtLoadReadsWhatTheStreamReads)
{
    WavFormat f;
    f.rate = RATE;
    const Bytes noisy = encodeOgg(makeWav(f, noisePcm16(2 * RATE, 2)));
    if (noisy.empty())
        GTEST_SKIP() << "oggenc (vorbis-tools) is not installed";
    auto streamed = load(noisy, STREAMED);
    auto decoded = load(noisy, DECODED);
    ASSERT_TRUE(streamed && decoded);
    ASSERT_TRUE(isDecoded(decoded));
    EXPECT_EQ(decoded->getFormat(), streamed->getFormat());
    EXPECT_EQ(decoded->getLength(), streamed->getLength());
    EXPECT_TRUE(decoded->getFileData());
    for (std::uint32_t start : {0u, 1u, RATE + 7}) {
        SCOPED_TRACE(start);
        ASSERT_TRUE(streamed->seek(start) && decoded->seek(start));
        EXPECT_EQ(readAll(*decoded), readAll(*streamed));
        ASSERT_TRUE(streamed->seek(start) && decoded->seek(start));
        EXPECT_EQ(readAllFloats(*decoded), readAllFloats(*streamed));
        EXPECT_EQ(decoded->tell(), decoded->getLength());
    }
    // Every clone starts at the beginning and has a position of its own.
    ASSERT_TRUE(decoded->seek(100));
    auto a = decoded->clone(), b = decoded->clone();
    ASSERT_TRUE(a && b && isDecoded(a));
    decoded.reset();
    EXPECT_EQ(a->tell(), 0u);
    ASSERT_TRUE(a->seek(RATE));
    ASSERT_TRUE(streamed->seek(0));
    EXPECT_EQ(readAllFloats(*b), readAllFloats(*streamed));
    EXPECT_EQ(a->tell(), RATE);
    EXPECT_FALSE(a->seek(2 * RATE));
    std::uint8_t byte[4];
    EXPECT_EQ(b->read(byte, 4), 0u) << "at the end";
    EXPECT_EQ(b->read(nullptr, 4), 0u);
    EXPECT_EQ(b->readFloat(nullptr, 1), 0u);
    EXPECT_EQ(b->read(byte, 3), 0u) << "no part of a frame";
}

// The bound is on the decoded floats: a sound that fits is decoded, one frame more streams,
// so music stays a stream with a decoder's memory.
TEST(OggSoundLoader, OnlySoundsWithinTheBoundAreDecoded)
{
    const Encoded& e = encoded(2);
    REQUIRE_ENCODER(e);
    const std::uint32_t fits = FRAMES * 2 * sizeof(float);
    struct Case { std::uint32_t bound; bool decoded; } cases[] = {
        {0, false}, {fits - 1, false}, {fits, true}, {QvSound::Ogg::SoundLoader::DEFAULT_DECODE_BYTES, true},
    };
    for (const Case& c : cases) {
        auto data = QvSound::Ogg::SoundLoader(c.bound).load(fileData(e.ogg));
        ASSERT_TRUE(data) << c.bound;
        EXPECT_EQ(isDecoded(data), c.decoded) << c.bound;
        EXPECT_EQ(dynamic_cast<QvSound::Ogg::SoundData*>(data.get()) != nullptr, !c.decoded) << c.bound;
        EXPECT_EQ(data->getLength(), FRAMES);
    }
}

TEST(MixedSoundLoader, TriesLoadersInOrder)
{
    const Encoded& e = encoded(1);
    REQUIRE_ENCODER(e);
    auto wav = std::make_shared<QvSound::WavSoundLoader>();
    auto ogg = std::make_shared<QvSound::Ogg::SoundLoader>();
    QvSound::MixedSoundLoader mixed;
    EXPECT_FALSE(mixed.load(fileData(e.ogg))) << "no loaders";
    EXPECT_FALSE(mixed.add(nullptr));
    ASSERT_TRUE(mixed.add(wav));
    ASSERT_TRUE(mixed.add(ogg));
    EXPECT_EQ(mixed.count(), 2u);

    // The name plays no part: an Ogg stream named .wav and a WAV named .ogg both load.
    auto oggFile = std::make_shared<QvSound::FileData>(u"music.wav", e.ogg);
    auto wavFile = std::make_shared<QvSound::FileData>(u"effect.ogg", makeWav({}, rampPcm16(5, 2)));
    ASSERT_TRUE(mixed.load(oggFile));
    EXPECT_EQ(mixed.load(oggFile)->getFormat().sampleRate, RATE);
    ASSERT_TRUE(mixed.load(wavFile));
    EXPECT_EQ(mixed.load(wavFile)->getLength(), 5u);
    EXPECT_FALSE(mixed.load(fileData(Bytes{0xFF, 0xFB, 0x90, 0x64, 0, 0, 0, 0}))) << "MP3";

    EXPECT_TRUE(mixed.remove(wav));
    EXPECT_FALSE(mixed.remove(wav));
    EXPECT_FALSE(mixed.load(wavFile));
    EXPECT_FALSE(mixed.removeAt(1));
    EXPECT_TRUE(mixed.removeAt(0));
    EXPECT_EQ(mixed.count(), 0u);
    mixed.add(ogg);
    EXPECT_TRUE(mixed.clear());
    EXPECT_EQ(mixed.count(), 0u);
}
