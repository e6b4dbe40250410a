// Optional second face of a decoder that lets a stream reader decode a whole buffer at once
// while producing exactly what its one-unit-at-a-time decoding would. Readers fall back to
// one-unit calls wherever a batch stops, so a batch may stop early at anything unusual.
#pragma once

#include <cstdint>

namespace QvIO {

class IBatchDecoder {
public:
    virtual ~IBatchDecoder() = default;
    // Decodes units from the front of source, each one exactly as a one-unit decode of the
    // shortest prefix giving a unit would, and stops before the first place where that would not
    // give a character from the bytes at hand (invalid, incomplete, or a state change); a
    // character outside the basic plane gives both halves of its pair. Sets consumed to the
    // bytes the units came from; never changes the decoder's state.
    virtual uint32_t decodeUnits(char16_t* units, uint32_t maxUnits, const uint8_t* source, uint32_t sourceBytes,
                                 uint32_t& consumed) = 0;
    // The bytes that the first count units decodeUnits gives for source came from; a count that
    // ends inside a pair decoded from one sequence leaves that sequence out.
    virtual uint32_t unitBytes(const uint8_t* source, uint32_t sourceBytes, uint32_t count) = 0;
    // A value that changes whenever the decoder's state would change what it decodes.
    virtual uint32_t decodeState() = 0;
};

} // namespace QvIO
