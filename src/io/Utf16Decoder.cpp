// UTF-16 byte-order routines and decoders. A mark is honoured wherever a call starts, which is
// what makes a U+FEFF inside a text read unit by unit act as a mark.
#include "io/Utf16Decoder.h"

#include <algorithm>
#include <cstring>

namespace QvIO {
namespace {

uint32_t pairsLength(uint32_t destinationBytes, uint32_t sourceBytes) {
    // Rounds down to whole units: 7 destination and 10 source bytes give 6.
    return std::min(destinationBytes, sourceBytes) & ~1u;
}

// Reads two bytes; callers check that two are present first.
bool isByteOrderMark(const uint8_t* bytes) {
    return (bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF);
}

uint32_t decodePairs(bool littleEndian, bool stopAtMark, char16_t* units, uint32_t maxUnits,
                     const uint8_t* source, uint32_t sourceBytes, uint32_t& consumed) {
    consumed = 0;
    if (!units || !source) return 0;
    uint32_t count = 0, position = 0;
    // Stops when the unit buffer is full or fewer than two bytes remain, leaving an odd trailing
    // byte unconsumed.
    while (count < maxUnits && position + 2 <= sourceBytes) {
        const uint8_t* p = source + position;
        // A mark ends the batch even at position 0, returning 0 units with consumed 0; only decode
        // switches the byte order.
        if (stopAtMark && isByteOrderMark(p)) break;
        // Little-endian takes the first byte as low: 41 00 gives U+0041, while big-endian reads
        // the same bytes as U+4100.
        units[count++] = littleEndian ? char16_t(p[0] | p[1] << 8) : char16_t(p[0] << 8 | p[1]);
        position += 2;
    }
    // Tells the caller, in bytes, where the next call must resume.
    consumed = position;
    return count;
}

} // namespace

uint32_t convertUtf16LE(void* destination, uint32_t destinationBytes, const void* source, uint32_t sourceBytes) {
    // memmove rather than memcpy, so overlapping or in-place buffers work.
    if (!destination || !source || destinationBytes == 0 || sourceBytes == 0) return 0;
    uint32_t n = pairsLength(destinationBytes, sourceBytes);
    std::memmove(destination, source, n);
    return n;
}

uint32_t convertUtf16BE(void* destination, uint32_t destinationBytes, const void* source, uint32_t sourceBytes) {
    if (!destination || !source || destinationBytes == 0 || sourceBytes == 0) return 0;
    uint32_t n = pairsLength(destinationBytes, sourceBytes);
    auto* out = static_cast<uint8_t*>(destination);
    const auto* in = static_cast<const uint8_t*>(source);
    for (uint32_t i = 0; i < n; i += 2) {
        // Read both bytes first so that converting in place works.
        uint8_t a = in[i], b = in[i + 1];
        out[i] = b;
        out[i + 1] = a;
    }
    return n;
}

uint32_t Utf16DecoderLE::decode(void* destination, uint32_t destinationBytes, const void* source, uint32_t sourceBytes) {
    return convertUtf16LE(destination, destinationBytes, source, sourceBytes);
}

uint32_t Utf16DecoderLE::decodeUnits(char16_t* units, uint32_t maxUnits, const uint8_t* source, uint32_t sourceBytes,
                                   uint32_t& consumed) {
    // Fixed order with no mark handling: FF FE here simply decodes to U+FEFF.
    return decodePairs(true, false, units, maxUnits, source, sourceBytes, consumed);
}

uint32_t Utf16DecoderLE::unitBytes(const uint8_t*, uint32_t sourceBytes, uint32_t count) {
    // Two bytes per unit, capped by the bytes present: 3 units over 5 bytes give 5.
    return std::min(sourceBytes, count * 2);
}

uint32_t Utf16DecoderBE::decode(void* destination, uint32_t destinationBytes, const void* source, uint32_t sourceBytes) {
    return convertUtf16BE(destination, destinationBytes, source, sourceBytes);
}

uint32_t Utf16DecoderBE::decodeUnits(char16_t* units, uint32_t maxUnits, const uint8_t* source, uint32_t sourceBytes,
                                   uint32_t& consumed) {
    return decodePairs(false, false, units, maxUnits, source, sourceBytes, consumed);
}

uint32_t Utf16DecoderBE::unitBytes(const uint8_t*, uint32_t sourceBytes, uint32_t count) {
    return std::min(sourceBytes, count * 2);
}

// Big-endian until a mark says otherwise, matching littleEndian_ starting false.
Utf16Decoder::Utf16Decoder() : inner_(std::make_shared<Utf16DecoderBE>()) {}

uint32_t Utf16Decoder::decode(void* destination, uint32_t destinationBytes, const void* source, uint32_t sourceBytes) {
    if (!source || sourceBytes < 2) return 0;
    // A call that cannot write anything must not switch the byte order either.
    if (!destination || destinationBytes == 0) return 0;
    const auto* bytes = static_cast<const uint8_t*>(source);
    if (isByteOrderMark(bytes)) {
        // A mark with no unit after it returns 0 without switching or consuming anything.
        if (sourceBytes < 4) return 0;
        bool little = bytes[0] == 0xFF;
        // The inner decoder is replaced only on a change of order, so repeated marks of one order
        // allocate nothing.
        if (little != littleEndian_) {
            littleEndian_ = little;
            if (little) inner_ = std::make_shared<Utf16DecoderLE>();
            else inner_ = std::make_shared<Utf16DecoderBE>();
        }
        bytes += 2;
        sourceBytes -= 2;
    }
    // The result counts only converted bytes: FF FE 41 00 switches to little-endian and returns 2,
    // the mark excluded.
    return inner_->decode(destination, destinationBytes, bytes, sourceBytes);
}

uint32_t Utf16Decoder::decodeUnits(char16_t* units, uint32_t maxUnits, const uint8_t* source, uint32_t sourceBytes,
                                 uint32_t& consumed) {
    // Uses the order set by the last mark decode saw, turning pairs into units without going
    // through the inner decoder.
    return decodePairs(littleEndian_, true, units, maxUnits, source, sourceBytes, consumed);
}

uint32_t Utf16Decoder::unitBytes(const uint8_t*, uint32_t sourceBytes, uint32_t count) {
    return std::min(sourceBytes, count * 2);
}

} // namespace QvIO
