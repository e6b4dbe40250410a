// An archive source over a file opened for binary reading.
#pragma once

#include "io/archive/ISource.h"

#include <cstdio>
#include <string>

namespace Qva {

class FileSource : public ISource {
public:
    FileSource() = default;
    ~FileSource() override;
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    // Opens the file (runtime path, looked up as the disk layer does); closes any other first.
    // Anything but a regular file (a directory, a pipe, a device) is refused without waiting.
    bool open(const std::u16string& path);

    void close() override;
    bool seek(uint32_t position) override;
    uint32_t tell() override;
    // Files of 4 GiB or more report 0xFFFFFFFF.
    uint32_t size() override;
    uint32_t read(void* buffer, uint32_t count) override;

private:
    std::FILE* file_ = nullptr;
};

} // namespace Qva
