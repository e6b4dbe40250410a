// A delayed stop: the target is stopped at the update after `frames` updates (at once if it
// is no longer playing). Made together with a fade to 0 over the same frames, it stops the
// target in the update in which the fade reaches 0.
#pragma once

#include <cstdint>
#include <memory>

#include "sound/ICallback.h"

namespace QvSound {

template<class Target>
class StopCallback : public ICallback {
public:
    StopCallback(std::shared_ptr<Target> target, std::uint32_t frames)
        : target_(std::move(target)), frames_(frames) {}

    bool isFinished() override { return finished_; }

    void update() override
    {
        if (target_->isPlaying() && elapsed_ < frames_) {
            ++elapsed_;
            return;
        }
        target_->stop();
        finished_ = true;
    }

private:
    std::shared_ptr<Target> target_;
    bool finished_ = false;
    std::uint64_t elapsed_ = 0; // wider than frames_, so it never wraps
    std::uint32_t frames_;
};

} // namespace QvSound
