// The engine over a mixer: makes its voices and takes them all away when it goes. The
// device backend, the silent engine and the null engine differ only in what drives the mix.
#pragma once

#include <vector>

#include "sound/IEngine.h"
#include "sound/IMixerResource.h"
#include "sound/Mixer.h"

namespace QvSound::Core {

class MixerEngine : public IEngine {
public:
    explicit MixerEngine(std::uint32_t rate);
    // Every buffer still alive loses its voice and answers false / 0 from then on.
    ~MixerEngine() override;

    std::shared_ptr<IBuffer> createBuffer(std::shared_ptr<ISoundData> data) override;

    const std::shared_ptr<Mixer>& getMixer() const { return mixer_; }
    // Buffers remembered for teardown; the gone ones are dropped once there are 32.
    std::size_t getResourceCount() const { return resources_.size(); }

protected:
    void releaseAll();

private:
    std::shared_ptr<Mixer> mixer_;
    std::vector<std::weak_ptr<IMixerResource>> resources_;
    // Below this many remembered buffers the list is not searched for gone ones.
    static constexpr std::size_t PURGE_AT = 32;
    std::size_t purgeAt_ = PURGE_AT;
};

} // namespace QvSound::Core
