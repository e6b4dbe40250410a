// Streams for the text reader and writer tests: a memory stream that owns its bytes, and one
// that collects what a writer writes.
#pragma once

#include "io/MemoryStream.h"

#include <memory>
#include <string>
#include <vector>

namespace QvTest {

class OwningMemoryStream : public QvIO::Core::MemoryStream {
public:
    explicit OwningMemoryStream(std::string bytes, uint32_t room = 0) : bytes_(std::move(bytes)) {
        if (room > bytes_.size()) bytes_.resize(room);
        open(bytes_.data(), static_cast<uint32_t>(bytes_.size()));
    }
    // What has been written so far, from the start up to the position (at close, once closed).
    std::string written() {
        int32_t end = isClosed() ? closedAt_ : tell();
        return end > 0 ? bytes_.substr(0, static_cast<size_t>(end)) : std::string();
    }
    bool close() override {
        if (!isClosed()) closedAt_ = tell();
        return QvIO::Core::MemoryStream::close();
    }

private:
    std::string bytes_;
    int32_t closedAt_ = 0;
};

inline std::shared_ptr<OwningMemoryStream> bytesStream(std::string bytes) {
    return std::make_shared<OwningMemoryStream>(std::move(bytes));
}

inline std::shared_ptr<OwningMemoryStream> captureStream(uint32_t room = 1 << 16) {
    return std::make_shared<OwningMemoryStream>(std::string(), room);
}

} // namespace QvTest
