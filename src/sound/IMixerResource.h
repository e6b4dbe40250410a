// What a mixer engine keeps of every buffer it made, to take the voices away at teardown.
#pragma once

namespace QvSound::Core {

class IMixerResource {
public:
    virtual ~IMixerResource() = default;
    // Gives up the voice now; the buffer then answers false / 0 to everything.
    virtual void release() = 0;
};

} // namespace QvSound::Core
