// File data that keeps its input stream open, for files too big to copy up front. It is
// read once, from the start, in one piece: the size is what the stream has left, and a read
// takes bytes from the stream's current position (the offset only shortens the length).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "graphics/IFileData.h"
#include "io/IInputStream.h"

namespace Quorvantis {

class StreamFileData : public QvGraphics::IFileData {
public:
    StreamFileData(std::u16string path, std::shared_ptr<QvIO::IInputStream> stream)
        : path_(std::move(path)), stream_(std::move(stream)) {}

    const std::u16string& getPath() const override { return path_; }
    std::uint32_t getSize() const override;
    std::uint32_t read(void* buffer, std::uint32_t offset, std::uint32_t length) override;

private:
    std::u16string path_;
    std::shared_ptr<QvIO::IInputStream> stream_;
};

} // namespace Quorvantis
