// The Audio library as a script meets it: program folders (tests/programs/audio/<case>) run
// by the quorvantis executable, with their sound files written here. The envelope case plays
// through SDL's disk driver and reads back what the device was given.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <fstream>

#include "sound/sdl/SdlEngine.h"
#include "support/ProgramRunner.h"
#include "SoundTestSupport.h"

using namespace QvTest;

namespace {

constexpr std::uint32_t TONE_RATE = 48000;
constexpr double TONE_AMPLITUDE = 0.8;

void writeBytes(const ProgramDir& dir, const std::string& name, const Bytes& bytes)
{
    dir.write(name, std::string(bytes.begin(), bytes.end()));
}

Bytes toneWav(double seconds)
{
    WavFormat f;
    f.rate = TONE_RATE;
    return makeWav(f, sinePcm16(static_cast<std::uint32_t>(seconds * TONE_RATE), 2, TONE_RATE, 440.0, TONE_AMPLITUDE));
}

// A copy of the case's folder with its sounds.
std::unique_ptr<ProgramDir> program(const std::string& name)
{
    auto dir = std::make_unique<ProgramDir>(std::filesystem::path(QV_SOURCE_DIR) / "tests/programs/audio" / name);
    writeBytes(*dir, "tone.wav", toneWav(1.0));
    writeBytes(*dir, "sounds/blip.wav", toneWav(0.05));
    dir->write("sounds/text.wav", "RIFF, but not really a sound");
    writeBytes(*dir, "sounds/nodata.wav", makeWavWithoutData({}));
    WavFormat claimsWider;
    claimsWider.bits = 24;
    claimsWider.blockAlign = 4; // stereo 16-bit
    writeBytes(*dir, "sounds/widebits.wav", makeWav(claimsWider, Bytes(4 * 100, 0)));
    return dir;
}

ProgramResult run(const ProgramDir& dir, const std::vector<std::string>& environment = {})
{
    return runProgram(dir.path(), {}, std::chrono::seconds(60), environment);
}

// Runs the case on the dummy driver and compares what it printed.
void expectOutput(const std::string& name, const std::string& expected)
{
    auto dir = program(name);
    const ProgramResult result = run(*dir);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0) << dir->read("error.txt");
    EXPECT_EQ(result.output, expected);
}

} // namespace

TEST(AudioProgram, WrongCallsRaiseTheirTextsAndRefusalsChangeNothing)
{
    expectOutput("errors",
                 "音声ファイル 'missing.wav' の読み込みに失敗しました。\n"
                 "音声ファイル 'sounds/text.wav' の読み込みに失敗しました。\n"
                 "wrong number of parameters\n"
                 "wrong number of parameters\n"
                 "wrong number of parameters\n"
                 "wrong number of parameters\n"
                 "wrong number of parameters\n"
                 "wrong number of parameters\n"
                 "wrong number of parameters\n"
                 "wrong number of parameters\n"
                 "wrong number of parameters\n"
                 "wrong number of parameters\n"
                 "wrong number of parameters\n"
                 "No overload matching this argument list found\n"
                 "wrong type of parameter 1\n"
                 "volume false false 1\n"
                 "speed false false 1\n"
                 "no channel true true true true\n"
                 "fade false false 1\n"
                 "fade range false false false false false true 1\n"
                 "nodata 0 true true\n"
                 "widebits 100\n"
                 "channel false false false 1 1\n"
                 "empty true false false false 0 false false\n");
}

TEST(AudioProgram, FadesCountFramesOfAProgramPacedByFwait)
{
    expectOutput("fades",
                 "fade true\n"
                 "zero after 61 frames, still playing true\n"
                 "after 1: 1, after 31: 0.5\n"
                 "fadeOut stopped after 61 frames at volume 0\n"
                 "channel fadeOut stopped after 31 frames\n"
                 "blip ended true, sound playing false\n"
                 "kept true false false false false false false 0.25\n");
}

TEST(AudioProgram, GroupsPassTransportToEveryMember)
{
    expectOutput("groups",
                 "loop true a true/false b true/false top true/false\n"
                 "pause a true/true b true/true top true/true\n"
                 "restart a true/false b true/false top true/false\n"
                 "stop a false/false b false/false top false/false\n"
                 "channel true\n"
                 "play again true a true/false b true/false top true/false\n"
                 "speed false true 0.75\n"
                 "sub stop a true/false b false/false top true/false\n"
                 "empty group plays false, length 48000\n"
                 "fade true\n"
                 "faded a false/false b false/false top false/false\n"
                 "volume 0\n");
}

namespace {

// The left channel of what SDL's disk driver was given (float stereo, as the engine asks).
std::vector<float> readDiskOutput(const std::filesystem::path& file)
{
    const std::string raw = readFileBytes(file);
    std::vector<float> left;
    for (std::size_t at = 0; at + 8 <= raw.size(); at += 8) {
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(raw[at + i])) << (8 * i);
        left.push_back(std::bit_cast<float>(bits));
    }
    return left;
}

// Loudness of consecutive windows, as their peaks: windows span more than a cycle of the tone,
// so a window's peak is the tone's amplitude at the loudest volume within it.
std::vector<double> envelope(const std::vector<float>& samples, std::size_t window)
{
    std::vector<double> levels;
    for (std::size_t at = 0; at + window <= samples.size(); at += window) {
        double peak = 0;
        for (std::size_t i = at; i < at + window; ++i)
            peak = std::max(peak, std::fabs(static_cast<double>(samples[i])));
        levels.push_back(peak);
    }
    return levels;
}

// The output rate, from the tone's upward zero crossings (440 a second) between two samples.
double outputRate(const std::vector<float>& samples, std::size_t from, std::size_t to)
{
    std::size_t first = 0, last = 0, crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i)
        if (samples[i - 1] < 0.0f && samples[i] >= 0.0f) {
            if (crossings++ == 0)
                first = i;
            last = i;
        }
    return crossings > 1 ? 440.0 * static_cast<double>(last - first) / static_cast<double>(crossings - 1) : 0.0;
}

} // namespace

// Silence, the tone at the group's half volume, a fade over 60 frames of a program paced at 60
// frames a second, silence. The lengths in the output depend on how the audio thread and the
// frames are scheduled (on a loaded machine they drift apart), so only the shape and the
// levels are checked; the lengths are printed and recorded. That the fade takes 60 frames is
// checked where it is exact, in the fades program.
TEST(AudioProgram, DiskOutputHasTheLoudnessEnvelopeOfTheProgram)
{
    auto dir = program("envelope");
    const std::filesystem::path raw = dir->path() / "output.raw";
    const ProgramResult result = run(*dir, {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + raw.string()});
    ASSERT_FALSE(result.timedOut);
    ASSERT_EQ(result.exitCode, 0) << dir->read("error.txt");
    EXPECT_EQ(result.output, "stopped after 61 frames\n");

    const std::vector<float> samples = readDiskOutput(raw);
    constexpr std::size_t WINDOW = 256;
    const std::vector<double> levels = envelope(samples, WINDOW);
    std::size_t start = 0;
    while (start < levels.size() && levels[start] == 0.0)
        ++start;
    ASSERT_LT(start + 40, levels.size()) << "no sound in " << samples.size() << " samples";
    const double rate = outputRate(samples, (start + 2) * WINDOW, (start + 30) * WINDOW);
    ASSERT_GT(rate, 8000.0);
    const auto seconds = [&](std::size_t windows) { return static_cast<double>(windows * WINDOW) / rate; };

    // The tone: sine amplitude 0.8 at half volume.
    const double expected = TONE_AMPLITUDE * 0.5;
    std::size_t fadeStart = start + 1;
    while (fadeStart < levels.size() && levels[fadeStart] > 0.97 * expected)
        ++fadeStart;
    for (std::size_t i = start + 1; i < fadeStart; ++i)
        ASSERT_NEAR(levels[i], expected, 0.03 * expected) << "window " << i;
    std::size_t fadeEnd = fadeStart;
    while (fadeEnd < levels.size() && levels[fadeEnd] > 0.0)
        ++fadeEnd;
    for (std::size_t i = fadeStart + 1; i < fadeEnd; ++i)
        ASSERT_LE(levels[i], levels[i - 1] + 0.002 * expected) << "the fade rises at window " << i;
    for (std::size_t i = fadeEnd; i < levels.size(); ++i)
        ASSERT_EQ(levels[i], 0.0) << "sound after the fade at window " << i;

    const double silence = seconds(start), held = seconds(fadeStart - start), fade = seconds(fadeEnd - fadeStart),
                 after = seconds(levels.size() - fadeEnd);
    RecordProperty("silence_ms", static_cast<int>(silence * 1000));
    RecordProperty("held_ms", static_cast<int>(held * 1000));
    RecordProperty("fade_ms", static_cast<int>(fade * 1000));
    std::printf("silence %.3f s, tone %.3f s, fade %.3f s, silence %.3f s, rate %.0f\n", silence, held, fade, after, rate);
    // Each part lasts 30 frames or more, so each spans many windows whatever the scheduling.
    EXPECT_GT(fadeStart - start, 10u);
    EXPECT_GT(fadeEnd - fadeStart, 10u) << "a fade, not a cut";
    EXPECT_GT(levels.size() - fadeEnd, 10u);
}

// The sprites example with Space pressed in frame 30 (a replayed recording): its music, from
// the archive, sounds from the start and has faded to silence by the last frame.
TEST(AudioProgram, SpritesExampleFadesItsMusicOutByItsLastFrame)
{
    ProgramDir dir(std::filesystem::path(QV_SOURCE_DIR) / "examples/sprites");
    std::string recording = "# quorvantis input 1\n";
    for (int frame = 0; frame < 130; ++frame)
        recording += frame == 30 ? "key.space\n" : "\n";
    dir.write("play.txt", recording);
    const std::filesystem::path raw = dir.path() / "output.raw";
    const ProgramResult result = runProgram(dir.path(), {"--replay", (dir.path() / "play.txt").string()},
                                            std::chrono::seconds(60),
                                            {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + raw.string()});
    ASSERT_FALSE(result.timedOut);
    ASSERT_EQ(result.exitCode, 0) << dir.read("error.txt");

    const std::vector<double> levels = envelope(readDiskOutput(raw), 256);
    std::size_t start = 0;
    while (start < levels.size() && levels[start] == 0.0)
        ++start;
    ASSERT_LT(start + 40, levels.size()) << "no music";
    const double early = *std::max_element(levels.begin() + start, levels.begin() + start + 40);
    const double last = *std::max_element(levels.end() - 4, levels.end());
    EXPECT_GT(early, 0.1);
    EXPECT_LT(last, early / 20) << "the music has faded out";
}
