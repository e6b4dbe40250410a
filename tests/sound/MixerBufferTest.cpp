// The voices of the mixer, driven by the null engine: the pull loop, looping, the state
// flags, ranges, volume, speed and the conversion of every sample width.
#include <gtest/gtest.h>

#include <cmath>

#include "sound/NullEngine.h"
#include "sound/WavSoundLoader.h"
#include "SoundTestSupport.h"

using namespace QvTest;
using QvSound::IBuffer;
using QvSound::ISoundData;
using QvSound::SoundFormat;
using QvSound::Core::NullEngine;

namespace {

// The engine and every WAV here share this rate, so most tests convert no rate and output frame i
// comes from source frame i.
constexpr std::uint32_t RATE = 8000;
constexpr std::uint32_t PASS = 256; // frames per mixing pass in these tests

// Wraps the raw interleaved pcm bytes in a WAV header of the given format and loads it through the
// WAV loader, so the tests reach the mixer through a real reader.
std::shared_ptr<ISoundData> wav(const Bytes& pcm, std::uint16_t channels = 2, std::uint32_t rate = RATE,
                                std::uint16_t bits = 16)
{
    WavFormat f;
    f.channels = channels;
    f.rate = rate;
    f.bits = bits;
    return QvSound::WavSoundLoader().load(fileData(makeWav(f, pcm)));
}

// Mixed stereo output, collected pass by pass.
struct Output {
    // Interleaved left and right floats; the engine always writes two per frame, which is what
    // frames(), left() and right() rely on.
    std::vector<float> samples;
    std::size_t frames() const { return samples.size() / 2; }
    float left(std::size_t frame) const { return samples[2 * frame]; }
    float right(std::size_t frame) const { return samples[2 * frame + 1]; }
    // The source frame index a ramp sample came from.
    int rampIndex(std::size_t frame) const { return static_cast<int>(std::lrint(left(frame) * 32768.0f)); }
};

// Each call appends to the same Output, so frame indices keep counting across calls and earlier
// passes stay in place.
void renderPasses(NullEngine& engine, Output& out, int passes)
{
    for (int i = 0; i < passes; ++i) {
        // The offset is taken before the resize so the engine writes only into the new tail of 2 *
        // PASS floats.
        const std::size_t at = out.samples.size();
        out.samples.resize(at + 2 * PASS);
        engine.render(out.samples.data() + at, PASS);
    }
}

// Renders until the buffer stops by itself (at most limit passes); the passes it took.
int renderUntilStopped(NullEngine& engine, IBuffer& buffer, Output& out, int limit = 1000)
{
    // The limit keeps a buffer that never ends, such as an endless loop, from hanging the test; a
    // buffer that is not playing on entry gives 0 passes.
    int passes = 0;
    while (buffer.isPlaying() && passes < limit) {
        renderPasses(engine, out, 1);
        ++passes;
    }
    return passes;
}

// Frames of out that carry sound.
std::size_t audibleFrames(const Output& out)
{
    // Silence must come out as exact zeros for this count to work; a frame counts if either side
    // is non-zero.
    std::size_t n = 0;
    for (std::size_t i = 0; i < out.frames(); ++i)
        n += out.left(i) != 0.0f || out.right(i) != 0.0f;
    return n;
}

// A reader whose every sample is the same constant, of any format and length.
class ConstantData : public ISoundData {
public:
    // With readable false every read gives nothing while length and seek still behave, which
    // models a source that yields no bytes.
    ConstantData(SoundFormat format, std::uint32_t length, bool readable = true)
        : format_(format), length_(length), readable_(readable) {}
    SoundFormat getFormat() const override { return format_; }
    std::shared_ptr<QvSound::IFileData> getFileData() const override { return {}; }
    std::uint32_t getLength() const override { return length_; }
    // Only frames inside the data are accepted, and the comma operator sets the position only on
    // success; with length 100, seek(100) is refused and the position stays put.
    bool seek(std::uint32_t frame) override { return frame < length_ && (position_ = frame, true); }
    std::uint32_t tell() const override { return position_; }
    std::uint32_t read(void* dest, std::uint32_t bytes) override
    {
        if (!readable_)
            return 0;
        // Only whole frames are handed over, capped by what remains: 1001 bytes of 16-bit stereo
        // give 250 frames, and at the end the read gives 0.
        const std::uint32_t frames = std::min(bytes / format_.frameBytes(), length_ - position_);
        // Every byte is 0x40, so a sample of any width is that byte repeated: 0x40 at 8 bits,
        // 0x4040 at 16, and so on, as the conversion test expects.
        std::memset(dest, 0x40, frames * format_.frameBytes());
        position_ += frames;
        return frames * format_.frameBytes();
    }
    // A clone is a fresh object, so it starts at position 0 whatever this reader's position is.
    std::shared_ptr<ISoundData> clone() const override { return std::make_shared<ConstantData>(format_, length_, readable_); }

private:
    SoundFormat format_;
    std::uint32_t length_;
    bool readable_;
    std::uint32_t position_ = 0;
};

// A reader that hands over float frames only, as a float decoder does: another reader's
// 16-bit samples, converted.
class FloatData : public ISoundData {
public:
    explicit FloatData(std::shared_ptr<ISoundData> samples) : samples_(std::move(samples)) {}
    SoundFormat getFormat() const override { return samples_->getFormat(); }
    std::shared_ptr<QvSound::IFileData> getFileData() const override { return samples_->getFileData(); }
    std::uint32_t getLength() const override { return samples_->getLength(); }
    bool seek(std::uint32_t frame) override { return samples_->seek(frame); }
    std::uint32_t tell() const override { return samples_->tell(); }
    // Byte reads give nothing, so any sound this reader produces must come through readFloat.
    std::uint32_t read(void*, std::uint32_t) override { return 0; }
    std::shared_ptr<ISoundData> clone() const override { return std::make_shared<FloatData>(samples_->clone()); }
    bool readsFloat() const override { return true; }
    std::uint32_t readFloat(float* dest, std::uint32_t frames) override
    {
        const std::uint32_t channels = getFormat().channels;
        // The scratch buffer holds two bytes per sample, so the wrapped reader is expected to
        // deliver 16-bit samples.
        Bytes bytes(std::size_t(frames) * channels * 2);
        // Bytes read are turned back into whole frames: 1024 bytes of stereo make 256 frames.
        const std::uint32_t got = samples_->read(bytes.data(), static_cast<std::uint32_t>(bytes.size())) / (2 * channels);
        for (std::size_t i = 0; i < std::size_t(got) * channels; ++i)
            dest[i] = static_cast<float>(sampleAt(bytes, i)) / 32768.0f;
        return got;
    }

private:
    std::shared_ptr<ISoundData> samples_;
};

// The same samples as bytes (a WAV reader) and as float frames.
std::shared_ptr<ISoundData> reader(const Bytes& pcm, bool floats)
{
    auto data = wav(pcm);
    return floats ? std::make_shared<FloatData>(data) : data;
}

} // namespace

// Each test runs once with the byte reader and once with the float reader; both must give the same
// frames.
TEST(MixerBuffer, PlaysEveryFrameOnceThenStopsByItself)
{
    for (bool floats : {false, true}) {
        NullEngine engine(RATE);
        auto buffer = engine.createBuffer(reader(rampPcm16(1000, 2), floats));
        ASSERT_TRUE(buffer);
        EXPECT_FALSE(buffer->isPlaying());
        ASSERT_TRUE(buffer->play(0));
        EXPECT_TRUE(buffer->isPlaying());
        Output out;
        const int passes = renderUntilStopped(engine, *buffer, out);
        // 1000 frames fill four passes of 256; the end shows within the pass that finds it.
        EXPECT_EQ(passes, 4) << floats;
        for (std::size_t i = 0; i < 1000; ++i) {
            ASSERT_EQ(out.rampIndex(i), static_cast<int>(i)) << i << " " << floats;
            ASSERT_EQ(out.right(i), -out.left(i)) << i << " " << floats;
        }
        // The 24 frames after the data in the last pass must be silent.
        for (std::size_t i = 1000; i < out.frames(); ++i)
            ASSERT_EQ(out.left(i), 0.0f);
        EXPECT_FALSE(buffer->isPaused());
        EXPECT_EQ(buffer->tell(), 1000u) << "the reader rests at its end";
    }
}

TEST(MixerBuffer, LastFramePlaysOnceAndEndsAPassLater)
{
    NullEngine engine(RATE);
    auto buffer = engine.createBuffer(wav(rampPcm16(300, 2)));
    // Starting at the last valid frame, 299, must play exactly that one frame.
    ASSERT_TRUE(buffer->play(299));
    Output out;
    EXPECT_LE(renderUntilStopped(engine, *buffer, out), 2);
    EXPECT_EQ(out.rampIndex(0), 299);
    EXPECT_EQ(audibleFrames(out), 1u);
}

// loop(100, 2, 450) starts at frame 100, plays to the end, then repeats 450..599 twice: 500 + 2 *
// 150 = 800 output frames.
TEST(MixerBuffer, LoopPlaysTheWholeDataThenTheLoopStretch)
{
    std::vector<int> expected;
    for (int i = 100; i < 600; ++i)
        expected.push_back(i);
    for (int round = 0; round < 2; ++round)
        for (int i = 450; i < 600; ++i)
            expected.push_back(i);
    for (bool floats : {false, true}) {
        NullEngine engine(RATE);
        auto buffer = engine.createBuffer(reader(rampPcm16(600, 2), floats));
        ASSERT_TRUE(buffer->loop(100, 2, 450));
        Output out;
        renderUntilStopped(engine, *buffer, out);
        // One frame past the expected ones must exist so that the silence after the last loop can
        // be checked.
        ASSERT_GE(out.frames(), expected.size() + 1);
        for (std::size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(out.rampIndex(i), expected[i]) << "output frame " << i << " " << floats;
        EXPECT_EQ(out.left(expected.size()), 0.0f) << "nothing after the last loop";
    }
}

// A loop count of 0 means the loop never ends; the same buffer is reused, so loop() on a playing
// buffer must restart from its start frame.
TEST(MixerBuffer, LoopWithoutEndKeepsPlaying)
{
    NullEngine engine(RATE);
    auto buffer = engine.createBuffer(wav(rampPcm16(100, 2)));
    for (std::uint32_t loopStart : {0u, 99u}) {
        ASSERT_TRUE(buffer->loop(0, 0, loopStart));
        Output out;
        renderPasses(engine, out, 20);
        EXPECT_TRUE(buffer->isPlaying());
        // With loop start 0, output frame 250 is (250 - 100) % 100 = 50; with start 99 the stretch
        // is one frame, so every frame after the first 100 is 99.
        const std::uint32_t stretch = 100 - loopStart;
        for (std::uint32_t i = 0; i < 20 * PASS; ++i)
            ASSERT_EQ(out.rampIndex(i), static_cast<int>(i < 100 ? i : loopStart + (i - 100) % stretch))
                << "loop start " << loopStart << ", frame " << i;
    }
}

TEST(MixerBuffer, PositionsAndRangesAreChecked)
{
    NullEngine engine(RATE);
    auto buffer = engine.createBuffer(wav(rampPcm16(100, 2)));
    EXPECT_EQ(buffer->getLength(), 100u);
    // The buffer reports its reader's format: stereo, RATE, 16 bits.
    EXPECT_EQ(buffer->getFormat(), (SoundFormat{2, RATE, 16}));
    // Valid positions are 0 to length - 1; 100 is one past the end.
    EXPECT_FALSE(buffer->play(100));
    EXPECT_FALSE(buffer->loop(0, 0, 100));
    EXPECT_FALSE(buffer->loop(100, 0, 0));
    EXPECT_FALSE(buffer->isPlaying());
    EXPECT_FALSE(buffer->pause()) << "not playing";
    EXPECT_FALSE(buffer->restart()) << "not paused";
    EXPECT_TRUE(buffer->seek(40));
    EXPECT_EQ(buffer->tell(), 40u);
    EXPECT_FALSE(buffer->seek(100));

    // From this table, volume accepts 0 to 1 and speed accepts 1/1024 (0.0009765625) to 2, both
    // bounds included; NaN and negatives fail both.
    struct Setting { float value; bool volumeOk; bool speedOk; } settings[] = {
        {0.0f, true, false}, {1.0f, true, true}, {0.5f, true, true}, {1.5f, false, true},
        {-0.1f, false, false}, {2.0f, false, true}, {2.01f, false, false},
        {0.0009765625f, true, true}, {0.0009f, true, false}, {NAN, false, false},
    };
    for (const auto& s : settings) {
        EXPECT_EQ(buffer->setVolume(s.value), s.volumeOk) << s.value;
        EXPECT_EQ(buffer->setSpeed(s.value), s.speedOk) << s.value;
    }
    ASSERT_TRUE(buffer->setVolume(0.25f));
    ASSERT_TRUE(buffer->setSpeed(1.25f));
    EXPECT_EQ(buffer->getVolume(), 0.25f);
    EXPECT_EQ(buffer->getSpeed(), 1.25f);
    EXPECT_FALSE(buffer->setVolume(7.0f));
    EXPECT_EQ(buffer->getVolume(), 0.25f) << "a refused value changes nothing";

    // A WAV with no sample bytes, that is, zero frames.
    auto empty = engine.createBuffer(wav({}));
    ASSERT_TRUE(empty) << "a sound of no frames makes a buffer";
    EXPECT_FALSE(empty->play(0)) << "but cannot play";
}

TEST(MixerBuffer, PauseHoldsThePositionAndStopSilencesAtOnce)
{
    NullEngine engine(RATE);
    auto buffer = engine.createBuffer(wav(rampPcm16(2000, 2)));
    ASSERT_TRUE(buffer->play(0));
    Output out;
    renderPasses(engine, out, 1);
    ASSERT_TRUE(buffer->pause());
    // Pausing keeps the buffer counted as playing, which is why renderUntilStopped would spin on a
    // paused buffer until its limit.
    EXPECT_TRUE(buffer->isPlaying()) << "a paused buffer still counts as playing";
    EXPECT_TRUE(buffer->isPaused());
    const std::uint32_t held = buffer->tell();
    Output paused;
    // Paused passes go to a separate Output so that out stays a continuous ramp from frame 0.
    renderPasses(engine, paused, 10);
    EXPECT_EQ(audibleFrames(paused), 0u);
    EXPECT_EQ(buffer->tell(), held);
    EXPECT_TRUE(buffer->isPlaying()) << "a paused buffer never ends by itself";

    ASSERT_TRUE(buffer->restart());
    EXPECT_FALSE(buffer->isPaused());
    renderPasses(engine, out, 1);
    // The two passes around the pause must form one unbroken ramp 0..511.
    for (std::size_t i = 0; i < 2 * PASS; ++i)
        ASSERT_EQ(out.rampIndex(i), static_cast<int>(i)) << "resumes where it stopped";

    ASSERT_TRUE(buffer->stop());
    EXPECT_FALSE(buffer->isPlaying());
    Output after;
    renderPasses(engine, after, 1);
    EXPECT_EQ(audibleFrames(after), 0u);
    // At least the 512 frames already played were read, and stop does not rewind.
    EXPECT_GE(buffer->tell(), 2 * PASS) << "stop keeps the reader's position";
}

TEST(MixerBuffer, VolumeScalesAndGlidesOverOnePass)
{
    NullEngine engine(RATE);
    // 4000 stereo 16-bit frames, each sample 0x2020; full is 8224 / 32768, about 0.251.
    auto buffer = engine.createBuffer(wav(Bytes(4 * 4000, 0x20), 2)); // constant 0x2020
    const float full = static_cast<float>(0x2020) / 32768.0f;
    ASSERT_TRUE(buffer->play(0));
    Output out;
    renderPasses(engine, out, 1);
    ASSERT_TRUE(buffer->setVolume(0.5f));
    // The change to 0.5 is heard over the next pass: mid-pass frame 384 lies between half and
    // full, and from the pass after that the level is exactly half.
    renderPasses(engine, out, 2);
    EXPECT_FLOAT_EQ(out.left(PASS - 1), full);
    EXPECT_GT(out.left(PASS + PASS / 2), 0.5f * full) << "gliding";
    EXPECT_LT(out.left(PASS + PASS / 2), full);
    EXPECT_FLOAT_EQ(out.left(2 * PASS + 1), 0.5f * full);
    EXPECT_FLOAT_EQ(out.right(2 * PASS + 1), 0.5f * full);

    // A new play starts at the current volume, without a glide.
    ASSERT_TRUE(buffer->setVolume(0.25f));
    ASSERT_TRUE(buffer->play(0));
    Output again;
    renderPasses(engine, again, 1);
    // The first frame of the new play is already at 0.25 of full.
    EXPECT_FLOAT_EQ(again.left(0), 0.25f * full);
}

TEST(MixerBuffer, SpeedChangesTheDurationAndGlides)
{
    const Bytes sine = sinePcm16(8000, 1, RATE, 50.0, 0.8);
    // Duration scales as 8000 / speed; at 1.5 that is 5333.3, so 5333 frames are expected within
    // 3.
    struct Case { float speed; std::size_t frames; } cases[] = {{1.0f, 8000}, {2.0f, 4000}, {0.5f, 16000}, {1.5f, 5333}};
    for (const auto& c : cases) {
        NullEngine engine(RATE);
        auto buffer = engine.createBuffer(wav(sine, 1));
        ASSERT_TRUE(buffer->setSpeed(c.speed));
        ASSERT_TRUE(buffer->play(0));
        Output out;
        // 200 passes are 51200 frames, enough for the 16000 frames at half speed.
        renderUntilStopped(engine, *buffer, out, 200);
        EXPECT_FALSE(buffer->isPlaying());
        std::size_t last = 0;
        for (std::size_t i = 0; i < out.frames(); ++i)
            if (out.left(i) != 0.0f)
                last = i;
        // last + 1 is the count of frames up to the last audible one.
        EXPECT_NEAR(static_cast<double>(last + 1), static_cast<double>(c.frames), 3.0) << c.speed;
    }

    // A speed change while playing: the 50 Hz sine stays smooth across the change (no jump
    // larger than the steepest slope at the highest speed).
    NullEngine engine(RATE);
    auto buffer = engine.createBuffer(wav(sine, 1));
    ASSERT_TRUE(buffer->play(0));
    Output out;
    renderPasses(engine, out, 3);
    ASSERT_TRUE(buffer->setSpeed(2.0f));
    renderPasses(engine, out, 3);
    ASSERT_TRUE(buffer->setSpeed(1.0f));
    renderPasses(engine, out, 3);
    // The steepest step of an amplitude A sine at f Hz played at speed s is A * 2π * f * s / RATE:
    // 0.8 * 314.16 * 2 / 8000 ≈ 0.063, plus 5% slack.
    const double maxStep = 0.8 * 2.0 * M_PI * 50.0 * 2.0 / RATE * 1.05;
    // Checks the first nine passes, covering both speed changes.
    for (std::size_t i = 1; i < out.frames() && i < 9 * PASS; ++i)
        ASSERT_LE(std::fabs(out.left(i) - out.left(i - 1)), maxStep) << "frame " << i;
}

TEST(MixerBuffer, ConvertsTheOutputRate)
{
    NullEngine engine(48000);
    auto buffer = engine.createBuffer(wav(sinePcm16(4410, 2, 44100, 441.0, 0.5), 2, 44100));
    ASSERT_TRUE(buffer->play(0));
    Output out;
    renderUntilStopped(engine, *buffer, out);
    // 4410 frames at 44100 Hz last 0.1 s, which is 4800 frames at 48000 Hz.
    EXPECT_NEAR(static_cast<double>(audibleFrames(out)), 4800.0, 4.0);
    // Still a 441 Hz sine at half scale: one period is 48000 / 441 output frames.
    float peak = 0.0f;
    // The peak is taken before the end of the sound, within the 4800 audible frames.
    for (std::size_t i = 0; i < 4700; ++i)
        peak = std::max(peak, std::fabs(out.left(i)));
    EXPECT_NEAR(peak, 0.5f, 0.01f);
}

TEST(MixerBuffer, ConvertsEverySampleWidthAndMonoGoesToBothSides)
{
    // 8-bit samples are unsigned around 128, so 0x40 gives -0.5; wider ones are signed and divided
    // by 2^(bits - 1).
    struct Case { std::uint32_t channels, bits; float expected; } cases[] = {
        {1, 8, (0x40 - 128) / 128.0f},
        {2, 16, 0x4040 / 32768.0f},
        {1, 24, 0x404040 / 8388608.0f},
        {2, 32, 0x40404040 / 2147483648.0f},
    };
    for (const auto& c : cases) {
        NullEngine engine(RATE);
        auto buffer = engine.createBuffer(std::make_shared<ConstantData>(SoundFormat{c.channels, RATE, c.bits}, 1000));
        ASSERT_TRUE(buffer) << c.bits;
        ASSERT_TRUE(buffer->play(0));
        Output out;
        renderPasses(engine, out, 1);
        // A mono source must appear the same on both sides.
        EXPECT_FLOAT_EQ(out.left(10), c.expected) << c.bits;
        EXPECT_FLOAT_EQ(out.right(10), c.expected) << c.bits;
    }

    NullEngine engine(RATE);
    // Refused: 3 or 0 channels, 12 or 64 bits, a rate of 0; a null reader is refused too.
    for (SoundFormat unplayable : {SoundFormat{3, RATE, 16}, SoundFormat{0, RATE, 16}, SoundFormat{2, RATE, 12},
                                   SoundFormat{2, 0, 16}, SoundFormat{1, RATE, 64}})
        EXPECT_FALSE(engine.createBuffer(std::make_shared<ConstantData>(unplayable, 10)))
            << unplayable.channels << " channels, " << unplayable.bitsPerSample << " bits";
    EXPECT_FALSE(engine.createBuffer(nullptr));
}

TEST(MixerBuffer, ResamplesShortBlocksFromTheirOwnSamplesOnly)
{
    // Upsampling a constant gives the constant. Blocks of one frame (a sound of one frame, the
    // data's last frame) must not pull in anything from outside the block.
    const float c = 0x4040 / 32768.0f;
    for (std::uint32_t length : {1u, 2u, 3u, 7u, 40u}) {
        for (bool looping : {false, true}) {
            NullEngine engine(48000);
            // 8000 to 48000 is six output frames per source frame.
            auto buffer = engine.createBuffer(std::make_shared<ConstantData>(SoundFormat{1, 8000, 16}, length));
            // loop(0, 2, length - 1) plays the whole data and then the last frame twice more,
            // which is length + 2 source frames.
            ASSERT_TRUE(looping ? buffer->loop(0, 2, length - 1) : buffer->play(0));
            Output out;
            renderUntilStopped(engine, *buffer, out, 10);
            const std::size_t frames = 6u * (looping ? length + 2 : length);
            // The last six output frames are not checked for the constant, since only zero or the
            // constant is allowed there.
            for (std::size_t i = 0; i + 6 < frames; ++i)
                ASSERT_FLOAT_EQ(out.left(i), c) << "length " << length << ", frame " << i;
            // Any value other than zero or the constant means the resampler blended in samples
            // from outside the block.
            for (std::size_t i = 0; i < out.frames(); ++i)
                ASSERT_TRUE(out.left(i) == 0.0f || out.left(i) == c) << "length " << length << ", frame " << i;
        }
    }
}

TEST(MixerBuffer, EndsInsteadOfSpinningWhenTheLoopGivesNothing)
{
    NullEngine engine(RATE);
    // A reader that gives no bytes, looped without end from frame 0.
    auto buffer = engine.createBuffer(std::make_shared<ConstantData>(SoundFormat{2, RATE, 16}, 100, false));
    ASSERT_TRUE(buffer->loop(0, 0, 0));
    Output out;
    // The buffer must stop within its first pass instead of playing on forever with nothing to
    // read.
    EXPECT_EQ(renderUntilStopped(engine, *buffer, out, 10), 1);
}

TEST(MixerBuffer, VoicesMixTogether)
{
    NullEngine engine(RATE);
    auto a = engine.createBuffer(std::make_shared<ConstantData>(SoundFormat{2, RATE, 16}, 1000));
    auto b = engine.createBuffer(std::make_shared<ConstantData>(SoundFormat{1, RATE, 8}, 100));
    ASSERT_TRUE(a->play(0));
    ASSERT_TRUE(b->play(0));
    Output out;
    renderPasses(engine, out, 1);
    // Voices add: a gives 0x4040 / 32768 and b gives -0.5, and mono b is heard on the left too.
    EXPECT_FLOAT_EQ(out.left(50), 0x4040 / 32768.0f + (0x40 - 128) / 128.0f);
    // b has only 100 frames, so at frame 150 only a remains.
    EXPECT_FLOAT_EQ(out.left(150), 0x4040 / 32768.0f) << "b has ended";
    EXPECT_FALSE(b->isPlaying());
    EXPECT_TRUE(a->isPlaying());
}

TEST(MixerEngine, TeardownTakesTheVoicesAway)
{
    auto engine = std::make_unique<NullEngine>(RATE);
    auto buffer = engine->createBuffer(wav(rampPcm16(100, 2)));
    ASSERT_TRUE(buffer->play(0));
    // Destroying the engine while the buffer plays; the buffer object itself stays alive.
    engine.reset();
    EXPECT_FALSE(buffer->isPlaying());
    EXPECT_FALSE(buffer->play(0));
    EXPECT_FALSE(buffer->loop(0, 0, 0));
    EXPECT_FALSE(buffer->stop());
    EXPECT_FALSE(buffer->pause());
    EXPECT_FALSE(buffer->restart());
    EXPECT_FALSE(buffer->setVolume(0.5f));
    EXPECT_FALSE(buffer->setSpeed(1.0f));
    EXPECT_FALSE(buffer->seek(0));
    // After teardown every getter gives zero and every action fails.
    EXPECT_EQ(buffer->getVolume(), 0.0f);
    EXPECT_EQ(buffer->getSpeed(), 0.0f);
    EXPECT_EQ(buffer->tell(), 0u);
    EXPECT_EQ(buffer->getLength(), 0u);
    EXPECT_EQ(buffer->getFormat(), SoundFormat{});
}

TEST(MixerEngine, ForgetsGoneBuffersOnlyFrom32On)
{
    NullEngine engine(RATE);
    auto data = wav(rampPcm16(10, 2));
    std::vector<std::shared_ptr<IBuffer>> kept;
    // Every second buffer is kept: 16 of the 31 (i = 0, 2, ..., 30); the others are gone at once.
    for (int i = 0; i < 31; ++i) {
        auto buffer = engine.createBuffer(data->clone());
        if (i % 2 == 0)
            kept.push_back(buffer);
    }
    EXPECT_EQ(engine.getResourceCount(), 31u) << "below 32 nothing is purged";
    engine.createBuffer(data->clone());
    EXPECT_EQ(engine.getResourceCount(), 32u);
    auto next = engine.createBuffer(data->clone());
    // After the purge the 16 kept buffers and next remain: 17.
    EXPECT_EQ(engine.getResourceCount(), kept.size() + 1) << "the 33rd purges the gone ones";

    // With many alive, the list is searched only as it doubles, and gone ones never pile up.
    for (int i = 0; i < 200; ++i)
        kept.push_back(engine.createBuffer(data->clone()));
    std::size_t most = 0;
    for (int i = 0; i < 5000; ++i) {
        engine.createBuffer(data->clone());
        most = std::max(most, engine.getResourceCount());
    }
    // Live buffers are 216 kept plus next, 217, so the list never exceeds twice that plus 32.
    EXPECT_LE(most, 2 * (kept.size() + 1) + 32);
}
