// File data held whole in memory: what the graphics file loader hands out for small files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/IFileData.h"

namespace Quorvantis {

class StaticFileData : public QvGraphics::IFileData {
public:
    StaticFileData(std::u16string path, std::vector<std::uint8_t> bytes)
        : path_(std::move(path)), bytes_(std::move(bytes)) {}

    const std::u16string& getPath() const override { return path_; }
    std::uint32_t getSize() const override { return std::uint32_t(bytes_.size()); }
    std::uint32_t read(void* buffer, std::uint32_t offset, std::uint32_t length) override;

private:
    std::u16string path_;
    std::vector<std::uint8_t> bytes_;
};

} // namespace Quorvantis
