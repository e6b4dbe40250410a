// The archive reader. Entries are kept by stored name in ordinal order, with an index of
// folded names so that a lookup does not scan them.
#pragma once

#include "io/archive/IArchiveReader.h"

#include <map>
#include <unordered_map>

namespace Qva {

class ArchiveReader : public IArchiveReader {
public:
    struct Entry {
        uint8_t kind = 0;
        uint32_t size = 0;
        uint32_t dataOffset = 0;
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
    const Entry* find(const std::u16string& name) const;
    uint32_t readData(const Entry& entry, void* buffer, uint32_t capacity);

    std::shared_ptr<ISource> source_;
    std::string key_;
    std::map<std::u16string, Entry> entries_;
    // Folded name -> the first entry, in ordinal order of stored names, that folds to it.
    std::unordered_map<std::u16string, const Entry*> index_;
};

} // namespace Qva
