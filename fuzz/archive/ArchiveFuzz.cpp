// Feeds arbitrary bytes to the archive reader, the archive files and the linked data block
// lookup. The first byte chooses whether a valid header is put in front, so that the
// fuzzer reaches the entry chain without having to find the enciphered magic first.
#include "io/archive/ArchiveFormat.h"
#include "io/archive/ArchiveReader.h"
#include "io/archive/ArchiveWriter.h"
#include "io/archive/LinkedDataBlock.h"
#include "io/archive/MemorySource.h"
#include "io/archive/QvaFile.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

void exercise(std::vector<uint8_t> bytes) {
    auto source = Qva::MemorySource::create(bytes.data(), static_cast<uint32_t>(bytes.size()));
    if (!source) return;
    auto reader = std::make_shared<Qva::ArchiveReader>();
    if (!reader->open(source, Qva::ARCHIVE_KEY)) return;
    for (const auto& name : reader->getNames()) {
        QvIO::QvaFile file(reader, name);
        file.getSize();
        if (auto stream = file.openInputStream(QvIO::END)) {
            stream->seek(0);
            stream->readAll();
        }
        file.getChildren();
        file.getParent();
        uint8_t small[16];
        reader->read(name, small, sizeof small);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > (1u << 20)) return 0;
    const uint8_t mode = data[0];
    std::vector<uint8_t> bytes(data + 1, data + size);
    if (mode & 1) {
        // A valid header in front: the rest is the entry chain.
        std::vector<uint8_t> header = Qva::ArchiveWriter().build();
        header.resize(Qva::HEADER_SIZE);
        bytes.insert(bytes.begin(), header.begin(), header.end());
    }
    exercise(bytes);
    if (mode & 2) {
        // The same bytes as an executable whose trailer points into them.
        auto source = Qva::MemorySource::create(bytes.data(), static_cast<uint32_t>(bytes.size()));
        if (source) exercise(Qva::readLinkedDataBlock(*source));
    }
    return 0;
}
