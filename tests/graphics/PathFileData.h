// File data that carries only a path: what a video loader reads, as it opens the file itself.
#pragma once

#include "graphics/IFileData.h"

namespace QvGraphicsTest {

class PathFileData : public QvGraphics::IFileData {
public:
    explicit PathFileData(std::u16string path) : path_(std::move(path)) {}
    const std::u16string& getPath() const override { return path_; }
    std::uint32_t getSize() const override { return 0; }
    std::uint32_t read(void*, std::uint32_t, std::uint32_t) override { return 0; }

private:
    std::u16string path_;
};

} // namespace QvGraphicsTest
