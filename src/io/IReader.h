// Text reader: UTF-16 units, lines or the whole text from a stream or a string.
// 0xFFFF marks the end of the text wherever a single unit is returned.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace QvIO {

// Returned by readChar at the end of the text (a real U+FFFF reads the same).
inline constexpr char16_t kEndOfText = 0xFFFF;

class IReader {
public:
    virtual ~IReader() = default;
    virtual void close() = 0;
    virtual bool isClosed() = 0;
    // True while a read may still give text.
    virtual bool isReadable() = 0;
    // Up to count units, fewer at the end of the text.
    virtual std::u16string read(uint32_t count) = 0;
    // The next unit, or kEndOfText.
    virtual char16_t readChar() = 0;
    // Units up to the next LF, which is consumed and not returned.
    virtual std::u16string readLine() = 0;
    virtual std::u16string readAll() = 0;
    // Up to count lines, while isReadable.
    virtual std::vector<std::u16string> readLines(uint32_t count) = 0;
    // Lines while isReadable.
    virtual std::vector<std::u16string> readLines() = 0;
};

} // namespace QvIO
