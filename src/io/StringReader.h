// Text reader over a copy of a wide string. Unlike the stream reader it keeps CR as it is and
// stops being readable exactly at the end of the text.
#pragma once

#include "io/IStringReader.h"

namespace QvIO::Core {

class StringReader : public IStringReader {
public:
    explicit StringReader(std::u16string text) : text_(std::move(text)) {}

    void close() override { closed_ = true; }
    bool isClosed() override { return closed_; }
    bool isReadable() override { return !closed_ && position_ < text_.size(); }
    std::u16string read(uint32_t count) override;
    char16_t readChar() override;
    std::u16string readLine() override;
    std::u16string readAll() override;
    std::vector<std::u16string> readLines(uint32_t count) override;
    std::vector<std::u16string> readLines() override;

private:
    bool closed_ = false;
    std::u16string text_;
    size_t position_ = 0;
};

} // namespace QvIO::Core
