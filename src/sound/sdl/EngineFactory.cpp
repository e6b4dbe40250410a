// The one place that picks the sound backend: the SDL device, or the silent engine when no
// device opens (no sound card, an unusable SDL_AUDIODRIVER).
#include "sound/IEngine.h"
#include "sound/SilentEngine.h"
#include "sound/sdl/SdlEngine.h"

namespace QvSound {

std::shared_ptr<IEngine> createEngine()
{
    if (auto engine = Sdl::SdlEngine::open())
        return engine;
    return std::make_shared<Core::SilentEngine>();
}

} // namespace QvSound
