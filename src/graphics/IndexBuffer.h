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
    // The largest index in the buffer (0 when empty), worked out once per revision, so that a
    // backend can check a whole buffer against its vertices without scanning every draw.
    std::uint32_t largestIndex() const;
    // Whether the buffer is quads drawn alike: groups of six indices over four corners, each
    // group the first moved on by four corners a group (worked out with the largest index).
    // Such a draw can be cut into pieces that each start at the first group.
    bool repeatsQuads() const;

private:
    void analyse() const;

    int format_;
    int storage_;
    std::vector<std::uint8_t> bytes_;
    std::uint64_t revision_ = 0;
    mutable std::uint64_t analysedRevision_ = UINT64_MAX;
    mutable std::uint32_t largest_ = 0;
    mutable bool repeatsQuads_ = false;
};

} // namespace QvGraphics
