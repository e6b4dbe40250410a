// An input stream over a deciphered copy of an archive entry; independent of the archive
// once made.
#pragma once

#include "io/IInputStream.h"

#include <vector>

namespace QvIO {

class QvaInputStream : public IInputStream {
public:
    explicit QvaInputStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

    // Discards the bytes; false when it was closed already.
    bool close() override;
    // True once closed; an empty entry is open and simply has nothing to read.
    bool isClosed() override;
    bool hasRemaining() override;
    bool seek(uint32_t position) override;
    int32_t tell() override;
    uint32_t length() override;
    uint32_t remaining() override;
    int peek() override;
    std::vector<uint8_t> read(uint32_t count) override;
    uint32_t read(void* buffer, uint32_t count) override;
    int readByte() override;
    std::vector<uint8_t> readAll() override;

private:
    std::vector<uint8_t> bytes_;
    uint32_t position_ = 0;
    bool closed_ = false;
};

} // namespace QvIO
