// String writer: appends to the held text while not closed.
#include "io/StringWriter.h"

#include <algorithm>

namespace QvIO::Core {

uint32_t StringWriter::write(std::u16string_view text, uint32_t count) {
    if (!isWritable()) return 0;
    // Unlike the stream writer, a count beyond the text writes the whole text.
    auto n = static_cast<uint32_t>(std::min<size_t>(count, text.size()));
    text_.append(text.substr(0, n));
    return n;
}

uint32_t StringWriter::write(std::u16string_view text) {
    return write(text, static_cast<uint32_t>(std::min<size_t>(text.size(), UINT32_MAX)));
}

uint32_t StringWriter::writeChar(char16_t unit) {
    if (!isWritable()) return 0;
    text_.push_back(unit);
    return 1;
}

} // namespace QvIO::Core
