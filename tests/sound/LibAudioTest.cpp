// The Audio library's life in a machine: one sound system at a time, fades advanced by the
// end-of-frame hook, and script objects that outlive the library's unload.
#include "sound/LibAudio.h"

#include "io/FileManagerSetup.h"
#include "io/Unicode.h"
#include "script/ScriptTestSupport.h"
#include "sound/SoundSystem.h"
#include "SoundTestSupport.h"

#include <gtest/gtest.h>

using namespace Quorvantis;

namespace {

// SetUp writes tone.wav, makes the test folder the current directory, points the file manager at
// it and loads the Audio library. TearDown unloads the library before dropping the list, then
// restores the previous directory.
class LibAudio : public QvTest::MachineTest {
protected:
    void SetUp() override
    {
        MachineTest::SetUp();
        QvTest::WavFormat f;
        // f.rate frames at f.rate is one second; the expected length of 44100 shows the rate is
        // 44.1 kHz.
        m_wav = QvTest::makeWav(f, QvTest::sinePcm16(f.rate, 2, f.rate, 440.0, 0.5));
        write("tone.wav", m_wav);
        // Relative paths resolve against the current directory, as in the host.
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_dir);
        ASSERT_TRUE(QvIO::setupFileManager(u"", QvIO::utf8ToUtf16(m_dir.string())));
        m_libraries = std::make_unique<LibraryList>(m_vm);
        ASSERT_TRUE(m_libraries->load(createAudioLibrary()));
    }
    void TearDown() override
    {
        // Unload runs before the machine is torn down, so the library goes while the VM it was
        // loaded into still exists.
        m_libraries->unload();
        m_libraries.reset();
        std::filesystem::current_path(m_previous);
        MachineTest::TearDown();
    }

    void write(const std::string& name, const QvTest::Bytes& bytes)
    {
        std::ofstream(m_dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                            static_cast<std::streamsize>(bytes.size()));
    }
    // Evaluates a script body and returns its result as UTF-8. A failed evaluation becomes
    // "<failed>", so it shows up as a mismatched string.
    std::string value(const std::string& body)
    {
        const auto result = eval(QvIO::utf8ToUtf16(body));
        return result ? QvIO::utf16ToUtf8(*result) : "<failed>";
    }

    std::unique_ptr<LibraryList> m_libraries;
    std::filesystem::path m_previous;
    QvTest::Bytes m_wav; // tone.wav: a second of 44.1 kHz stereo
};

} // namespace

TEST_F(LibAudio, OnlyOneSoundSystemAtATime)
{
    // A second library's onLoad is refused while the first one's sound system is up, and the first
    // stays usable.
    EXPECT_FALSE(createAudioLibrary()->onLoad(m_vm));
    EXPECT_TRUE(QvSound::isInitialized()) << "the refused second library leaves the first one's system up";
    EXPECT_EQ(value("return Audio.Sound(\"tone.wav\").getLength();"), "44100");
}

TEST_F(LibAudio, OggVorbisFilesPlayLikeWavFiles)
{
    const QvTest::Bytes ogg = QvTest::encodeOgg(m_wav);
    // encodeOgg returns empty bytes when the encoder tool is absent, and then the test is skipped.
    if (ogg.empty())
        GTEST_SKIP() << "oggenc (vorbis-tools) is not installed";
    write("tone.ogg", ogg);
    // Looping from frame 22050 is accepted, but from 44100, the sound's length, it returns null.
    EXPECT_EQ(value("local tone = Audio.Sound(\"tone.ogg\");"
                    "return tone.getLength() + \" \" + (tone.loop() != null) + \" \""
                    "  + (tone.loop(0, 0, 22050) != null) + \" \" + (tone.loop(0, 0, 44100) != null);"),
              "44100 true true false");
}

TEST_F(LibAudio, EndOfFrameAdvancesFades)
{
    // A two-frame fade to 0. Read after each of three endFrame calls, the volume is 1, 0.5, 0.
    ASSERT_EQ(value("::tone <- Audio.Sound(\"tone.wav\"); tone.loop(); return tone.fade(2, 0.0);"), "true");
    std::string volumes;
    for (int i = 0; i < 3; ++i) {
        m_libraries->endFrame();
        volumes += value("return tone.getVolume();") + " ";
    }
    EXPECT_EQ(volumes, "1 0.5 0 ");
}

TEST_F(LibAudio, ScriptClassesDerivedFromGroupAreGroups)
{
    // A script class extending Audio.Group works as a sound's group: pausing it pauses the sound.
    EXPECT_EQ(value("class Music extends Audio.Group {}"
                    "local music = Music();"
                    "local tone = Audio.Sound(\"tone.wav\", music);"
                    "music.loop();"
                    "music.pause();"
                    "return tone.isPaused();"),
              "true");
}

TEST_F(LibAudio, UnloadTakesTheSoundSystemDownUnderObjectsTheScriptKeeps)
{
    ASSERT_EQ(value("::tone <- Audio.Sound(\"tone.wav\");"
                    "::channel <- tone.loop();"
                    "return channel.isPlaying();"),
              "true");
    // The script still holds tone and channel after the unload. The channel reports that it is not
    // playing and is invalid, play() gives null, and the length is still answered.
    m_libraries->unload();
    EXPECT_FALSE(QvSound::isInitialized());
    EXPECT_EQ(value("return channel.isPlaying() + \" \" + channel.isInvalid() + \" \" + (tone.play() == null) + \" \""
                    "  + tone.isPlaying() + \" \" + tone.getLength();"),
              "false true true false 44100");
}
