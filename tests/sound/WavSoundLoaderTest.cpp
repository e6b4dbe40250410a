// WAV recognition, the chunk walk and the reader over the sample data.
#include <gtest/gtest.h>

#include "sound/WavSoundLoader.h"
#include "SoundTestSupport.h"

using namespace QvTest;
using QvSound::SoundFormat;
using QvSound::WavSoundLoader;

namespace {

// Builds a FileData named "test" over the bytes and passes it to a new WavSoundLoader. A null
// result means the file was refused, which the refusal tests check with EXPECT_FALSE.
std::shared_ptr<QvSound::ISoundData> load(Bytes bytes)
{
    return WavSoundLoader().load(fileData(std::move(bytes)));
}

// Requests the whole sound plus 16 spare bytes in one read, so a reader that returned more than
// its length would show up as a longer result. The buffer is then cut to the byte count read.
// Example: 100 stereo 16-bit frames give a 416-byte buffer and a 400-byte result.
Bytes readAll(QvSound::ISoundData& data)
{
    Bytes out(data.getLength() * data.getFormat().frameBytes() + 16);
    out.resize(data.read(out.data(), static_cast<std::uint32_t>(out.size())));
    return out;
}

// Builds one chunk with its header and, for an odd body, the pad byte, ready to go before or after
// the data chunk in makeWav.
Bytes chunk(const char* id, const Bytes& body)
{
    Bytes b;
    putChunk(b, id, body);
    return b;
}

} // namespace

TEST(WavSoundLoader, CanonicalFileGivesFormatLengthAndSamples)
{
    const Bytes pcm = rampPcm16(100, 2);
    // The default WavFormat is 16-bit stereo PCM at 44100 Hz with a 16-byte fmt chunk, so the 100
    // ramp frames make a 400-byte data chunk.
    const Bytes wav = makeWav({}, pcm);
    auto data = load(wav);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->getFormat(), (SoundFormat{2, 44100, 16}));
    EXPECT_EQ(data->getLength(), 100u);
    EXPECT_EQ(data->tell(), 0u);
    EXPECT_EQ(readAll(*data), pcm);
    // tell counts frames, not bytes: the 400 bytes read leave it at 100.
    EXPECT_EQ(data->tell(), 100u);
    std::uint8_t byte;
    EXPECT_EQ(data->read(&byte, 1), 0u) << "at the end";
    EXPECT_EQ(data->read(nullptr, 4), 0u);
}

TEST(WavSoundLoader, FindsDataAfterOtherChunksAndLongFmt)
{
    const Bytes pcm = rampPcm16(10, 1);
    WavFormat mono;
    mono.channels = 1;
    WavFormat ex = mono;
    ex.fmtBytes = 18;
    WavFormat extensible = mono;
    extensible.fmtBytes = 40;
    const Bytes list = chunk("LIST", Bytes(14, 'x'));
    const Bytes odd = chunk("junk", Bytes(5, 'j')); // padded to 6 bytes
    // Each layout must give the same mono format and the same samples. The extensible form writes
    // tag 0xFFFE, so there the PCM format has to come from its sub-format field.
    struct Case { const char* name; Bytes file; } cases[] = {
        {"LIST between fmt and data", makeWav(mono, pcm, list)},
        {"18-byte fmt", makeWav(ex, pcm)},
        {"extensible fmt", makeWav(extensible, pcm, list)},
        {"odd chunk with its pad byte", makeWav(mono, pcm, odd)},
        {"chunks after data", makeWav(mono, pcm, {}, list)},
    };
    for (auto& c : cases) {
        auto data = load(c.file);
        ASSERT_TRUE(data) << c.name;
        EXPECT_EQ(data->getFormat(), (SoundFormat{1, 44100, 16})) << c.name;
        EXPECT_EQ(readAll(*data), pcm) << c.name;
    }

    // fmt after other chunks: JUNK first, as some recorders write it.
    Bytes body = {'W', 'A', 'V', 'E'};
    // Built by hand because makeWav always writes fmt first; here the loader must walk past a
    // chunk before it finds fmt.
    putChunk(body, "JUNK", Bytes(28, 0));
    putChunk(body, "fmt ", fmtBody(mono));
    putChunk(body, "data", pcm);
    Bytes file = {'R', 'I', 'F', 'F'};
    putU32(file, static_cast<std::uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    auto data = load(file);
    ASSERT_TRUE(data);
    EXPECT_EQ(readAll(*data), pcm);
}

TEST(WavSoundLoader, SampleWidthComesFromTheBlockAlign)
{
    // The loader takes the sample width from blockAlign / channels, not from the header's bits;
    // c.bits only labels failures. Example: {2, 32, 8, 24, 32} gives 8 / 2 = 4 bytes, so 32 bits,
    // though the header says 24.
    struct Case { std::uint16_t channels, bits, blockAlign, headerBits; std::uint32_t expectBits; } cases[] = {
        {2, 16, 4, 16, 16},
        {2, 16, 4, 0, 16},   // no claim in the header
        {2, 16, 4, 12, 16},  // 12 bits left-justified in 16-bit containers
        {1, 8, 1, 8, 8},
        {2, 24, 6, 24, 24},
        {1, 32, 4, 32, 32},
        {2, 16, 4, 24, 16},  // the header claims wider samples than the blocks hold
        {2, 32, 8, 24, 32},  // 24 bits claimed in 32-bit containers
        {1, 8, 1, 16, 8},
    };
    for (const auto& c : cases) {
        WavFormat f;
        f.channels = c.channels;
        f.bits = c.headerBits;
        f.blockAlign = c.blockAlign;
        // Three frames of zeros, so the length must come out as 3 whatever the header claims.
        auto data = load(makeWav(f, Bytes(c.blockAlign * 3u, 0)));
        ASSERT_TRUE(data) << c.bits << " bits, header " << c.headerBits;
        EXPECT_EQ(data->getFormat().bitsPerSample, c.expectBits);
        EXPECT_EQ(data->getLength(), 3u);
    }
}

TEST(WavSoundLoader, RefusesWhatItCannotPlayRight)
{
    const Bytes pcm = rampPcm16(8, 2);
    auto withFormat = [&](auto change) {
        WavFormat f;
        change(f);
        return makeWav(f, pcm);
    };
    // In this canonical file RIFF sits at bytes 0 to 3, WAVE at 8, the fmt size at 16, its 16-byte
    // body at 20, the data id at 36 and the data size at 40. The copies below change single bytes
    // at these places.
    Bytes canonical = makeWav({}, pcm);
    Bytes rifx = canonical;
    // Turns "RIFF" into "RIFX".
    rifx[3] = 'X';
    Bytes notWave = canonical;
    notWave[8] = 'A';
    Bytes cutHeader(canonical.begin(), canonical.begin() + 40); // data header cut off
    Bytes fmtTooLong = canonical;
    fmtTooLong[16] = 0xFF; // fmt chunk claims more than the file
    fmtTooLong[17] = 0xFF;
    Bytes fmtTooShort = canonical;
    fmtTooShort[16] = 14;

    // Each case breaks one rule. The lambdas start from the default format, so fields set beside
    // the one under test keep the computed block align from adding a second fault; zero channels
    // alone would also give an align of 0.
    struct Case { const char* name; Bytes file; } cases[] = {
        {"empty", {}},
        {"shorter than a RIFF header", Bytes(canonical.begin(), canonical.begin() + 11)},
        {"big-endian RIFX", rifx},
        {"not WAVE", notWave},
        {"header cut inside the chunk list", cutHeader},
        {"fmt chunk longer than the file", fmtTooLong},
        {"fmt chunk shorter than 16 bytes", fmtTooShort},
        {"zero channels", withFormat([](WavFormat& f) { f.channels = 0; f.blockAlign = 4; })},
        {"three channels", withFormat([](WavFormat& f) { f.channels = 3; })},
        {"zero block align", withFormat([](WavFormat& f) { f.blockAlign = 0; f.bits = 0; })},
        {"block align not a multiple of the channels", withFormat([](WavFormat& f) { f.blockAlign = 3; })},
        {"zero sample rate", withFormat([](WavFormat& f) { f.rate = 0; })},
        {"IMA ADPCM", withFormat([](WavFormat& f) { f.tag = 0x11; })},
        {"A-law", withFormat([](WavFormat& f) { f.tag = 6; f.bits = 8; })},
        {"64-bit integers", withFormat([](WavFormat& f) { f.bits = 64; })},
        {"extensible with an unknown sub-format", withFormat([](WavFormat& f) { f.fmtBytes = 40; f.subFormat = 2; })},
        {"extensible with more valid bits than the container", withFormat([](WavFormat& f) { f.fmtBytes = 40; f.bits = 32; f.validBits = 0xFFFF; })},
        {"float of 16 bits", withFormat([](WavFormat& f) { f.tag = 3; })},
    };
    for (auto& c : cases)
        EXPECT_FALSE(load(c.file)) << c.name;
    // A null FileData is refused as well.
    EXPECT_FALSE(WavSoundLoader().load(nullptr));
}

TEST(WavSoundLoader, DataClaimingMoreThanTheFileIsShortenedToWholeFrames)
{
    // Ten stereo frames make 40 data bytes in an 84-byte file.
    const Bytes pcm = rampPcm16(10, 2);
    Bytes wav = makeWav({}, pcm);
    wav.resize(wav.size() - 6); // cuts the last frame and a half
    wav[40] = 0x00;             // data size field claims 64 KiB
    wav[41] = 0x00;
    wav[42] = 0x01;
    // The 64 KiB claim is cut to the 34 data bytes left, then to whole frames: 34 / 4 = 8 frames,
    // 32 bytes. The two trailing bytes are never read.
    auto data = load(wav);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->getLength(), 8u);
    EXPECT_EQ(readAll(*data), Bytes(pcm.begin(), pcm.begin() + 32));
    // A seek to the length itself fails, so valid positions run from 0 to length − 1, and the
    // empty sound below has none.
    EXPECT_FALSE(data->seek(8));

    Bytes empty = makeWav({}, {});
    auto silent = load(empty);
    ASSERT_TRUE(silent) << "an empty data chunk is an empty sound";
    EXPECT_EQ(silent->getLength(), 0u);
    EXPECT_FALSE(silent->seek(0));
}

TEST(WavSoundLoader, FileWithoutDataChunkIsEmptySound)
{
    // Both files keep the RIFF size equal to what follows it, so the missing data chunk reads as
    // absent rather than cut off.
    struct Case { const char* name; Bytes file; } cases[] = {
        {"fmt only", makeWavWithoutData({})},
        {"fmt and another chunk", makeWavWithoutData({}, chunk("LIST", Bytes(6, 'x')))},
    };
    for (auto& c : cases) {
        auto data = load(c.file);
        ASSERT_TRUE(data) << c.name;
        EXPECT_EQ(data->getFormat(), (SoundFormat{2, 44100, 16})) << c.name;
        EXPECT_EQ(data->getLength(), 0u) << c.name;
        std::uint8_t byte;
        EXPECT_EQ(data->read(&byte, 1), 0u) << c.name;
        EXPECT_FALSE(data->seek(0)) << c.name;
    }
    // A file whose RIFF size reaches past its end was cut short: its data may be what is missing.
    const Bytes canonical = makeWav({}, rampPcm16(8, 2));
    // The first 36 bytes are exactly the RIFF header and the fmt chunk. The RIFF size, however,
    // still counts the 40-byte data chunk: 68 bytes claimed after the header, 28 present. The file
    // is therefore taken as truncated and refused.
    EXPECT_FALSE(load(Bytes(canonical.begin(), canonical.begin() + 36)));
}

TEST(WavSoundLoader, SeekTellAndIndependentClones)
{
    const Bytes pcm = rampPcm16(50, 1);
    WavFormat mono;
    mono.channels = 1;
    auto data = load(makeWav(mono, pcm));
    ASSERT_TRUE(data);
    ASSERT_TRUE(data->seek(20));
    EXPECT_EQ(data->tell(), 20u);
    // 50 is the length, one past the last frame, so the seek fails.
    EXPECT_FALSE(data->seek(50));
    EXPECT_EQ(data->tell(), 20u) << "a failed seek leaves the position";

    // A clone starts at frame 0 whatever the original's position, and it shares the original's
    // FileData.
    auto clone = data->clone();
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->tell(), 0u);
    EXPECT_EQ(clone->getFileData(), data->getFileData());
    std::uint8_t two[2];
    ASSERT_EQ(data->read(two, 2), 2u);
    // Mono ramp samples equal their frame index, so a read at frame 20 gives 20.
    EXPECT_EQ(sampleAt(Bytes(two, two + 2), 0), 20);
    // Releasing the original must leave the clone readable from its own position.
    data.reset();
    ASSERT_EQ(clone->read(two, 2), 2u);
    EXPECT_EQ(sampleAt(Bytes(two, two + 2), 0), 0);
}

TEST(WavSoundLoader, FloatSamplesBecome32BitIntegers)
{
    auto floatWav = [](std::uint16_t bits, const std::vector<double>& values) {
        Bytes body;
        for (double v : values) {
            // Writes each value as a little-endian IEEE word: float bits for 32-bit samples,
            // double bits for 64-bit ones, behind a format tag of 3.
            std::uint64_t word = bits == 32 ? std::bit_cast<std::uint32_t>(static_cast<float>(v)) : std::bit_cast<std::uint64_t>(v);
            for (int i = 0; i < bits / 8; ++i)
                body.push_back(static_cast<std::uint8_t>(word >> (8 * i)));
        }
        WavFormat f;
        f.tag = 3;
        f.channels = 1;
        f.bits = bits;
        return makeWav(f, body);
    };
    const std::vector<double> values = {0.0, 0.5, -0.5, 1.0, -1.0, 3.0, -3.0, std::nan("")};
    // Values are scaled by 2^31 and clamped: 0.5 gives 0x40000000, 1.0 and 3.0 clamp to INT32_MAX,
    // −1.0 and −3.0 clamp to INT32_MIN, and NaN becomes 0.
    const std::int32_t expected[] = {0, 0x40000000, -0x40000000, 0x7FFFFFFF, INT32_MIN, 0x7FFFFFFF, INT32_MIN, 0};
    for (std::uint16_t bits : {32, 64}) {
        auto data = load(floatWav(bits, values));
        ASSERT_TRUE(data) << bits;
        // Both widths report 32-bit integers, but the length stays in source frames: 8.
        EXPECT_EQ(data->getFormat(), (SoundFormat{1, 44100, 32}));
        EXPECT_EQ(data->getLength(), values.size());
        ASSERT_TRUE(data->seek(1));
        std::int32_t out[8] = {};
        // After the seek to frame 1 only 7 of the 8 frames remain, so a 32-byte request returns 28
        // bytes.
        ASSERT_EQ(data->read(out, sizeof out), 7u * 4u);
        for (std::size_t i = 1; i < values.size(); ++i)
            EXPECT_EQ(out[i - 1], expected[i]) << bits << " bits, value " << values[i];
        EXPECT_EQ(data->tell(), 8u);
    }
}
