// What the script classes Audio.Sound and Audio.Group share: one handle to the sound (a
// group is a sound too) and the same list of methods, which both classes register after
// their own constructor row; and the checks of frame counts that Audio.Channel uses too.
#pragma once

#include <array>
#include <cstdint>
#include <iterator>
#include <memory>

#include "script/ClassBinding.h"
#include "sound/ISound.h"
#include "sound/SoundSystem.h"

namespace Quorvantis {

// A frame position or fade length from a script: false below 0 or beyond 32 bits.
bool frameCount(int64_t frames, uint32_t& out);

// The fades of sounds, groups and channels as scripts start them (false for a refused length).
template<class Target>
bool scriptFade(const std::shared_ptr<Target>& target, int64_t frames, float from, float to)
{
    uint32_t n = 0;
    return frameCount(frames, n) && QvSound::fade(target, n, from, to);
}
template<class Target>
bool scriptFade(const std::shared_ptr<Target>& target, int64_t frames, float to)
{
    uint32_t n = 0;
    return frameCount(frames, n) && QvSound::fade(target, n, to);
}
template<class Target>
bool scriptFadeOut(const std::shared_ptr<Target>& target, int64_t frames)
{
    uint32_t n = 0;
    return frameCount(frames, n) && QvSound::fadeOut(target, n);
}

class SuSound {
public:
    explicit SuSound(std::shared_ptr<QvSound::ISound> sound) : m_sound(std::move(sound)) {}
    virtual ~SuSound() = default;

    bool isPlaying() { return m_sound->isPlaying(); }
    bool isPaused() { return m_sound->isPaused(); }
    // play() or play(startFrame): an Audio.Channel, or null when nothing could start.
    SQInteger play(HSQUIRRELVM v);
    // loop(), loop(start), loop(start, count), loop(start, count, loopStart).
    SQInteger loop(HSQUIRRELVM v);
    bool stop() { return m_sound->stop(); }
    bool pause() { return m_sound->pause(); }
    bool restart() { return m_sound->restart(); }
    bool setVolume(float volume) { return m_sound->setVolume(volume); }
    float getVolume() { return m_sound->getVolume(); }
    bool setSpeed(float speed) { return m_sound->setSpeed(speed); }
    float getSpeed() { return m_sound->getSpeed(); }
    int64_t getLength() { return m_sound->getLength(); }
    bool fadeTo(int64_t frames, float to) { return scriptFade(m_sound, frames, to); }
    bool fadeBetween(int64_t frames, float from, float to) { return scriptFade(m_sound, frames, from, to); }
    bool fadeOut(int64_t frames) { return scriptFadeOut(m_sound, frames); }

private:
    std::shared_ptr<QvSound::ISound> m_sound;
};

// The methods of Audio.Sound and Audio.Group.
inline constexpr Script::Member kSoundMethods[] = {
    Script::method<&SuSound::isPlaying>("isPlaying"),
    Script::method<&SuSound::isPaused>("isPaused"),
    Script::method<&SuSound::play>("play", ""),
    Script::method<&SuSound::play>("play", "i"),
    Script::method<&SuSound::loop>("loop", ""),
    Script::method<&SuSound::loop>("loop", "i"),
    Script::method<&SuSound::loop>("loop", "ii"),
    Script::method<&SuSound::loop>("loop", "iii"),
    Script::method<&SuSound::stop>("stop"),
    Script::method<&SuSound::pause>("pause"),
    Script::method<&SuSound::restart>("restart"),
    Script::method<&SuSound::setVolume>("setVolume"),
    Script::method<&SuSound::getVolume>("getVolume"),
    Script::method<&SuSound::setSpeed>("setSpeed"),
    Script::method<&SuSound::getSpeed>("getSpeed"),
    Script::method<&SuSound::getLength>("getLength"),
    Script::method<&SuSound::fadeTo>("fade"),
    Script::method<&SuSound::fadeBetween>("fade"),
    Script::method<&SuSound::fadeOut>("fadeOut"),
};

// A class's own constructor row followed by the shared methods.
constexpr std::array<Script::Member, 1 + std::size(kSoundMethods)> soundClassMembers(Script::Member constructor)
{
    std::array<Script::Member, 1 + std::size(kSoundMethods)> rows{};
    rows[0] = constructor;
    for (std::size_t i = 0; i < std::size(kSoundMethods); ++i)
        rows[i + 1] = kSoundMethods[i];
    return rows;
}

} // namespace Quorvantis
