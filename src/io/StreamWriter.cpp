// Stream writer. The stream's write results are not examined: a unit counts as written once
// it has been encoded, or, for a high surrogate, once it waits for its low half.
#include "io/StreamWriter.h"

namespace QvIO::Core {
namespace {
constexpr char16_t kCr = 13;
constexpr char16_t kLf = 10;
constexpr uint32_t kCharacterRoom = 4;

bool isHighSurrogate(char16_t unit) { return (unit & 0xFC00) == 0xD800; }
bool isLowSurrogate(char16_t unit) { return (unit & 0xFC00) == 0xDC00; }
} // namespace

StreamWriter::StreamWriter(std::shared_ptr<IOutputStream> stream, std::shared_ptr<IEncoder> encoder)
    : stream_(std::move(stream)), encoder_(std::move(encoder)) {}

StreamWriter::~StreamWriter() {
    // Dropping the writer ends the text as closing does.
    if (hasPendingHigh_ && isWritable()) putPendingHigh();
}

void StreamWriter::close() {
    if (hasPendingHigh_ && isWritable()) putPendingHigh();
    hasPendingHigh_ = false;
    stream_->close();
}

bool StreamWriter::isClosed() { return stream_->isClosed(); }

bool StreamWriter::isWritable() { return stream_->hasRemaining(); }

bool StreamWriter::put(const char16_t* units, uint32_t count) {
    uint8_t bytes[kCharacterRoom];
    const uint32_t size = encoder_->encode(bytes, kCharacterRoom, units, count * sizeof(char16_t));
    if (size == 0) return false;
    stream_->write(bytes, size);
    return true;
}

bool StreamWriter::putPendingHigh() {
    // Encoded alone it takes the encoder's form for a lone surrogate (U+FFFD in UTF-8).
    if (!put(&pendingHigh_, 1)) return false;
    hasPendingHigh_ = false;
    return true;
}

uint32_t StreamWriter::writeChar(char16_t unit) {
    if (!isWritable()) return 0;
    if (hasPendingHigh_) {
        if (isLowSurrogate(unit)) {
            const char16_t pair[2] = {pendingHigh_, unit};
            if (!put(pair, 2)) return 0;
            hasPendingHigh_ = false;
            return 1;
        }
        if (!putPendingHigh()) return 0;
    }
    if (isHighSurrogate(unit)) {
        // Counted as written now; its bytes follow with the next unit, or at close.
        hasPendingHigh_ = true;
        pendingHigh_ = unit;
        return 1;
    }
    if (unit == kLf) {
        uint8_t crBytes[kCharacterRoom], lfBytes[kCharacterRoom];
        const uint32_t crCount = encoder_->encode(crBytes, kCharacterRoom, &kCr, sizeof(kCr));
        const uint32_t lfCount = encoder_->encode(lfBytes, kCharacterRoom, &kLf, sizeof(kLf));
        if (crCount == 0 || lfCount == 0) return 0;
        stream_->write(crBytes, crCount);
        stream_->write(lfBytes, lfCount);
        return 1;
    }
    return put(&unit, 1) ? 1 : 0;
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
