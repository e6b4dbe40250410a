// An archive source over its own copy of a block of bytes.
#pragma once

#include "io/archive/ISource.h"

#include <memory>
#include <vector>

namespace Qva {

class MemorySource : public ISource {
public:
    // A copy of the bytes; an empty handle for a null pointer or a count of 0.
    static std::shared_ptr<MemorySource> create(const void* data, uint32_t size);
    // Takes over the bytes without copying; an empty handle for an empty vector.
    static std::shared_ptr<MemorySource> create(std::vector<uint8_t> bytes);

    explicit MemorySource(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

    void close() override;
    bool seek(uint32_t position) override;
    uint32_t tell() override;
    uint32_t size() override;
    uint32_t read(void* buffer, uint32_t count) override;

private:
    std::vector<uint8_t> bytes_;
    uint32_t position_ = 0;
};

} // namespace Qva
