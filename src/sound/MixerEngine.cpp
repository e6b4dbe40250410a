// The engine over a mixer.
#include "sound/MixerEngine.h"

#include <algorithm>

#include "sound/MixerBuffer.h"

namespace QvSound::Core {

namespace {
// Below this many remembered buffers the list is not searched for gone ones.
constexpr std::size_t PURGE_AT = 32;
} // namespace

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
    if (resources_.size() >= PURGE_AT)
        std::erase_if(resources_, [](const auto& resource) { return resource.expired(); });
    auto buffer = std::make_shared<MixerBuffer>();
    if (!buffer->create(mixer_, std::move(data)))
        return {};
    resources_.push_back(buffer);
    return buffer;
}

} // namespace QvSound::Core
