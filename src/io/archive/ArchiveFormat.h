// Fixed values of the archive format: header, record layout, the runtime's key and the
// trailer that marks an archive appended to the executable.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Qva {

// The key the host passes to every archive it opens.
inline constexpr char ARCHIVE_KEY[] = "dwentrok";

inline constexpr char HEADER_MAGIC[] = "QVA";              // bytes 0-3 with the zero, plain
inline constexpr char HEADER_TITLE[] = "Pelgar Archive File"; // bytes 5-24 with the zero, enciphered
inline constexpr uint32_t HEADER_SIZE = 25;
inline constexpr uint32_t TITLE_OFFSET = 5;
inline constexpr uint32_t TITLE_SIZE = 20;

// Record layout after deciphering.
inline constexpr uint32_t RECORD_KIND = 0;
inline constexpr uint32_t RECORD_SIZE = 1;
inline constexpr uint32_t RECORD_DATA_OFFSET = 5;
inline constexpr uint32_t RECORD_NEXT_OFFSET = 9;
inline constexpr uint32_t RECORD_NAME = 17;
inline constexpr uint8_t KIND_FILE = 0;
inline constexpr uint8_t KIND_DIRECTORY = 1;

// Last 40 bytes of an executable that carries an archive: offset, size, marker.
inline constexpr char LINKED_DATA_MARKER[] = "@QUORVANTIS_USE_LINKEDDATA_BLOCK";
inline constexpr uint32_t MARKER_SIZE = 32;
inline constexpr uint32_t TRAILER_SIZE = 40;

inline uint32_t readU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline void writeU32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

} // namespace Qva
