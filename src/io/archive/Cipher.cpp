// The cipher runs over a pattern block that repeats the key stream, so the inner loop is a
// plain XOR of two arrays that the compiler turns into vector code.
#include "io/archive/Cipher.h"

namespace Qva {

void cipher(uint8_t* data, size_t size, std::string_view key, size_t start) {
    const size_t length = key.size();
    if (length == 0 || !data || size == 0) return;
    // A whole number of key periods, at least 256 bytes long.
    const size_t periods = (256 + length - 1) / length;
    const size_t block = periods * length;
    uint8_t stackPattern[512];
    uint8_t* pattern = stackPattern;
    uint8_t* heapPattern = nullptr;
    if (block > sizeof stackPattern) pattern = heapPattern = new uint8_t[block];
    for (size_t i = 0; i < block; ++i) {
        pattern[i] = static_cast<uint8_t>(static_cast<uint8_t>(key[(start + i) % length]) + length);
    }
    size_t done = 0;
    for (; done + block <= size; done += block) {
        uint8_t* d = data + done;
        for (size_t i = 0; i < block; ++i) d[i] ^= pattern[i];
    }
    for (size_t i = 0; done + i < size; ++i) data[done + i] ^= pattern[i];
    delete[] heapPattern;
}

} // namespace Qva
