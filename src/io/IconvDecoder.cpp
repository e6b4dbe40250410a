// Strict iconv decoding. Descriptors are opened once per thread and source encoding, because
// iconv_open is far too slow for the one-unit calls of the text readers.
#include "io/IconvDecoder.h"

#include <iconv.h>

#include <cerrno>

namespace QvIO {
namespace {

class Descriptor {
public:
    explicit Descriptor(const char* from) : cd_(iconv_open("UTF-16LE", from)) {}
    ~Descriptor() { if (valid()) iconv_close(cd_); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }
private:
    iconv_t cd_;
};

const Descriptor& descriptor(IconvDecoder::Source source) {
    // CP932, not SHIFT_JIS: code page 932 carries the NEC and IBM extension rows.
    thread_local Descriptor cp932("CP932");
    thread_local Descriptor utf8("UTF-8");
    return source == IconvDecoder::Source::Cp932 ? cp932 : utf8;
}

// Bytes of the character that starts with lead in a valid sequence.
uint32_t characterBytes(IconvDecoder::Source source, uint8_t lead) {
    if (source == IconvDecoder::Source::Cp932)
        return (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC) ? 2 : 1;
    if (lead < 0x80) return 1;
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    return 4;
}

// UTF-16 units the character gives: a four-byte UTF-8 one lies outside the basic plane.
uint32_t characterUnits(uint32_t bytes) { return bytes == 4 ? 2 : 1; }

// Converts as much as fits; returns the bytes written and sets ok when the whole source converted.
size_t convert(iconv_t cd, const void* source, size_t sourceBytes, void* destination, size_t destinationBytes,
               size_t& sourceLeft, bool& ok) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = static_cast<char*>(const_cast<void*>(source));
    char* out = static_cast<char*>(destination);
    sourceLeft = sourceBytes;
    size_t outLeft = destinationBytes;
    ok = iconv(cd, &in, &sourceLeft, &out, &outLeft) != static_cast<size_t>(-1) && sourceLeft == 0;
    return destinationBytes - outLeft;
}

} // namespace

uint32_t IconvDecoder::decode(void* destination, uint32_t destinationBytes, const void* source, uint32_t sourceBytes) {
    if (!destination || !source || destinationBytes == 0 || sourceBytes == 0) return 0;
    const Descriptor& cd = descriptor(source_);
    if (!cd.valid()) return 0;
    size_t left = 0;
    bool ok = false;
    size_t written = convert(cd.get(), source, sourceBytes, destination, destinationBytes & ~1u, left, ok);
    return ok ? static_cast<uint32_t>(written) : 0;
}

uint32_t IconvDecoder::decodeUnits(char16_t* units, uint32_t maxUnits, const uint8_t* source, uint32_t sourceBytes,
                                   uint32_t& consumed) {
    consumed = 0;
    if (!units || !source || maxUnits == 0 || sourceBytes == 0) return 0;
    const Descriptor& cd = descriptor(source_);
    if (!cd.valid()) return 0;
    // One bulk call; it stops at the first invalid or incomplete sequence, which is exactly
    // where a one-unit decode would fail too.
    size_t left = 0;
    bool ok = false;
    size_t written = convert(cd.get(), source, sourceBytes, units, size_t(maxUnits) * 2, left, ok);
    auto count = static_cast<uint32_t>(written / 2);
    // iconv writes a surrogate pair whole or not at all, so the units end on a character.
    consumed = sourceBytes - static_cast<uint32_t>(left);
    return count;
}

uint32_t IconvDecoder::unitBytes(const uint8_t* source, uint32_t sourceBytes, uint32_t count) {
    // A count that ends between the two halves of a pair stops before that character.
    uint32_t position = 0;
    for (uint32_t units = 0; position < sourceBytes;) {
        const uint32_t bytes = characterBytes(source_, source[position]);
        units += characterUnits(bytes);
        if (units > count) break;
        position += bytes;
    }
    return position < sourceBytes ? position : sourceBytes;
}

} // namespace QvIO
