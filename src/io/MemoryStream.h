// A byte stream over a caller's buffer, which it neither owns nor grows. The buffer must
// outlive the stream's use of it.
#pragma once

#include "io/IIoStream.h"

namespace QvIO::Core {

class MemoryStream : public IIoStream {
public:
    MemoryStream() = default;
    MemoryStream(void* buffer, uint32_t size) { open(buffer, size); }

    // Closes, then attaches the buffer at position 0; fails for a null buffer or size 0.
    virtual bool open(void* buffer, uint32_t size);

    // Detaches the buffer; false when none was attached.
    bool close() override;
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

    uint32_t write(const std::vector<uint8_t>& bytes, uint32_t offset, uint32_t count) override;
    uint32_t write(const std::vector<uint8_t>& bytes, uint32_t count) override;
    uint32_t write(const std::vector<uint8_t>& bytes) override;
    // Copies min(count, remaining()) bytes.
    uint32_t write(const void* buffer, uint32_t count) override;
    bool writeByte(int value) override;
    bool flush() override;

private:
    uint8_t* buffer_ = nullptr;
    uint32_t size_ = 0;
    uint32_t position_ = 0;
};

} // namespace QvIO::Core
