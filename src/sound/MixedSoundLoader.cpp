// An ordered list of sound loaders tried in turn.
#include "sound/MixedSoundLoader.h"

#include <algorithm>

namespace QvSound {

std::shared_ptr<ISoundData> MixedSoundLoader::load(std::shared_ptr<IFileData> file)
{
    for (const auto& loader : loaders_) {
        // An empty result means this loader could not read the file, and the next one is given the
        // same file, so list order decides which loader wins when several could read it.
        if (auto data = loader->load(file))
            return data;
    }
    // Every loader declined, or the list is empty.
    return {};
}

bool MixedSoundLoader::add(std::shared_ptr<ISoundLoader> loader)
{
    if (!loader)
        return false;
    loaders_.push_back(std::move(loader));
    return true;
}

bool MixedSoundLoader::remove(const std::shared_ptr<ISoundLoader>& loader)
{
    auto it = std::find(loaders_.begin(), loaders_.end(), loader);
    // A null loader is refused outright, since add() never stores one.
    if (!loader || it == loaders_.end())
        return false;
    loaders_.erase(it);
    return true;
}

bool MixedSoundLoader::removeAt(std::uint32_t index)
{
    if (index >= loaders_.size())
        return false;
    loaders_.erase(loaders_.begin() + index);
    return true;
}

bool MixedSoundLoader::clear()
{
    loaders_.clear();
    return true;
}

} // namespace QvSound
