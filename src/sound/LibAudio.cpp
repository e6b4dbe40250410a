// The Audio library's registration and frame hook. Files are tried as WAV first, then as Ogg
// Vorbis; the engine is the device's, or a silent one when no device opens.
#include "sound/LibAudio.h"

#include "script/BuiltinScripts.h"
#include "script/TableBuilder.h"
#include "sound/MixedSoundLoader.h"
#include "sound/ScChannel.h"
#include "sound/ScGroup.h"
#include "sound/ScSound.h"
#include "sound/SoundFileLoader.h"
#include "sound/SoundSystem.h"
#include "sound/WavSoundLoader.h"
#include "sound/ogg/SoundLoader.h"

namespace Quorvantis {

bool AudioLibrary::onLoad(HSQUIRRELVM v)
{
    auto soundLoader = std::make_shared<QvSound::MixedSoundLoader>();
    soundLoader->add(std::make_shared<QvSound::WavSoundLoader>());
    soundLoader->add(std::make_shared<QvSound::Ogg::SoundLoader>());
    if (!QvSound::initialize(QvSound::createEngine(), std::make_shared<SoundFileLoader>(), soundLoader))
        return false;

    Script::TableBuilder table(v);
    if (!table.addClass(ScChannel::scriptClass()) || !table.addClass(ScGroup::scriptClass()) ||
        !table.addClass(ScSound::scriptClass())) {
        QvSound::finalize();
        return false;
    }
    table.storeInRoot("Audio");
    // A library that fails to load is dropped without onUnload: take the sound system down here.
    if (!runBuiltinScript(v, BuiltinScript::Audio)) {
        QvSound::finalize();
        return false;
    }
    return true;
}

void AudioLibrary::onUnload(HSQUIRRELVM)
{
    QvSound::finalize();
}

void AudioLibrary::onEndFrame(HSQUIRRELVM)
{
    QvSound::update();
}

std::shared_ptr<Library> createAudioLibrary()
{
    return std::make_shared<AudioLibrary>();
}

} // namespace Quorvantis
