// A fade of a sound's, group's or channel's volume over a number of frames: each update sets
// the next step, so a fade over n frames sets n + 1 volumes from `from` to exactly `to`, and
// the update after that sets `to` once more and finishes. A target that stops playing gets
// `to` at once. Volumes go through the target's own setter, so a refused value is skipped.
#pragma once

#include <cstdint>
#include <memory>

#include "sound/ICallback.h"

namespace QvSound {

template<class Target>
class FadeCallback : public ICallback {
public:
    FadeCallback(std::shared_ptr<Target> target, std::uint32_t frames, float from, float to)
        : target_(std::move(target)), frames_(frames), from_(from), to_(to) {}

    bool isFinished() override { return finished_; }

    void update() override
    {
        if (target_->isPlaying() && elapsed_ <= frames_) {
            // Over 0 frames the step is undefined and changes nothing.
            if (frames_ > 0) {
                const float ratio = static_cast<float>(elapsed_) / static_cast<float>(frames_);
                target_->setVolume(from_ + (to_ - from_) * ratio);
            }
            ++elapsed_;
            return;
        }
        target_->setVolume(to_);
        finished_ = true;
    }

private:
    std::shared_ptr<Target> target_; // kept alive until the callback is dropped
    bool finished_ = false;
    std::uint64_t elapsed_ = 0; // wider than frames_, so it never wraps
    std::uint32_t frames_;
    float from_;
    float to_;
};

} // namespace QvSound
