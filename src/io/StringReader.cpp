// String reader: plain slicing of the held text.
#include "io/StringReader.h"

namespace QvIO::Core {

// The count is passed to substr as it is, and substr stops at the end of the text, so a large
// count simply reads the rest.
std::u16string StringReader::read(uint32_t count) {
    if (!isReadable()) return {};
    std::u16string text = text_.substr(position_, count);
    // The position advances by the units actually taken. Example: in a 10-unit text at position 7,
    // read(5) returns 3 units and moves to 10, which ends readability.
    position_ += text.size();
    return text;
}

char16_t StringReader::readChar() {
    if (!isReadable()) return kEndOfText;
    return text_[position_++];
}

std::u16string StringReader::readLine() {
    if (!isReadable()) return {};
    // Only LF ends a line, so a CR before it stays at the end of the returned line.
    size_t end = text_.find(u'\n', position_);
    if (end == std::u16string::npos) end = text_.size();
    std::u16string line = text_.substr(position_, end - position_);
    // This steps past the LF. For "ab\n", end is 2, so the line is "ab" and the position becomes
    // 3, which is the size. A trailing LF therefore yields no empty last line.
    position_ = end < text_.size() ? end + 1 : end;
    return line;
}

std::u16string StringReader::readAll() {
    if (!isReadable()) return {};
    std::u16string text = text_.substr(position_);
    position_ = text_.size();
    return text;
}

std::vector<std::u16string> StringReader::readLines(uint32_t count) {
    std::vector<std::u16string> lines;
    while (lines.size() < count && isReadable()) lines.push_back(readLine());
    return lines;
}

std::vector<std::u16string> StringReader::readLines() { return readLines(UINT32_MAX); }

} // namespace QvIO::Core
