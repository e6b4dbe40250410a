// Cost of a video's frame refresh on OpenGL (headless: SDL_VIDEODRIVER=offscreen on llvmpipe):
// one new decoded frame copied into the video's texture per iteration, as at every frame
// start of a program playing a video at least as fast as the program runs. Reports frames
// per second for the frame sizes given. And the time to open a video (GStreamer pre-roll to
// the first picture, then teardown) on a 640 x 480 VP8 file made with gst-launch-1.0.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/IVideoLoader.h"
#include "graphics/Video.h"
#include "graphics/VideoData.h"
#include "graphics/gl/GlEngine.h"
#include "GlWindow.h"
#include "io/FileManagerSetup.h"
#include "io/Unicode.h"

namespace {

using namespace QvGraphics;

// A player that has a new frame every time it is asked.
class EndlessPlayer : public IVideoPlayer {
public:
    EndlessPlayer(std::uint16_t width, std::uint16_t height) : width_(width), height_(height) {}
    bool run() override { return true; }
    bool pause() override { return true; }
    bool isRunning() override { return true; }
    bool isEnded() override { return false; }
    bool seek(double) override { return true; }
    double getPosition() override { return 1.0; }
    double getDuration() override { return 60.0; }
    bool setGain(double) override { return true; }
    std::uint16_t getWidth() override { return width_; }
    std::uint16_t getHeight() override { return height_; }
    bool takeFrame(std::vector<std::uint8_t>& frame) override {
        frame.resize(std::size_t(width_) * height_ * 4);
        std::memset(frame.data(), ++shade_, frame.size());
        return true;
    }

private:
    std::uint16_t width_;
    std::uint16_t height_;
    std::uint8_t shade_ = 0;
};

void BM_VideoFrameOpenGl(benchmark::State& state) {
    const auto width = std::uint16_t(state.range(0)), height = std::uint16_t(state.range(1));
    QvGraphicsBench::GlWindow gl(state, 64, 64, false);
    const auto& engine = gl.engine();
    if (!engine) return;
    {
        Video video(std::make_shared<VideoData>(std::make_shared<EndlessPlayer>(width, height)),
                    engine->createTexture(width, height, FORMAT_ARGB));
        for (auto _ : state) video.onFrameStart();
        state.SetItemsProcessed(state.iterations());
        state.SetBytesProcessed(state.iterations() * std::int64_t(width) * height * 4);
    }
}
BENCHMARK(BM_VideoFrameOpenGl)->Args({320, 240})->Args({640, 480})->Args({1280, 720})->Unit(benchmark::kMillisecond);

class PathOnly : public IFileData {
public:
    explicit PathOnly(std::u16string path) : path_(std::move(path)) {}
    const std::u16string& getPath() const override { return path_; }
    std::uint32_t getSize() const override { return 0; }
    std::uint32_t read(void*, std::uint32_t, std::uint32_t) override { return 0; }

private:
    std::u16string path_;
};

void BM_VideoOpen(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "qv-video-bench";
    std::filesystem::create_directories(dir);
    const auto file = dir / "open.webm";
    const std::string make = "gst-launch-1.0 -q videotestsrc num-buffers=50 ! video/x-raw,width=640,height=480,"
                             "framerate=25/1 ! vp8enc ! webmmux ! filesink location=" + file.string() + " > /dev/null 2>&1";
    if (!std::filesystem::exists(file) && std::system(make.c_str()) != 0) {
        state.SkipWithError("gst-launch-1.0 could not make the video");
        return;
    }
    auto loader = createVideoLoader(QvIO::createFileManager(QvIO::utf8ToUtf16((dir / "none").string()),
                                                            QvIO::utf8ToUtf16(dir.string())));
    const auto data = std::make_shared<PathOnly>(QvIO::utf8ToUtf16(file.string()));
    for (auto _ : state) {
        auto video = loader->load(data);
        if (!video) {
            state.SkipWithError("the video did not open");
            return;
        }
    }
}
BENCHMARK(BM_VideoOpen)->Unit(benchmark::kMillisecond);

} // namespace
