// The Audio library: brings the sound system up on the audio device (silently without one),
// registers the table `Audio` with the classes Channel, Group and Sound, advances fades and
// delayed stops at the end of every frame, and brings the sound system down at unload.
#pragma once

#include "script/Library.h"

#include <memory>

namespace Quorvantis {

class AudioLibrary : public Library {
public:
    // False (and no sound system) when the sound system cannot start or a class fails.
    bool onLoad(HSQUIRRELVM v) override;
    void onUnload(HSQUIRRELVM v) override;
    void onEndFrame(HSQUIRRELVM v) override;
};

std::shared_ptr<Library> createAudioLibrary();

} // namespace Quorvantis
