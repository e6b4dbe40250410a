// Small video files made once per test run with gst-launch-1.0 from GStreamer's test sources,
// plus broken variants. Tests skip when the tool or an encoder is missing.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

namespace QvGraphicsTest {

class VideoFiles {
public:
    // clip.ogv   Theora in Ogg, 64 x 48, 10 frames a second, 2 s, a moving ball
    // clip.webm  the same in VP8 in WebM
    // sound.ogv  Theora and Vorbis, 32 x 24, 1 s
    // bars.ogv   colour bars 350 x 24, 0.3 s; bars.bgra is its first frame as GStreamer decodes it
    // tone.ogg   Vorbis only
    // red64.ogv, bars64.ogv, red320.ogv, bars320.ogv: a second of red or of colour bars, 64 x 48
    //            or 320 x 240
    // grow.ogv   red64 then bars320 chained in one file; shrink.ogv red320 then bars64
    // garbage.ogv, truncated.ogv, empty.ogv, damaged.ogv (clip.ogv with its body overwritten)
    // half.ogv   the first half of clip.ogv (no whole page of pictures: nothing plays)
    // most.ogv   nine tenths of clip.ogv (plays up to its last whole page)
    static const VideoFiles& get() {
        static VideoFiles files;
        return files;
    }

    // Why the files could not be made; empty when they were.
    const std::string& missing() const { return missing_; }
    const std::filesystem::path& dir() const { return dir_; }
    std::vector<std::uint8_t> bytes(const std::string& name) const {
        std::ifstream in(dir_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    ~VideoFiles() {
        std::error_code error;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, error);
    }

private:
    VideoFiles() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qvvideo-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            missing_ = "no temporary directory";
            return;
        }
        dir_ = pattern;
        if (std::system("gst-launch-1.0 --version > /dev/null 2>&1") != 0) {
            missing_ = "gst-launch-1.0 is not installed (gstreamer1.0-tools)";
            return;
        }
        const std::string raw = "! video/x-raw,width=64,height=48,framerate=10/1 ";
        // One second of a test pattern at a size, in Theora.
        const auto part = [](const char* pattern, int width, int height) {
            return std::string("videotestsrc num-buffers=10 pattern=") + pattern + " ! video/x-raw,width=" +
                   std::to_string(width) + ",height=" + std::to_string(height) + ",framerate=10/1 ! theoraenc ! oggmux";
        };
        const struct {
            const char* name;
            std::string pipeline;
        } made[] = {
            {"clip.ogv", "videotestsrc num-buffers=20 pattern=ball " + raw + "! theoraenc ! oggmux"},
            {"clip.webm", "videotestsrc num-buffers=20 pattern=ball " + raw + "! vp8enc ! webmmux"},
            {"sound.ogv", "videotestsrc num-buffers=10 pattern=ball ! video/x-raw,width=32,height=24,framerate=10/1 "
                          "! theoraenc ! queue ! oggmux name=mux audiotestsrc num-buffers=10 samplesperbuffer=4410 "
                          "! audio/x-raw,rate=44100 ! vorbisenc ! queue ! mux. mux."},
            {"bars.ogv", "videotestsrc num-buffers=3 pattern=smpte ! video/x-raw,width=350,height=24,framerate=10/1 "
                         "! theoraenc ! oggmux"},
            {"bars.bgra", "filesrc location=" + (dir_ / "bars.ogv").string() +
                              " ! oggdemux ! theoradec ! videoconvert ! video/x-raw,format=BGRA"},
            {"tone.ogg", "audiotestsrc num-buffers=10 ! vorbisenc ! oggmux"},
            {"red64.ogv", part("red", 64, 48)},
            {"bars64.ogv", part("smpte", 64, 48)},
            {"red320.ogv", part("red", 320, 240)},
            {"bars320.ogv", part("smpte", 320, 240)},
        };
        for (const auto& file : made) {
            const std::string command = "gst-launch-1.0 -q " + file.pipeline + " ! filesink location=" +
                                        (dir_ / file.name).string() + " > /dev/null 2>&1";
            std::error_code error;
            if (std::system(command.c_str()) != 0 || std::filesystem::file_size(dir_ / file.name, error) == 0) {
                missing_ = std::string("gst-launch-1.0 could not make ") + file.name + " (GStreamer plug-ins missing?)";
                return;
            }
        }
        const auto clip = bytes("clip.ogv");
        if (clip.size() <= 4096) {
            missing_ = "clip.ogv came out too small";
            return;
        }
        write("truncated.ogv", {clip.begin(), clip.begin() + 200});
        write("half.ogv", {clip.begin(), clip.begin() + std::ptrdiff_t(clip.size() / 2)});
        write("most.ogv", {clip.begin(), clip.begin() + std::ptrdiff_t(clip.size() * 9 / 10)});
        // Chained Ogg: one stream after the other in one file, the picture size changing.
        for (const auto& [name, first, second] : {std::tuple{"grow.ogv", "red64.ogv", "bars320.ogv"},
                                                  std::tuple{"shrink.ogv", "red320.ogv", "bars64.ogv"}}) {
            auto chain = bytes(first);
            const auto next = bytes(second);
            chain.insert(chain.end(), next.begin(), next.end());
            write(name, chain);
        }
        write("empty.ogv", {});
        std::vector<std::uint8_t> noise(clip.size());
        std::uint32_t seed = 12345;
        for (auto& b : noise) b = std::uint8_t((seed = seed * 1103515245u + 12345u) >> 24);
        write("garbage.ogv", noise);
        auto damaged = clip;
        std::copy(noise.begin() + 4096, noise.end(), damaged.begin() + 4096);
        write("damaged.ogv", damaged);
    }

    void write(const std::string& name, const std::vector<std::uint8_t>& data) const {
        std::ofstream(dir_ / name, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), data.size());
    }

    std::filesystem::path dir_;
    std::string missing_;
};

// Skips the running test when the files could not be made.
#define QV_REQUIRE_VIDEO_FILES()                                                      \
    do {                                                                               \
        if (!::QvGraphicsTest::VideoFiles::get().missing().empty())                   \
            GTEST_SKIP() << ::QvGraphicsTest::VideoFiles::get().missing();            \
    } while (0)

} // namespace QvGraphicsTest
