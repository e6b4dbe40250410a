// An ordered list of sound loaders tried in turn; the first that recognises a file wins.
#pragma once

#include <cstdint>

#include "sound/ISoundLoader.h"

namespace QvSound {

class IMixedSoundLoader : public ISoundLoader {
public:
    // false for an empty loader.
    virtual bool add(std::shared_ptr<ISoundLoader> loader) = 0;
    // Removes the first entry that is this very loader; false if there is none.
    virtual bool remove(const std::shared_ptr<ISoundLoader>& loader) = 0;
    virtual bool removeAt(std::uint32_t index) = 0;
    virtual bool clear() = 0;
    virtual std::uint32_t count() const = 0;
};

} // namespace QvSound
