// Memory streams: reading and writing share one position inside a fixed buffer.
#include "io/MemoryStream.h"

#include <algorithm>
#include <cstring>

namespace QvIO::Core {

bool MemoryStream::open(void* buffer, uint32_t size) {
    // Closing first means a failed open still leaves the stream detached from any earlier buffer.
    close();
    if (!buffer || size == 0) return false;
    buffer_ = static_cast<uint8_t*>(buffer);
    size_ = size;
    position_ = 0;
    return true;
}

bool MemoryStream::close() {
    bool wasOpen = buffer_ != nullptr;
    buffer_ = nullptr;
    size_ = 0;
    position_ = 0;
    return wasOpen;
}

bool MemoryStream::isClosed() {
    return buffer_ == nullptr;
}

bool MemoryStream::hasRemaining() {
    return remaining() != 0;
}

bool MemoryStream::seek(uint32_t position) {
    // The position may equal size: on a 16-byte buffer seek(16) succeeds and leaves remaining() at
    // 0.
    if (isClosed() || position > size_) return false;
    position_ = position;
    return true;
}

int32_t MemoryStream::tell() {
    return isClosed() ? -1 : static_cast<int32_t>(position_);
}

uint32_t MemoryStream::length() {
    return size_;
}

uint32_t MemoryStream::remaining() {
    // Zero when closed, so every read and write below returns 0 or -1 without touching the null
    // buffer.
    return isClosed() ? 0 : size_ - position_;
}

int MemoryStream::peek() {
    // The byte is promoted from uint8_t, so results run from 0 to 255 and only -1 marks the end.
    return remaining() ? buffer_[position_] : -1;
}

int MemoryStream::readByte() {
    return remaining() ? buffer_[position_++] : -1;
}

uint32_t MemoryStream::read(void* buffer, uint32_t count) {
    uint32_t n = std::min(count, remaining());
    if (!buffer || n == 0) return 0;
    std::memcpy(buffer, buffer_ + position_, n);
    position_ += n;
    return n;
}

std::vector<uint8_t> MemoryStream::read(uint32_t count) {
    std::vector<uint8_t> bytes(std::min(count, remaining()));
    // Sized to what remains, then cut to what read actually copied.
    bytes.resize(read(bytes.data(), static_cast<uint32_t>(bytes.size())));
    return bytes;
}

std::vector<uint8_t> MemoryStream::readAll() {
    return read(remaining());
}

uint32_t MemoryStream::write(const void* buffer, uint32_t count) {
    uint32_t n = std::min(count, remaining());
    if (!buffer || n == 0) return 0;
    std::memcpy(buffer_ + position_, buffer, n);
    position_ += n;
    return n;
}

uint32_t MemoryStream::write(const std::vector<uint8_t>& bytes, uint32_t offset, uint32_t count) {
    // The sum is taken in 64 bits: offset 0xFFFFFFFF plus count 2 would wrap to 1 in 32 bits and
    // pass the check.
    if (static_cast<uint64_t>(offset) + count > bytes.size()) return 0;
    return write(bytes.data() + offset, count);
}

uint32_t MemoryStream::write(const std::vector<uint8_t>& bytes, uint32_t count) {
    if (count > bytes.size()) return 0;
    return write(bytes.data(), count);
}

uint32_t MemoryStream::write(const std::vector<uint8_t>& bytes) {
    return write(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

bool MemoryStream::writeByte(int value) {
    if (remaining() == 0) return false;
    // Only the low 8 bits are stored: 0x1FF and -1 both store 0xFF.
    buffer_[position_++] = static_cast<uint8_t>(value & 0xFF);
    return true;
}

bool MemoryStream::flush() {
    // Writes go straight into the caller's buffer, so there is nothing to push out.
    return true;
}

} // namespace QvIO::Core
