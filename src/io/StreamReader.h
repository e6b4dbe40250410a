// Text reader over a byte stream: a 4096-byte buffer, one decoder, and the rule that CR LF
// reads as LF. Decodes ahead in bulk where the decoder allows it, with results identical to
// decoding one unit per call.
#pragma once

#include "io/IBatchDecoder.h"
#include "io/IInputStream.h"
#include "io/IStreamReader.h"

#include <array>
#include <memory>

namespace QvIO::Core {

class StreamReader : public IStreamReader {
public:
    static constexpr uint32_t kBufferSize = 4096;

    StreamReader(std::shared_ptr<IInputStream> stream, std::shared_ptr<IDecoder> decoder);

    void close() override;
    bool isClosed() override;
    bool isReadable() override;
    std::u16string read(uint32_t count) override;
    char16_t readChar() override;
    std::u16string readLine() override;
    std::u16string readAll() override;
    std::vector<std::u16string> readLines(uint32_t count) override;
    std::vector<std::u16string> readLines() override;
    bool setDecoder(std::shared_ptr<IDecoder> decoder) override;
    std::shared_ptr<IDecoder> getDecoder() override;

private:
    char16_t nextChar();
    // Appends units decoded ahead; true when the read ends there (end mark, or LF for a line).
    bool takeDecodedAhead(std::u16string& out, bool toLineEnd);
    char16_t decodeUnit();
    char16_t decodeUnitByBytes();
    void dropDecodedAhead();
    void checkDecodedAhead();

    std::shared_ptr<IInputStream> stream_;
    std::shared_ptr<IDecoder> decoder_;
    IBatchDecoder* batch_ = nullptr;
    std::array<uint8_t, kBufferSize> buffer_{};
    uint32_t index_ = 0;   // next byte not yet decoded
    uint32_t filled_ = 0;  // bytes the last refill brought
    bool hasLookAhead_ = false;
    char16_t lookAhead_ = 0;
    // The low half of a pair whose high half the last one-character decode returned.
    bool hasPendingLow_ = false;
    char16_t pendingLow_ = 0;

    // Units decoded ahead from buffer_[decodedFrom_, index_), not yet returned from unitIndex_ on.
    std::array<char16_t, kBufferSize> units_{};
    uint32_t unitIndex_ = 0;
    uint32_t unitCount_ = 0;
    uint32_t decodedFrom_ = 0;
    uint32_t decodedState_ = 0;
};

} // namespace QvIO::Core
