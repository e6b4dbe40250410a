// Archive building: every record and every entry's data is enciphered as its own unit.
#include "io/archive/ArchiveWriter.h"

#include "io/Unicode.h"
#include "io/archive/Cipher.h"

#include <cstring>

namespace Qva {

// The name is converted from UTF-16 to code page 932 bytes and the data is moved in; build writes
// entries in the order they were added.
void ArchiveWriter::addFile(const std::u16string& name, std::vector<uint8_t> data) {
    items_.push_back({QvIO::utf16ToCp932(name), KIND_FILE, std::move(data)});
}

void ArchiveWriter::addDirectory(const std::u16string& name) {
    items_.push_back({QvIO::utf16ToCp932(name), KIND_DIRECTORY, {}});
}

// The name bytes are stored as given, without conversion, and the kind is not checked, so any kind
// byte can be written.
void ArchiveWriter::addRaw(std::string nameBytes, uint8_t kind, std::vector<uint8_t> data) {
    items_.push_back({std::move(nameBytes), kind, std::move(data)});
}

std::vector<uint8_t> ArchiveWriter::build() const {
    // The size is summed in 64 bits so that the check below sees an overflow before the 32-bit
    // casts in the loop. The sum is the header, the final zero length field, and for each item its
    // 4-byte length field, fixed record fields, name, terminating zero and data.
    uint64_t total = HEADER_SIZE + 4;
    for (const auto& item : items_) total += 4 + RECORD_NAME + item.name.size() + 1 + item.data.size();
    if (total > 0xFFFFFFFFu) return {};

    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(total));
    out.insert(out.end(), HEADER_MAGIC, HEADER_MAGIC + 4);
    out.push_back(0);
    // The title is enciphered as a unit of its own, starting again at key position 0.
    size_t title = out.size();
    out.insert(out.end(), HEADER_TITLE, HEADER_TITLE + TITLE_SIZE);
    cipher(out.data() + title, TITLE_SIZE, key_);

    for (const auto& item : items_) {
        // For example, at out.size() 100 with a 3-byte name and 10 data bytes: length =
        // RECORD_NAME + 4, dataOffset = RECORD_NAME + 108, and next = RECORD_NAME + 118, which is
        // exactly where the following length field goes.
        const uint32_t length = RECORD_NAME + static_cast<uint32_t>(item.name.size()) + 1;
        const uint32_t dataOffset = static_cast<uint32_t>(out.size()) + 4 + length;
        const uint32_t next = dataOffset + static_cast<uint32_t>(item.data.size());

        uint8_t lengthField[4];
        // The length field is not enciphered; only the record after it is.
        writeU32(lengthField, length);
        out.insert(out.end(), lengthField, lengthField + 4);

        // The record is zero-filled, so the byte after the name is its terminating zero.
        std::vector<uint8_t> record(length, 0);
        record[RECORD_KIND] = item.kind;
        writeU32(record.data() + RECORD_SIZE, static_cast<uint32_t>(item.data.size()));
        writeU32(record.data() + RECORD_DATA_OFFSET, dataOffset);
        writeU32(record.data() + RECORD_NEXT_OFFSET, next);
        std::memcpy(record.data() + RECORD_NAME, item.name.data(), item.name.size());
        cipher(record.data(), record.size(), key_);
        out.insert(out.end(), record.begin(), record.end());

        size_t data = out.size();
        out.insert(out.end(), item.data.begin(), item.data.end());
        // The pointer is taken after the insert, because the insert may move the buffer. The data
        // is enciphered apart from its record, starting at key position 0; empty data is left
        // untouched.
        cipher(out.data() + data, item.data.size(), key_);
    }
    // A zero length field in place of a next record ends the chain.
    out.insert(out.end(), 4, 0);
    return out;
}

std::vector<uint8_t> ArchiveWriter::linkedDataTrailer(uint32_t offset, uint32_t size) {
    // The trailer holds the offset at bytes 0 to 3, the size at 4 to 7, and the marker from byte
    // 8; any bytes after the marker stay zero. The trailer is not enciphered.
    std::vector<uint8_t> trailer(TRAILER_SIZE);
    writeU32(trailer.data(), offset);
    writeU32(trailer.data() + 4, size);
    std::memcpy(trailer.data() + 8, LINKED_DATA_MARKER, MARKER_SIZE);
    return trailer;
}

} // namespace Qva
