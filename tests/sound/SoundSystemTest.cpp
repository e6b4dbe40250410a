// The sound system: its context and factories, and fades and delayed stops counted in updates
// (one per frame).
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "sound/MixedSoundLoader.h"
#include "sound/SoundSystem.h"
#include "SoundModelSupport.h"

using namespace QvTest;

namespace {

// Serves in-memory files by exact path. An unknown path gives null, which createSound passes on as
// null (see "missing.wav").
class MapFileLoader : public QvSound::IFileLoader {
public:
    std::shared_ptr<QvSound::IFileData> load(const std::u16string& path) override
    {
        const auto it = files.find(path);
        return it == files.end() ? nullptr : fileData(it->second);
    }
    std::map<std::u16string, Bytes> files;
};

// The sound system up on a recording engine that only the context holds, with a file
// "tone.wav" (a second of sound) and "text.wav" (not a sound).
class SoundSystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fixture keeps only a weak_ptr, so the context holds the sole strong reference. This
        // lets a test see finalize free the engine.
        auto engine = std::make_shared<RecordingEngine>();
        m_engine = engine;
        auto files = std::make_shared<MapFileLoader>();
        WavFormat f;
        f.rate = RecordingEngine::RATE;
        files->files[u"tone.wav"] = makeWav(f, sinePcm16(RecordingEngine::RATE, 2, f.rate, 440.0, 0.5));
        files->files[u"text.wav"] = Bytes{'h', 'e', 'l', 'l', 'o'};
        auto loaders = std::make_shared<QvSound::MixedSoundLoader>();
        loaders->add(std::make_shared<QvSound::WavSoundLoader>());
        // If initialize fails, the ASSERT ends SetUp, and the test body does not run.
        ASSERT_TRUE(QvSound::initialize(engine, files, loaders));
    }
    // Some tests finalize on their own, so finalize is called a second time here on an already
    // finalized system.
    void TearDown() override { QvSound::finalize(); }

    // lock() gives null once the context has let the engine go, so this must only be used while
    // the system is initialized.
    RecordingEngine& engine() { return *m_engine.lock(); }
    std::shared_ptr<QvSound::IBuffer> voice(std::size_t i) { return engine().voice(i); }
    // Volumes of the voice after each of `updates` updates.
    std::vector<float> volumesOver(int updates, std::size_t voiceIndex = 0)
    {
        std::vector<float> volumes;
        for (int i = 0; i < updates; ++i) {
            QvSound::update();
            auto v = voice(voiceIndex);
            // The volume is read from the voice itself, so it is the product of every factor that
            // reaches it.
            volumes.push_back(v ? v->getVolume() : -1.0f);
        }
        return volumes;
    }

    std::weak_ptr<RecordingEngine> m_engine;
};

} // namespace

TEST_F(SoundSystemTest, StartsOnceAndOnlyWithAnEngine)
{
    // SetUp has already initialized the system, so a second initialize is refused. After finalize,
    // a null engine is refused and leaves the system uninitialized, so both factories give null.
    EXPECT_TRUE(QvSound::isInitialized());
    EXPECT_FALSE(QvSound::initialize(std::make_shared<RecordingEngine>(), nullptr, nullptr));
    QvSound::finalize();
    EXPECT_FALSE(QvSound::initialize(nullptr, nullptr, nullptr));
    EXPECT_FALSE(QvSound::isInitialized());
    EXPECT_EQ(QvSound::createSound(u"tone.wav"), nullptr);
    EXPECT_EQ(QvSound::createGroup(), nullptr);
}

TEST_F(SoundSystemTest, MakesSoundsOfKnownFilesOnly)
{
    auto sound = QvSound::createSound(u"tone.wav");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->getLength(), RecordingEngine::RATE);
    EXPECT_EQ(QvSound::createSound(u"missing.wav"), nullptr);
    EXPECT_EQ(QvSound::createSound(u"text.wav"), nullptr);

    auto group = QvSound::createGroup();
    auto child = QvSound::createGroup(group);
    auto member = QvSound::createSound(u"tone.wav", child);
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->getGroup(), child);
    EXPECT_EQ(child->getGroup(), group);
    // Passing an explicit null group is refused, unlike the overload without a group.
    EXPECT_EQ(QvSound::createSound(u"tone.wav", nullptr), nullptr);
    EXPECT_EQ(QvSound::createGroup(nullptr), nullptr);
}

// A sound, a channel and a pending fade are all kept across finalize. The expired engine shows
// that nothing else held it, and a callback count of 0 shows the fade was dropped.
TEST_F(SoundSystemTest, FinalizeTakesTheEngineDownUnderKeptObjects)
{
    auto sound = QvSound::createSound(u"tone.wav");
    auto channel = sound->play(0);
    QvSound::fade(sound, 100, 0.0f);
    QvSound::finalize();
    EXPECT_TRUE(m_engine.expired());
    EXPECT_EQ(QvSound::getCallbackCount(), 0u);
    EXPECT_TRUE(channel->isInvalid());
    EXPECT_EQ(sound->play(0), nullptr);
}

// The first update keeps the starting 1.0, and each later one steps down by 1/60. Update 31 gives
// 1 − 30/60 = 0.5, and update 61 gives 0.
TEST_F(SoundSystemTest, FadeSetsOneStepPerUpdateAndEndsExactlyAtItsTarget)
{
    auto sound = QvSound::createSound(u"tone.wav");
    sound->loop(0, 0, 0);
    ASSERT_TRUE(QvSound::fade(sound, 60, 0.0f));
    const std::vector<float> volumes = volumesOver(63);
    EXPECT_FLOAT_EQ(volumes[0], 1.0f);   // the first update
    EXPECT_FLOAT_EQ(volumes[30], 0.5f);  // the 31st
    EXPECT_FLOAT_EQ(volumes[60], 0.0f);  // the 61st
    for (int i = 1; i <= 60; ++i)
        EXPECT_LT(volumes[i], volumes[i - 1]) << "update " << i + 1;
    EXPECT_TRUE(sound->isPlaying()) << "a fade alone does not stop";
    EXPECT_EQ(QvSound::getCallbackCount(), 0u) << "finished at the 62nd update, dropped at the 63rd";
}

TEST_F(SoundSystemTest, FadeFromAGivenVolumeOnAChannel)
{
    auto sound = QvSound::createSound(u"tone.wav");
    auto channel = sound->loop(0, 0, 0);
    // The step is (1.0 − 0.2) / 4 = 0.2. The first update sets the given start, 0.2, and the fifth
    // reaches 1.0, where the volume stays.
    ASSERT_TRUE(QvSound::fade(channel, 4, 0.2f, 1.0f));
    const std::vector<float> volumes = volumesOver(6);
    const std::vector<float> expected{0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.0f};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(volumes[i], expected[i], 1e-6f) << "update " << i + 1;
    EXPECT_FLOAT_EQ(channel->getVolume(), 1.0f);
    // The voice plays at the sound's factor times the channel's, and only the channel's factor
    // changed.
    EXPECT_FLOAT_EQ(sound->getVolume(), 1.0f) << "the channel's own factor moved, not the sound's";
    // A null target is refused for fade and for fadeOut alike.
    EXPECT_FALSE(QvSound::fade(std::shared_ptr<QvSound::IChannel>(), 4, 0.0f));
    EXPECT_FALSE(QvSound::fadeOut(std::shared_ptr<QvSound::ISound>(), 4));
}

TEST_F(SoundSystemTest, FadeOutStopsInTheUpdateThatReachesZero)
{
    auto group = QvSound::createGroup();
    auto sound = QvSound::createSound(u"tone.wav", group);
    sound->loop(0, 0, 0);
    // Following the same steps, update k sets 1 − (k − 1)/10. After 10 updates the volume is 0.1,
    // and the 11th reaches 0 and stops the sound.
    ASSERT_TRUE(QvSound::fadeOut(group, 10));
    for (int i = 0; i < 10; ++i)
        QvSound::update();
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_GT(voice(0)->getVolume(), 0.0f);
    QvSound::update(); // the 11th
    EXPECT_FLOAT_EQ(group->getVolume(), 0.0f);
    EXPECT_FALSE(sound->isPlaying());
}

TEST_F(SoundSystemTest, FadeOutOverNoFramesStopsAtOnce)
{
    auto sound = QvSound::createSound(u"tone.wav");
    sound->loop(0, 0, 0);
    sound->setVolume(0.7f);
    // Over 0 frames the first update stops the sound but leaves 0.7, and the second sets the
    // target.
    ASSERT_TRUE(QvSound::fadeOut(sound, 0));
    QvSound::update();
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_FLOAT_EQ(sound->getVolume(), 0.7f) << "the first step of a fade over 0 frames changes nothing";
    QvSound::update();
    EXPECT_FLOAT_EQ(sound->getVolume(), 0.0f);
}

TEST_F(SoundSystemTest, FadeOfATargetThatStopsEndsAtItsTargetAtOnce)
{
    auto sound = QvSound::createSound(u"tone.wav");
    auto channel = sound->play(0);
    // Once the channel is stopped, the next update jumps straight to 0.25 instead of stepping over
    // 1000 updates. The update after that drops the fade.
    ASSERT_TRUE(QvSound::fade(sound, 1000, 0.25f));
    QvSound::update();
    channel->stop();
    QvSound::update();
    EXPECT_FLOAT_EQ(sound->getVolume(), 0.25f);
    QvSound::update();
    EXPECT_EQ(QvSound::getCallbackCount(), 0u);
}

// Volumes outside [0, 1] and NaN are refused, whether given as the start or the target. A refused
// fade registers nothing and leaves every volume at 1.0.
TEST_F(SoundSystemTest, FadeWithAVolumeTheSettersRefuseIsRefused)
{
    auto sound = QvSound::createSound(u"tone.wav");
    auto channel = sound->loop(0, 0, 0);
    const float nan = std::nanf("");
    struct Case { float from, to; } cases[] = {{0.5f, 1.5f}, {-0.1f, 0.5f}, {0.5f, nan}, {nan, 0.0f}, {2.0f, -1.0f}};
    for (const Case& c : cases) {
        EXPECT_FALSE(QvSound::fade(sound, 4, c.from, c.to)) << c.from << " to " << c.to;
        EXPECT_FALSE(QvSound::fade(channel, 4, c.from, c.to)) << c.from << " to " << c.to;
    }
    for (float to : {1.5f, -1.0f, nan, 5.0f}) {
        EXPECT_FALSE(QvSound::fade(sound, 4, to)) << to;
        EXPECT_FALSE(QvSound::fade(channel, 4, to)) << to;
    }
    EXPECT_EQ(QvSound::getCallbackCount(), 0u);
    volumesOver(6);
    EXPECT_FLOAT_EQ(sound->getVolume(), 1.0f);
    EXPECT_FLOAT_EQ(voice(0)->getVolume(), 1.0f);
    EXPECT_TRUE(QvSound::fade(sound, 4, 0.0f, 1.0f)) << "the ends of the range are volumes";
}
