// Test helpers for archives built byte by byte, for damaged and hostile inputs that the
// archive writer would never produce.
#pragma once

#include "io/archive/ArchiveFormat.h"
#include "io/archive/ArchiveReader.h"
#include "io/archive/ArchiveWriter.h"
#include "io/archive/Cipher.h"
#include "io/archive/MemorySource.h"

#include <memory>
#include <string>
#include <vector>

namespace QvTest {

// A record's plain fields; name is written as given (add "\0" yourself where wanted).
struct RawRecord {
    uint8_t kind;
    uint32_t size;
    uint32_t dataOffset;
    uint32_t next;
    std::string name;
};

inline std::vector<uint8_t> archiveHeader(const std::string& key = Qva::ARCHIVE_KEY) {
    auto bytes = Qva::ArchiveWriter(key).build();
    bytes.resize(Qva::HEADER_SIZE);
    return bytes;
}

inline void appendU32(std::vector<uint8_t>& out, uint32_t v) {
    uint8_t b[4];
    Qva::writeU32(b, v);
    out.insert(out.end(), b, b + 4);
}

// The length field and the enciphered record, without data.
inline void appendRecord(std::vector<uint8_t>& out, const RawRecord& r, const std::string& key = Qva::ARCHIVE_KEY) {
    std::vector<uint8_t> record(Qva::RECORD_NAME, 0);
    record[0] = r.kind;
    Qva::writeU32(record.data() + 1, r.size);
    Qva::writeU32(record.data() + 5, r.dataOffset);
    Qva::writeU32(record.data() + 9, r.next);
    record.insert(record.end(), r.name.begin(), r.name.end());
    appendU32(out, static_cast<uint32_t>(record.size()));
    Qva::cipher(record.data(), record.size(), key);
    out.insert(out.end(), record.begin(), record.end());
}

inline std::shared_ptr<Qva::ArchiveReader> openBytes(const std::vector<uint8_t>& bytes,
                                                     const std::string& key = Qva::ARCHIVE_KEY) {
    auto reader = std::make_shared<Qva::ArchiveReader>();
    auto source = Qva::MemorySource::create(bytes.data(), static_cast<uint32_t>(bytes.size()));
    if (!reader->open(source, key)) return nullptr;
    return reader;
}

} // namespace QvTest
