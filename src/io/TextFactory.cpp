// Factories of the text converters, readers and writers, and the encoding-number table.
#include "io/TextFactory.h"

#include "io/Encoding.h"
#include "io/MemoryStream.h"
#include "io/ShiftJisDecoder.h"
#include "io/ShiftJisEncoder.h"
#include "io/StreamReader.h"
#include "io/StreamWriter.h"
#include "io/StringReader.h"
#include "io/StringWriter.h"
#include "io/Utf16Decoder.h"
#include "io/Utf16Encoder.h"
#include "io/Utf8Decoder.h"
#include "io/Utf8Encoder.h"

namespace QvIO {

std::shared_ptr<IDecoder> createDecoder(int encoding) {
    // An encoding number outside the switch gives null. createStreamReader and createStreamWriter
    // then also return null, because they check the converter.
    switch (encoding) {
    case Encoding::SJIS: return std::make_shared<ShiftJisDecoder>();
    case Encoding::UTF8: return std::make_shared<Utf8Decoder>();
    case Encoding::UTF16: return std::make_shared<Utf16Decoder>();
    case Encoding::UTF16LE: return std::make_shared<Utf16DecoderLE>();
    case Encoding::UTF16BE: return std::make_shared<Utf16DecoderBE>();
    default: return nullptr;
    }
}

std::shared_ptr<IEncoder> createEncoder(int encoding) {
    switch (encoding) {
    case Encoding::SJIS: return std::make_shared<ShiftJisEncoder>();
    case Encoding::UTF8: return std::make_shared<Utf8Encoder>();
    case Encoding::UTF16: return std::make_shared<Utf16EncoderBE>();
    case Encoding::UTF16LE: return std::make_shared<Utf16EncoderLE>();
    case Encoding::UTF16BE: return std::make_shared<Utf16EncoderBE>();
    default: return nullptr;
    }
}

std::shared_ptr<IStreamReader> createStreamReader(std::shared_ptr<IInputStream> stream, std::shared_ptr<IDecoder> decoder) {
    // A reader is made only when both the stream and the decoder exist; otherwise this returns
    // null.
    if (!stream || !decoder) return nullptr;
    return std::make_shared<Core::StreamReader>(std::move(stream), std::move(decoder));
}

std::shared_ptr<IStreamReader> createStreamReader(const void* data, uint32_t size, std::shared_ptr<IDecoder> decoder) {
    if (!decoder) return nullptr;
    // The reader only reads, so the block is never written through the stream.
    auto stream = std::make_shared<Core::MemoryStream>(const_cast<void*>(data), size);
    return createStreamReader(std::move(stream), std::move(decoder));
}

std::shared_ptr<IStreamWriter> createStreamWriter(std::shared_ptr<IOutputStream> stream, std::shared_ptr<IEncoder> encoder) {
    // A missing stream or encoder gives null instead of a writer, as the reader factory does.
    if (!stream || !encoder) return nullptr;
    return std::make_shared<Core::StreamWriter>(std::move(stream), std::move(encoder));
}

std::shared_ptr<IStringReader> createStringReader(std::u16string text) {
    // The text is taken by value and moved into the reader, which then reads only its own string.
    return std::make_shared<Core::StringReader>(std::move(text));
}

// Each call makes a new, empty, open writer; writers share no text.
std::shared_ptr<IStringWriter> createStringWriter() { return std::make_shared<Core::StringWriter>(); }

} // namespace QvIO
