// The device-independent index storage: a byte array with a revision number that changes
// whenever the bytes may have changed, so a backend knows when to re-upload.
#pragma once

#include <vector>

#include "graphics/IIndexBuffer.h"
#include "graphics/Types.h"

namespace QvGraphics {

class IndexBuffer : public IIndexBuffer {
public:
    IndexBuffer(int format, int storage);
    int getFormat() const override { return format_; }
    int getStorage() const override { return storage_; }
    std::uint32_t getCount() const override;
    std::uint32_t getIndexSize() const override { return std::uint32_t(indexSize(format_)); }
    std::uint32_t getSize() const override { return std::uint32_t(bytes_.size()); }
    std::uint8_t* indexAt(std::uint32_t i) override;
    void clear() override;
    bool append(const void* bytes, std::size_t size) override;

    const std::uint8_t* bytes() const { return bytes_.data(); }
    std::uint64_t revision() const { return revision_; }

private:
    int format_;
    int storage_;
    std::vector<std::uint8_t> bytes_;
    std::uint64_t revision_ = 0;
};

} // namespace QvGraphics
