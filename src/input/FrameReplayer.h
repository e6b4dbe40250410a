// Reads a recording back frame by frame. The whole file is checked when it is opened, so a
// broken recording is refused before the program starts rather than in the middle of a run.
#pragma once

#include "input/InputState.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace QvInput {

class FrameReplayer {
public:
    // The longest line a recording may hold (every input held at once needs about 1.5 KiB).
    static constexpr size_t MaxLineLength = 8192;

    // Opens and checks the file; empty with a message ("FILE:LINE: what") on failure.
    static std::unique_ptr<FrameReplayer> open(const std::filesystem::path& file, std::string& error);
    ~FrameReplayer();
    FrameReplayer(const FrameReplayer&) = delete;
    FrameReplayer& operator=(const FrameReplayer&) = delete;

    // The next frame; false at the end of the recording (or when the file changed since it was
    // checked and no longer reads, see error()).
    bool next(InputState& state);
    // Why next() stopped early; empty at a plain end.
    const std::string& error() const { return error_; }
    // Frames in the recording, as counted when it was opened.
    size_t frameCount() const { return frames_; }

private:
    FrameReplayer(std::FILE* file, std::filesystem::path path) : file_(file), path_(std::move(path)) {}
    // Reads up to the next frame line, skipping comments; false at the end or on an error.
    bool readFrame(InputState& state, std::string& error);

    std::FILE* file_;
    std::filesystem::path path_;
    size_t line_ = 0;
    size_t frames_ = 0;
    std::string error_;
};

} // namespace QvInput
