// Archive entry stream: a byte vector, a read position and whether it was closed. An entry
// with no bytes is an open, empty stream: the file exists and reads as nothing.
#include "io/archive/QvaInputStream.h"

#include <algorithm>
#include <cstring>

namespace QvIO {

bool QvaInputStream::close() {
    if (closed_) return false;
    closed_ = true;
    std::vector<uint8_t>().swap(bytes_);
    position_ = 0;
    return true;
}

bool QvaInputStream::isClosed() {
    return closed_;
}

bool QvaInputStream::hasRemaining() {
    return remaining() != 0;
}

bool QvaInputStream::seek(uint32_t position) {
    if (closed_ || position > length()) return false;
    position_ = position;
    return true;
}

int32_t QvaInputStream::tell() {
    return static_cast<int32_t>(position_);
}

uint32_t QvaInputStream::length() {
    return static_cast<uint32_t>(bytes_.size());
}

uint32_t QvaInputStream::remaining() {
    return isClosed() ? 0 : length() - position_;
}

int QvaInputStream::peek() {
    return remaining() ? bytes_[position_] : -1;
}

int QvaInputStream::readByte() {
    return remaining() ? bytes_[position_++] : -1;
}

uint32_t QvaInputStream::read(void* buffer, uint32_t count) {
    uint32_t n = std::min(count, remaining());
    if (!buffer || n == 0) return 0;
    std::memcpy(buffer, bytes_.data() + position_, n);
    position_ += n;
    return n;
}

std::vector<uint8_t> QvaInputStream::read(uint32_t count) {
    uint32_t n = std::min(count, remaining());
    std::vector<uint8_t> out(bytes_.begin() + position_, bytes_.begin() + position_ + n);
    position_ += n;
    return out;
}

std::vector<uint8_t> QvaInputStream::readAll() {
    return read(remaining());
}

} // namespace QvIO
