// Audio.Sound: the script class around a sound loaded from a WAV or Ogg Vorbis file, made with
// Audio.Sound(path) or Audio.Sound(path, group).
#pragma once

#include "sound/SuSound.h"

namespace Quorvantis {

class ScSound : public SuSound {
public:
    using ScriptBase = SuSound;

    explicit ScSound(std::shared_ptr<QvSound::ISound> sound) : SuSound(std::move(sound)) {}

    static const Script::ClassSpec& scriptClass();
};

} // namespace Quorvantis
