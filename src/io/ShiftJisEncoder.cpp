// Shift_JIS encoding through the shared whole-string conversion, copied out only if it fits.
#include "io/ShiftJisEncoder.h"

#include "io/EncoderSource.h"
#include "io/Unicode.h"

#include <cstring>

namespace QvIO {

uint32_t ShiftJisEncoder::encode(void* destination, uint32_t destinationBytes, const void* source, uint32_t sourceBytes) {
    if (!destination || !source || destinationBytes == 0 || sourceBytes < 2) return 0;
    std::string bytes = utf16ToCp932(encoderSource(source, sourceBytes));
    if (bytes.empty() || bytes.size() > destinationBytes) return 0;
    std::memcpy(destination, bytes.data(), bytes.size());
    return static_cast<uint32_t>(bytes.size());
}

} // namespace QvIO
