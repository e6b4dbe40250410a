// Stream reader. The observable contract is one decoder call per character on 1 to 4 collected
// bytes (a character outside the basic plane gives its two units, the low one held for the next
// read); the bulk path (IBatchDecoder) only runs over bytes already in the buffer and stops
// wherever that contract could give something else, so refills, failures and the end of the
// text always go through the byte-by-byte step.
#include "io/StreamReader.h"

#include <algorithm>

namespace QvIO::Core {
namespace {
constexpr char16_t kCr = 13;
constexpr char16_t kLf = 10;

bool isHighSurrogate(char16_t unit) { return (unit & 0xFC00) == 0xD800; }
bool isLowSurrogate(char16_t unit) { return (unit & 0xFC00) == 0xDC00; }
} // namespace

StreamReader::StreamReader(std::shared_ptr<IInputStream> stream, std::shared_ptr<IDecoder> decoder)
    : stream_(std::move(stream)), decoder_(std::move(decoder)), batch_(dynamic_cast<IBatchDecoder*>(decoder_.get())) {}

void StreamReader::close() {
    stream_->close();
    // Nothing buffered may be read after close.
    dropDecodedAhead();
    index_ = filled_ = 0;
    hasLookAhead_ = false;
    hasPendingLow_ = false;
}

bool StreamReader::isClosed() { return stream_->isClosed(); }

bool StreamReader::isReadable() { return stream_->hasRemaining() || filled_ > 0 || hasPendingLow_; }

void StreamReader::dropDecodedAhead() {
    if (unitIndex_ < unitCount_) {
        const uint8_t* from = buffer_.data() + decodedFrom_;
        const uint32_t bytes = filled_ - decodedFrom_;
        uint32_t taken = unitIndex_;
        // The low half of a pair that came from one byte sequence has no bytes of its own:
        // it stays pending, as after a one-character decode.
        if (taken > 0 && isHighSurrogate(units_[taken - 1]) && isLowSurrogate(units_[taken]) &&
            batch_->unitBytes(from, bytes, taken) == batch_->unitBytes(from, bytes, taken - 1)) {
            hasPendingLow_ = true;
            pendingLow_ = units_[taken++];
        }
        index_ = decodedFrom_ + batch_->unitBytes(from, bytes, taken);
    }
    unitIndex_ = unitCount_ = 0;
}

void StreamReader::checkDecodedAhead() {
    // Someone else may have used the shared decoder and changed what it decodes.
    if (unitIndex_ < unitCount_ && batch_->decodeState() != decodedState_) dropDecodedAhead();
}

char16_t StreamReader::decodeUnitByBytes() {
    if (!isReadable()) return kEndOfText;
    uint8_t bytes[4];
    for (uint32_t n = 0; n < 4; ++n) {
        if (index_ >= filled_) {
            filled_ = std::min(stream_->read(buffer_.data(), kBufferSize), kBufferSize);
            index_ = 0;
            if (filled_ == 0) return kEndOfText;
        }
        bytes[n] = buffer_[index_++];
        // Room for a surrogate pair: a UTF-8 character outside the basic plane is one sequence.
        char16_t units[2] = {0, 0};
        const uint32_t decoded = decoder_->decode(units, sizeof(units), bytes, n + 1);
        if (decoded >= 2 * sizeof(char16_t)) {
            hasPendingLow_ = true;
            pendingLow_ = units[1];
        }
        if (decoded >= sizeof(char16_t)) return units[0];
    }
    // Four bytes and still no unit: the text ends here; the next call starts after them.
    return kEndOfText;
}

char16_t StreamReader::decodeUnit() {
    if (hasPendingLow_) {
        hasPendingLow_ = false;
        return pendingLow_;
    }
    if (unitIndex_ < unitCount_) return units_[unitIndex_++];
    if (batch_ && index_ < filled_) {
        uint32_t consumed = 0;
        uint32_t count = batch_->decodeUnits(units_.data(), kBufferSize, buffer_.data() + index_, filled_ - index_,
                                             consumed);
        if (count > 0 && consumed > 0 && consumed <= filled_ - index_) {
            decodedFrom_ = index_;
            decodedState_ = batch_->decodeState();
            index_ += consumed;
            unitCount_ = count;
            unitIndex_ = 1;
            return units_[0];
        }
    }
    return decodeUnitByBytes();
}

char16_t StreamReader::nextChar() {
    char16_t unit;
    if (hasLookAhead_) {
        hasLookAhead_ = false;
        unit = lookAhead_;
    } else {
        unit = decodeUnit();
    }
    if (unit != kCr) return unit;
    char16_t next = decodeUnit();
    if (next == kLf) return kLf;
    // A lone CR is kept; what followed it (even the end mark) is returned next.
    hasLookAhead_ = true;
    lookAhead_ = next;
    return kCr;
}

char16_t StreamReader::readChar() {
    checkDecodedAhead();
    return nextChar();
}

std::u16string StreamReader::read(uint32_t count) {
    checkDecodedAhead();
    std::u16string text;
    while (text.size() < count) {
        char16_t unit = nextChar();
        if (unit == kEndOfText) break;
        text.push_back(unit);
    }
    return text;
}

bool StreamReader::takeDecodedAhead(std::u16string& out, bool toLineEnd) {
    // The same rules as nextChar, applied to a run of units at a time.
    while (!hasLookAhead_ && !hasPendingLow_ && unitIndex_ < unitCount_) {
        const char16_t* begin = units_.data();
        const char16_t* p = begin + unitIndex_;
        const char16_t* end = begin + unitCount_;
        const char16_t* run = p;
        while (p < end && *p != kCr && *p != kEndOfText && !(toLineEnd && *p == kLf)) ++p;
        out.append(run, p);
        unitIndex_ = static_cast<uint32_t>(p - begin);
        if (p == end) return false;
        if (*p != kCr) {
            // The end mark, or the LF that ends a line: consumed, not returned.
            ++unitIndex_;
            return true;
        }
        if (p + 1 == end) return false;  // what follows the CR is not decoded yet
        if (p[1] == kLf) {
            unitIndex_ += 2;
            if (toLineEnd) return true;
            out.push_back(kLf);
        } else {
            ++unitIndex_;
            out.push_back(kCr);
        }
    }
    return false;
}

std::u16string StreamReader::readLine() {
    checkDecodedAhead();
    std::u16string line;
    while (!takeDecodedAhead(line, true)) {
        char16_t unit = nextChar();
        if (unit == kEndOfText || unit == kLf) break;
        line.push_back(unit);
    }
    return line;
}

std::u16string StreamReader::readAll() {
    checkDecodedAhead();
    std::u16string text;
    // Every decoder gives at most one unit per byte; untouched reserved room costs nothing.
    constexpr size_t kMostReserved = size_t(1) << 26;
    text.reserve(std::min(size_t(filled_ - index_) + unitCount_ - unitIndex_ + stream_->remaining(), kMostReserved));
    while (!takeDecodedAhead(text, false)) {
        char16_t unit = nextChar();
        if (unit == kEndOfText) break;
        text.push_back(unit);
    }
    return text;
}

std::vector<std::u16string> StreamReader::readLines(uint32_t count) {
    std::vector<std::u16string> lines;
    while (lines.size() < count && isReadable()) {
        lines.push_back(readLine());
        // A stream that claims bytes but delivers none would otherwise never end the loop.
        if (lines.back().empty() && filled_ == 0) break;
    }
    return lines;
}

std::vector<std::u16string> StreamReader::readLines() {
    return readLines(UINT32_MAX);
}

bool StreamReader::setDecoder(std::shared_ptr<IDecoder> decoder) {
    if (!decoder) return false;
    // Units decoded ahead belong to the old decoder: go back to the first byte not returned.
    dropDecodedAhead();
    decoder_ = std::move(decoder);
    batch_ = dynamic_cast<IBatchDecoder*>(decoder_.get());
    return true;
}

std::shared_ptr<IDecoder> StreamReader::getDecoder() { return decoder_; }

} // namespace QvIO::Core
