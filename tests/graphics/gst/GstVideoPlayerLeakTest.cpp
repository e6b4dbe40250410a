// Run in a process of its own under GStreamer's leak tracer (GST_TRACERS=leaks with
// G_DEBUG=fatal-warnings, see the CMake file): players that played, sought, looped, failed to
// open or were released while playing leave no GStreamer object behind, which the tracer
// checks when GStreamer shuts down. LeakSanitizer cannot see these: GStreamer allocates
// through GLib, whose allocations its suppressions cover.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "graphics/IVideoLoader.h"
#include "graphics/NullEngine.h"
#include "graphics/PathFileData.h"
#include "graphics/Video.h"
#include "graphics/VideoFiles.h"
#include "io/FileManagerSetup.h"
#include "io/TempDir.h"
#include "io/Unicode.h"

extern "C" void gst_deinit(void);

namespace QvGraphicsTest {

using namespace QvGraphics;

TEST(GstVideoPlayerLeaks, NothingOutlivesThePlayers) {
    QV_REQUIRE_VIDEO_FILES();
    const std::string dir = VideoFiles::get().dir().string();
    QvTest::ScopedCwd cwd(dir);
    auto loader = createVideoLoader(QvIO::createFileManager(QvIO::utf8ToUtf16(dir + "/none"), QvIO::utf8ToUtf16(dir)));
    auto load = [&](const char16_t* path) { return loader->load(std::make_shared<PathFileData>(path)); };
    {
        NullEngine engine;
        auto clip = load(u"clip.ogv");
        auto sound = load(u"sound.ogv");
        auto webm = load(u"clip.webm");
        ASSERT_TRUE(clip && sound && webm);
        Video video(clip, engine.createTexture(64, 48, FORMAT_ARGB));
        ASSERT_TRUE(video.play());
        ASSERT_TRUE(sound->loop());
        ASSERT_TRUE(sound->setVolume(0.5f));
        ASSERT_TRUE(webm->setCursor(1.5f));
        ASSERT_TRUE(webm->play());
        for (int i = 0; i < 60; ++i) {
            video.onFrameStart();
            sound->lockFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        for (const char16_t* path : {u"missing.ogv", u"empty.ogv", u"garbage.ogv", u"truncated.ogv", u"tone.ogg"})
            EXPECT_FALSE(load(path));
    }
    gst_deinit();
}

} // namespace QvGraphicsTest
