// The archive cipher: byte j of a unit is XORed with (key[j mod L] + L) mod 256. The same
// call enciphers and deciphers; an empty key leaves the bytes alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Qva {

// Applies the cipher in place to one unit, counting from its first byte; start is the
// counter of data[0] when a unit is processed in pieces.
void cipher(uint8_t* data, size_t size, std::string_view key, size_t start = 0);

} // namespace Qva
