// Any bytes as a line of a recording: parsing never fails unsafely, and whatever parses comes
// back the same after being written and read again.
#include "input/FrameText.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    QvInput::InputState state;
    std::string error;
    if (!QvInput::parseFrame(line, state, error))
        return 0;
    QvInput::InputState again;
    if (!QvInput::parseFrame(QvInput::formatFrame(state), again, error) || !(again == state))
        std::abort();
    return 0;
}
