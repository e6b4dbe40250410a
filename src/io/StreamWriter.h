// Text writer over a byte stream: each character is encoded and written at once, and every LF
// goes out as CR LF. The stream's own buffering keeps this efficient. A high surrogate waits in
// the writer for its low half, which may come in a later call.
#pragma once

#include "io/IOutputStream.h"
#include "io/IStreamWriter.h"

#include <memory>

namespace QvIO::Core {

class StreamWriter : public IStreamWriter {
public:
    StreamWriter(std::shared_ptr<IOutputStream> stream, std::shared_ptr<IEncoder> encoder);
    ~StreamWriter() override;

    void close() override;
    bool isClosed() override;
    bool isWritable() override;
    uint32_t write(std::u16string_view text, uint32_t count) override;
    uint32_t write(std::u16string_view text) override;
    uint32_t writeChar(char16_t unit) override;
    uint32_t writeLine(std::u16string_view text, uint32_t count) override;
    uint32_t writeLine(std::u16string_view text) override;
    uint32_t writeLine(char16_t unit) override;
    uint32_t writeLine() override;
    bool flush() override;
    bool setEncoder(std::shared_ptr<IEncoder> encoder) override;
    std::shared_ptr<IEncoder> getEncoder() override;

private:
    // Encodes count units (1 or 2) as one character and writes them; false if encoding failed.
    bool put(const char16_t* units, uint32_t count);
    // Writes a waiting high surrogate as a lone one; false if encoding failed.
    bool putPendingHigh();

    std::shared_ptr<IOutputStream> stream_;
    std::shared_ptr<IEncoder> encoder_;
    bool hasPendingHigh_ = false;
    char16_t pendingHigh_ = 0;
};

} // namespace QvIO::Core
