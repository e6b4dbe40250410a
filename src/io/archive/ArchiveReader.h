// The archive reader. Entries are kept compactly: every stored name back to back in one
// UTF-8 pool, one small record per entry in ordinal order of the names, and a sorted array
// of folded-name hashes for lookups, so an archive of many small entries costs a few dozen
// bytes per entry instead of several node allocations. Names decode from code page 932,
// which has no characters beyond the BMP, so UTF-8 byte order is UTF-16 unit order.
#pragma once

#include "io/archive/IArchiveReader.h"

#include <string_view>

namespace Qva {

class ArchiveReader : public IArchiveReader {
public:
    struct Entry {
        uint32_t nameOffset = 0;  // in the name pool
        uint32_t nameLength = 0;  // UTF-8 bytes
        uint32_t size = 0;
        uint32_t dataOffset = 0;
        uint8_t kind = 0;
    };

    // The folded form of a name: "/" becomes "\", a-z become A-Z.
    static std::u16string fold(const std::u16string& name);

    void close() override;
    bool exists(const std::u16string& name) override;
    uint32_t getCount() override;
    std::vector<std::u16string> getNames() override;
    bool isFile(const std::u16string& name) override;
    bool isDirectory(const std::u16string& name) override;
    uint32_t getSize(const std::u16string& name) override;
    std::vector<uint8_t> read(const std::u16string& name) override;
    bool read(const std::u16string& name, void* buffer, uint32_t capacity) override;
    bool open(std::shared_ptr<ISource> source, const std::string& key) override;

private:
    // One lookup slot: the hash of an entry's folded name and the entry's index.
    struct Slot {
        uint32_t hash;
        uint32_t entry;
    };

    std::string_view nameOf(const Entry& entry) const;
    const Entry* find(const std::u16string& name) const;
    template<class Unit>
    const Entry* find(std::basic_string_view<Unit> name) const;
    uint32_t readData(const Entry& entry, void* buffer, uint32_t capacity);
    // Orders the entries by name, keeps the last record of each name and builds the slots.
    void index();

    std::shared_ptr<ISource> source_;
    std::string key_;
    std::vector<char> names_;
    std::vector<Entry> entries_;  // ordinal order of the stored names, each name once
    std::vector<Slot> slots_;     // by hash, then by entry (so the first match sorts first)
};

} // namespace Qva
