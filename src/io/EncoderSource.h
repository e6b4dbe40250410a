// The UTF-16 source of an encode call as a string: the caller's bytes may be unaligned, so
// they are copied rather than reinterpreted; a last odd byte is ignored.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace QvIO {

inline std::u16string encoderSource(const void* source, uint32_t sourceBytes) {
    std::u16string text(sourceBytes / 2, u'\0');
    std::memcpy(text.data(), source, text.size() * 2);
    return text;
}

} // namespace QvIO
