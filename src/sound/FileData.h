// A sound file's bytes held in memory: what the file loader returns, and what tests and the
// fuzzer build from bytes they made.
#pragma once

#include <vector>

#include "sound/IFileData.h"

namespace QvSound {

class FileData : public IFileData {
public:
    FileData(std::u16string name, std::vector<std::uint8_t> bytes);

    std::u16string getName() const override { return name_; }
    std::uint32_t getSize() const override { return static_cast<std::uint32_t>(bytes_.size()); }
    std::uint32_t read(void* dest, std::uint32_t offset, std::uint32_t count) const override;

private:
    std::u16string name_;
    std::vector<std::uint8_t> bytes_;
};

} // namespace QvSound
