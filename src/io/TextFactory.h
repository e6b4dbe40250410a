// Factories of the text converters, readers and writers. Every one returns an empty handle
// when it cannot make the object.
#pragma once

#include "io/IDecoder.h"
#include "io/IEncoder.h"
#include "io/IInputStream.h"
#include "io/IOutputStream.h"
#include "io/IStreamReader.h"
#include "io/IStreamWriter.h"
#include "io/IStringReader.h"
#include "io/IStringWriter.h"

#include <cstdint>
#include <memory>
#include <string>

namespace QvIO {

// The decoder for reading / encoder for writing an encoding number (QvIO::Encoding); empty
// for any other number.
std::shared_ptr<IDecoder> createDecoder(int encoding);
std::shared_ptr<IEncoder> createEncoder(int encoding);

// Empty if either handle is empty.
std::shared_ptr<IStreamReader> createStreamReader(std::shared_ptr<IInputStream> stream, std::shared_ptr<IDecoder> decoder);
// Reads a block of memory through a memory stream; the block must outlive the reader.
// A null or empty block reads as an empty text.
std::shared_ptr<IStreamReader> createStreamReader(const void* data, uint32_t size, std::shared_ptr<IDecoder> decoder);
// Empty if either handle is empty.
std::shared_ptr<IStreamWriter> createStreamWriter(std::shared_ptr<IOutputStream> stream, std::shared_ptr<IEncoder> encoder);

std::shared_ptr<IStringReader> createStringReader(std::u16string text);
std::shared_ptr<IStringWriter> createStringWriter();

} // namespace QvIO
