// Text writer over a byte stream: each UTF-16 unit is encoded by itself and written at once,
// and every LF goes out as CR LF. The stream's own buffering keeps this efficient.
#pragma once

#include "io/IOutputStream.h"
#include "io/IStreamWriter.h"

#include <memory>

namespace QvIO::Core {

class StreamWriter : public IStreamWriter {
public:
    StreamWriter(std::shared_ptr<IOutputStream> stream, std::shared_ptr<IEncoder> encoder);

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
    std::shared_ptr<IOutputStream> stream_;
    std::shared_ptr<IEncoder> encoder_;
};

} // namespace QvIO::Core
