// Text writer that accumulates a wide string; LF is stored as it is. The text stays
// available after close.
#pragma once

#include "io/IStringWriter.h"

namespace QvIO::Core {

class StringWriter : public IStringWriter {
public:
    void close() override { closed_ = true; }
    bool isClosed() override { return closed_; }
    bool isWritable() override { return !closed_; }
    uint32_t write(std::u16string_view text, uint32_t count) override;
    uint32_t write(std::u16string_view text) override;
    uint32_t writeChar(char16_t unit) override;
    uint32_t writeLine(std::u16string_view text, uint32_t count) override { return write(text, count) + writeChar(u'\n'); }
    uint32_t writeLine(std::u16string_view text) override { return write(text) + writeChar(u'\n'); }
    uint32_t writeLine(char16_t unit) override { return writeChar(unit) + writeChar(u'\n'); }
    uint32_t writeLine() override { return writeChar(u'\n'); }
    bool flush() override { return true; }
    std::u16string getString() override { return text_; }

private:
    bool closed_ = false;
    std::u16string text_;
};

} // namespace QvIO::Core
