// Loads a sound file by path into memory.
#pragma once

#include <memory>
#include <string>

#include "sound/IFileData.h"

namespace QvSound {

class IFileLoader {
public:
    virtual ~IFileLoader() = default;
    // Empty when the file cannot be opened or read.
    virtual std::shared_ptr<IFileData> load(const std::u16string& path) = 0;
};

} // namespace QvSound
