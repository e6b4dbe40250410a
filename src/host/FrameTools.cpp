// Screenshots and the frame limit. They are the host's, not the script's, so a program needs
// no code of its own for a headless run and a shipped game can be checked the same way.
#include "host/FrameTools.h"

#include <cstdio>

namespace Quorvantis {

FrameTools::FrameTools(std::vector<Screenshot> screenshots, uint64_t lastFrame, ScreenServices screen)
    : screenshots_(std::move(screenshots)), lastFrame_(lastFrame), screen_(std::move(screen))
{
}

bool FrameTools::frameEnded()
{
    ++frames_;
    for (const Screenshot& shot : screenshots_) {
        if (shot.frame != frames_)
            continue;
        if (!screen_.save || !screen_.save(shot.file))
            std::fprintf(stderr, "quorvantis: cannot save the screen of frame %llu to %s\n",
                         static_cast<unsigned long long>(frames_), shot.file.c_str());
    }
    return lastFrame_ == 0 || frames_ < lastFrame_;
}

void FrameTools::runEnded() const
{
    for (const Screenshot& shot : screenshots_)
        if (shot.frame > frames_)
            std::fprintf(stderr, "quorvantis: no screenshot %s: the run ended after frame %llu, before frame %llu\n",
                         shot.file.c_str(), static_cast<unsigned long long>(frames_),
                         static_cast<unsigned long long>(shot.frame));
}

} // namespace Quorvantis
