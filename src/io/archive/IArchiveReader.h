// Reads an archive: the entry chain is read at open, entry data when it is asked for.
// Names match without regard to ASCII letter case or the kind of separator; where names
// differ only in case, the one stored exactly as asked wins, else the first in ordinal order.
#pragma once

#include "io/archive/ISource.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Qva {

class IArchiveReader {
public:
    virtual ~IArchiveReader() = default;
    // Drops the source; the entries still answer, but reads fail.
    virtual void close() = 0;
    virtual bool exists(const std::u16string& name) = 0;
    // Names stored twice count once.
    virtual uint32_t getCount() = 0;
    // Stored names in ascending ordinal order.
    virtual std::vector<std::u16string> getNames() = 0;
    virtual bool isFile(const std::u16string& name) = 0;
    virtual bool isDirectory(const std::u16string& name) = 0;
    virtual uint32_t getSize(const std::u16string& name) = 0;
    // The deciphered data; empty when the entry is missing, empty or unreadable.
    virtual std::vector<uint8_t> read(const std::u16string& name) = 0;
    // Deciphers at most capacity bytes of the entry into buffer; false when nothing came.
    virtual bool read(const std::u16string& name, void* buffer, uint32_t capacity) = 0;
    // Reads the header and the entry chain from the source's position.
    virtual bool open(std::shared_ptr<ISource> source, const std::string& key) = 0;
};

} // namespace Qva
