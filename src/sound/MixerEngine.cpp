// The engine over a mixer.
#include "sound/MixerEngine.h"

#include <algorithm>

#include "sound/MixerBuffer.h"

namespace QvSound::Core {

MixerEngine::MixerEngine(std::uint32_t rate) : mixer_(std::make_shared<Mixer>(rate)) {}

MixerEngine::~MixerEngine() { releaseAll(); }

void MixerEngine::releaseAll()
{
    for (const auto& resource : resources_) {
        if (auto alive = resource.lock())
            alive->release();
    }
    resources_.clear();
}

std::shared_ptr<IBuffer> MixerEngine::createBuffer(std::shared_ptr<ISoundData> data)
{
    // Searched only when the list has doubled since the last search, so that a buffer costs
    // the same however many others are alive.
    if (resources_.size() >= purgeAt_) {
        std::erase_if(resources_, [](const auto& resource) { return resource.expired(); });
        purgeAt_ = std::max(PURGE_AT, 2 * resources_.size());
    }
    auto buffer = std::make_shared<MixerBuffer>();
    if (!buffer->create(mixer_, std::move(data)))
        return {};
    resources_.push_back(buffer);
    return buffer;
}

} // namespace QvSound::Core
