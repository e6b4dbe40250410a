// The Audio library as a script meets it: program folders (tests/programs/audio/<case>) run
// by the quorvantis executable, with their sound files written here. The envelope case plays
// through SDL's disk driver and reads back what the device was given.
#include <gtest/gtest.h>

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
    return dir;
}

ProgramResult run(const ProgramDir& dir, const std::vector<std::string>& environment = {})
{
    return runProgram(dir.path(), {}, std::chrono::seconds(60), environment);
}

} // namespace

TEST(AudioProgram, WrongCallsRaiseTheirTextsAndRefusalsChangeNothing)
{
    auto dir = program("errors");
    const ProgramResult result = run(*dir);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0) << dir->read("error.txt");
    EXPECT_EQ(result.output,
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
              "channel false false false 1 1\n"
              "empty true false false false 0 false false\n");
}

TEST(AudioProgram, FadesCountFramesOfAProgramPacedByFwait)
{
    auto dir = program("fades");
    const ProgramResult result = run(*dir);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0) << dir->read("error.txt");
    EXPECT_EQ(result.output,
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
    auto dir = program("groups");
    const ProgramResult result = run(*dir);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0) << dir->read("error.txt");
    EXPECT_EQ(result.output,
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
