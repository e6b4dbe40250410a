// Writes a recording: the header line, then one line per frame (FrameText.h). Every line is
// flushed as it is written, so a recording survives a crash of the program it records.
#pragma once

#include "input/InputState.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace QvInput {

class FrameRecorder {
public:
    // Creates the file, or empties one that is empty or an earlier recording, and writes the
    // header; empty with a message on failure. Any other existing file is left untouched.
    static std::unique_ptr<FrameRecorder> open(const std::filesystem::path& file, std::string& error);
    ~FrameRecorder();
    FrameRecorder(const FrameRecorder&) = delete;
    FrameRecorder& operator=(const FrameRecorder&) = delete;

    // Appends the frame's line. After a write error nothing more is written; false from then on.
    bool write(const InputState& state);

private:
    explicit FrameRecorder(std::FILE* file) : file_(file) {}

    std::FILE* file_;
    bool failed_ = false;
};

} // namespace QvInput
