// Plain stdio: one write and one flush per frame.
#include "input/FrameRecorder.h"

#include "input/FrameText.h"

#include <cerrno>
#include <cstring>

namespace QvInput {

std::unique_ptr<FrameRecorder> FrameRecorder::open(const std::filesystem::path& file, std::string& error)
{
    std::FILE* handle = std::fopen(file.c_str(), "wb");
    if (!handle) {
        error = "cannot create " + file.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    std::unique_ptr<FrameRecorder> recorder(new FrameRecorder(handle));
    const std::string header = std::string(FrameFileHeader) + "\n";
    if (std::fputs(header.c_str(), handle) == EOF || std::fflush(handle) != 0) {
        error = "cannot write " + file.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    return recorder;
}

FrameRecorder::~FrameRecorder()
{
    std::fclose(file_);
}

bool FrameRecorder::write(const InputState& state)
{
    if (failed_)
        return false;
    const std::string line = formatFrame(state) + "\n";
    failed_ = std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fflush(file_) != 0;
    return !failed_;
}

} // namespace QvInput
