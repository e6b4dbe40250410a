// Text writer: UTF-16 units, texts and lines to a stream or a string.
// Results count the units written; 0 means nothing could be written.
#pragma once

#include <cstdint>
#include <string_view>

namespace QvIO {

class IWriter {
public:
    virtual ~IWriter() = default;
    virtual void close() = 0;
    virtual bool isClosed() = 0;
    virtual bool isWritable() = 0;
    // The first count units of text.
    virtual uint32_t write(std::u16string_view text, uint32_t count) = 0;
    virtual uint32_t write(std::u16string_view text) = 0;
    // 1 when written, else 0.
    virtual uint32_t writeChar(char16_t unit) = 0;
    // Each writeLine adds an LF after what it writes; the result counts both.
    virtual uint32_t writeLine(std::u16string_view text, uint32_t count) = 0;
    virtual uint32_t writeLine(std::u16string_view text) = 0;
    virtual uint32_t writeLine(char16_t unit) = 0;
    virtual uint32_t writeLine() = 0;
    virtual bool flush() = 0;
};

} // namespace QvIO
