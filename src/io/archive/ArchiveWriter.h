// Builds archives in the reader's format, for the archive tool and for tests. Entry names
// are stored in code page 932, as archives made on the original systems are.
#pragma once

#include "io/archive/ArchiveFormat.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Qva {

class ArchiveWriter {
public:
    explicit ArchiveWriter(std::string key = ARCHIVE_KEY) : key_(std::move(key)) {}

    void addFile(const std::u16string& name, std::vector<uint8_t> data);
    void addDirectory(const std::u16string& name);
    // An entry with its name given as raw bytes (without the terminating zero) and any kind.
    void addRaw(std::string nameBytes, uint8_t kind, std::vector<uint8_t> data);

    // The whole archive: header, then each entry's record followed by its data, each
    // record pointing at the next one, and a zero length field that ends the chain.
    // Empty if the archive would not fit the format's 32-bit offsets.
    std::vector<uint8_t> build() const;

    // The 40-byte trailer that marks an archive of size bytes at offset in an executable.
    static std::vector<uint8_t> linkedDataTrailer(uint32_t offset, uint32_t size);

private:
    struct Item {
        std::string name;
        uint8_t kind;
        std::vector<uint8_t> data;
    };

    std::string key_;
    std::vector<Item> items_;
};

} // namespace Qva
