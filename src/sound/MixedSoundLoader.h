// Tries its loaders in list order and returns the first reader one makes. The runtime's list
// is the WAV loader, then the Ogg Vorbis loader: a file's name plays no part.
#pragma once

#include <vector>

#include "sound/IMixedSoundLoader.h"

namespace QvSound {

class MixedSoundLoader : public IMixedSoundLoader {
public:
    std::shared_ptr<ISoundData> load(std::shared_ptr<IFileData> file) override;
    bool add(std::shared_ptr<ISoundLoader> loader) override;
    bool remove(const std::shared_ptr<ISoundLoader>& loader) override;
    bool removeAt(std::uint32_t index) override;
    bool clear() override;
    std::uint32_t count() const override { return static_cast<std::uint32_t>(loaders_.size()); }

private:
    std::vector<std::shared_ptr<ISoundLoader>> loaders_;
};

} // namespace QvSound
