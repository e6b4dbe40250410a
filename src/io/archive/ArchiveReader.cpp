// Archive reading. Everything read from the source is bounded by the source's size, and
// the entry chain only moves forward, so a damaged or hostile archive ends the chain early
// instead of reading out of bounds or looping.
#include "io/archive/ArchiveReader.h"

#include "io/Unicode.h"
#include "io/archive/ArchiveFormat.h"
#include "io/archive/Cipher.h"

#include <algorithm>
#include <cstring>

namespace Qva {

std::u16string ArchiveReader::fold(const std::u16string& name) {
    std::u16string out = name;
    for (auto& c : out) {
        if (c == u'/') c = u'\\';
        else if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
    }
    return out;
}

void ArchiveReader::close() {
    if (source_) source_->close();
    source_.reset();
}

const ArchiveReader::Entry* ArchiveReader::find(const std::u16string& name) const {
    auto it = index_.find(fold(name));
    return it == index_.end() ? nullptr : it->second;
}

bool ArchiveReader::exists(const std::u16string& name) {
    return find(name) != nullptr;
}

uint32_t ArchiveReader::getCount() {
    return static_cast<uint32_t>(entries_.size());
}

std::vector<std::u16string> ArchiveReader::getNames() {
    std::vector<std::u16string> names;
    names.reserve(entries_.size());
    for (const auto& [name, entry] : entries_) names.push_back(name);
    return names;
}

bool ArchiveReader::isFile(const std::u16string& name) {
    const Entry* e = find(name);
    return e && e->kind == KIND_FILE;
}

bool ArchiveReader::isDirectory(const std::u16string& name) {
    const Entry* e = find(name);
    return e && e->kind == KIND_DIRECTORY;
}

uint32_t ArchiveReader::getSize(const std::u16string& name) {
    const Entry* e = find(name);
    return e ? e->size : 0;
}

// Reads and deciphers at most capacity bytes of the entry; only bytes that the source
// holds are read, so a size field past the end cannot make the caller allocate or read
// more than is there.
uint32_t ArchiveReader::readData(const Entry& entry, void* buffer, uint32_t capacity) {
    if (!source_ || !buffer || !source_->seek(entry.dataOffset)) return 0;
    uint32_t count = std::min({entry.size, capacity, source_->size() - entry.dataOffset});
    if (count == 0) return 0;
    // Read and decipher in pieces that stay in the cache, so deciphering costs no extra
    // pass over memory.
    constexpr uint32_t kPiece = 128 * 1024;
    auto* out = static_cast<uint8_t*>(buffer);
    uint32_t done = 0;
    while (done < count) {
        uint32_t got = source_->read(out + done, std::min(kPiece, count - done));
        if (got == 0) break;
        cipher(out + done, got, key_, done);
        done += got;
    }
    return done;
}

std::vector<uint8_t> ArchiveReader::read(const std::u16string& name) {
    const Entry* e = find(name);
    if (!e || !source_ || e->dataOffset >= source_->size()) return {};
    std::vector<uint8_t> bytes(std::min(e->size, source_->size() - e->dataOffset));
    bytes.resize(readData(*e, bytes.data(), static_cast<uint32_t>(bytes.size())));
    return bytes;
}

bool ArchiveReader::read(const std::u16string& name, void* buffer, uint32_t capacity) {
    const Entry* e = find(name);
    return e && readData(*e, buffer, capacity) > 0;
}

bool ArchiveReader::open(std::shared_ptr<ISource> source, const std::string& key) {
    close();
    key_.clear();
    entries_.clear();
    index_.clear();
    if (!source) return false;

    uint8_t header[HEADER_SIZE];
    if (source->read(header, HEADER_SIZE) < HEADER_SIZE) return false;
    if (std::memcmp(header, HEADER_MAGIC, sizeof HEADER_MAGIC) != 0) return false;
    cipher(header + TITLE_OFFSET, TITLE_SIZE, key);
    if (std::memcmp(header + TITLE_OFFSET, HEADER_TITLE, TITLE_SIZE) != 0) return false;

    const uint32_t total = source->size();
    std::vector<uint8_t> record;
    for (;;) {
        uint8_t lengthField[4];
        if (source->read(lengthField, 4) < 4) break;
        const uint32_t length = readU32(lengthField);
        const uint32_t start = source->tell();
        if (length == 0 || start > total || length > total - start) break;
        record.resize(length);
        if (source->read(record.data(), length) < length) break;
        cipher(record.data(), length, key);
        // Too short for the fixed fields: there is no next offset to follow.
        if (length < RECORD_NAME) break;

        const uint8_t* name = record.data() + RECORD_NAME;
        const uint8_t* nameEnd = static_cast<const uint8_t*>(std::memchr(name, 0, length - RECORD_NAME));
        // A name without its terminating zero is skipped; the chain goes on.
        if (nameEnd) {
            Entry entry;
            entry.kind = record[RECORD_KIND];
            entry.size = readU32(record.data() + RECORD_SIZE);
            entry.dataOffset = readU32(record.data() + RECORD_DATA_OFFSET);
            std::string_view bytes(reinterpret_cast<const char*>(name), static_cast<size_t>(nameEnd - name));
            entries_[QvIO::cp932ToUtf16(bytes)] = entry;
        }

        const uint32_t end = start + length;
        const uint32_t next = readU32(record.data() + RECORD_NEXT_OFFSET);
        // A chain that points back (or into this record) would revisit entries forever.
        if (next < end) break;
        if (next < total) source->seek(next);
    }

    // The first name in ordinal order wins among names that fold alike.
    for (const auto& [name, entry] : entries_) index_.emplace(fold(name), &entry);
    source_ = std::move(source);
    key_ = key;
    return true;
}

} // namespace Qva
