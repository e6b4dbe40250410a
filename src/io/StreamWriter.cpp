// Stream writer. The stream's write results are not examined: a unit counts as written once
// it has been encoded.
#include "io/StreamWriter.h"

namespace QvIO::Core {
namespace {
constexpr char16_t kCr = 13;
constexpr char16_t kLf = 10;
constexpr uint32_t kUnitRoom = 4;
} // namespace

StreamWriter::StreamWriter(std::shared_ptr<IOutputStream> stream, std::shared_ptr<IEncoder> encoder)
    : stream_(std::move(stream)), encoder_(std::move(encoder)) {}

void StreamWriter::close() { stream_->close(); }

bool StreamWriter::isClosed() { return stream_->isClosed(); }

bool StreamWriter::isWritable() { return stream_->hasRemaining(); }

uint32_t StreamWriter::writeChar(char16_t unit) {
    if (!isWritable()) return 0;
    uint8_t bytes[kUnitRoom];
    if (unit == kLf) {
        uint8_t crBytes[kUnitRoom];
        uint32_t crCount = encoder_->encode(crBytes, kUnitRoom, &kCr, sizeof(kCr));
        uint32_t lfCount = encoder_->encode(bytes, kUnitRoom, &kLf, sizeof(kLf));
        if (crCount == 0 || lfCount == 0) return 0;
        stream_->write(crBytes, crCount);
        stream_->write(bytes, lfCount);
        return 1;
    }
    uint32_t count = encoder_->encode(bytes, kUnitRoom, &unit, sizeof(unit));
    if (count == 0) return 0;
    stream_->write(bytes, count);
    return 1;
}

uint32_t StreamWriter::write(std::u16string_view text, uint32_t count) {
    if (count > text.size()) return 0;
    uint32_t written = 0;
    while (written < count && writeChar(text[written]) == 1) ++written;
    return written;
}

uint32_t StreamWriter::write(std::u16string_view text) {
    return write(text, static_cast<uint32_t>(text.size()));
}

uint32_t StreamWriter::writeLine(std::u16string_view text, uint32_t count) { return write(text, count) + writeChar(kLf); }

uint32_t StreamWriter::writeLine(std::u16string_view text) { return write(text) + writeChar(kLf); }

uint32_t StreamWriter::writeLine(char16_t unit) { return writeChar(unit) + writeChar(kLf); }

uint32_t StreamWriter::writeLine() { return writeChar(kLf); }

bool StreamWriter::flush() { return stream_->flush(); }

bool StreamWriter::setEncoder(std::shared_ptr<IEncoder> encoder) {
    if (!encoder) return false;
    encoder_ = std::move(encoder);
    return true;
}

std::shared_ptr<IEncoder> StreamWriter::getEncoder() { return encoder_; }

} // namespace QvIO::Core
