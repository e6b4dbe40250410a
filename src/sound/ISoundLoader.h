// Recognises one sound format in a file's bytes and makes a reader for it.
#pragma once

#include <memory>

#include "sound/IFileData.h"
#include "sound/ISoundData.h"

namespace QvSound {

class ISoundLoader {
public:
    virtual ~ISoundLoader() = default;
    // Empty when the data is not in this loader's format (or is damaged beyond use).
    virtual std::shared_ptr<ISoundData> load(std::shared_ptr<IFileData> file) = 0;
};

} // namespace QvSound
