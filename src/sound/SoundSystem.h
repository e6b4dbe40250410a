// The sound system of the process: one context (engine and loaders) between initialize and
// finalize, the factories of sounds and groups, and the fades and delayed stops that update
// advances once per frame. Everything here runs on the script thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "sound/Context.h"
#include "sound/IGroup.h"

namespace QvSound {

// False when already up or when engine is empty.
bool initialize(std::shared_ptr<IEngine> engine, std::shared_ptr<IFileLoader> fileLoader,
                std::shared_ptr<ISoundLoader> soundLoader);
// Drops every fade and delayed stop, then the context. The engine goes with it (sounds hold
// it weakly), so voices still held elsewhere answer false / 0 from then on.
void finalize();
bool isInitialized();

std::shared_ptr<IEngine> getEngine();
std::shared_ptr<IFileLoader> getFileLoader();
std::shared_ptr<ISoundLoader> getSoundLoader();

// The file at path through both loaders; empty without them, or when no loader knows it.
std::shared_ptr<ISoundData> loadSoundData(const std::u16string& path);
// Empty when the sound system is down or the file cannot be loaded.
std::shared_ptr<ISound> createSound(const std::u16string& path);
// The same, made a member of group; empty if group is empty or refuses it.
std::shared_ptr<ISound> createSound(const std::u16string& path, const std::shared_ptr<IGroup>& group);
std::shared_ptr<IGroup> createGroup();
std::shared_ptr<IGroup> createGroup(const std::shared_ptr<IGroup>& parent);

// Fades over frames updates from the current volume (or from `from`) to `to`; false for an
// empty target or a volume the setters refuse. The first step is taken at the next update.
bool fade(std::shared_ptr<ISound> sound, std::uint32_t frames, float to);
bool fade(std::shared_ptr<ISound> sound, std::uint32_t frames, float from, float to);
bool fade(std::shared_ptr<IChannel> channel, std::uint32_t frames, float to);
bool fade(std::shared_ptr<IChannel> channel, std::uint32_t frames, float from, float to);
// A fade to 0, then a stop in the update in which the volume reaches 0.
bool fadeOut(std::shared_ptr<ISound> sound, std::uint32_t frames);
bool fadeOut(std::shared_ptr<IChannel> channel, std::uint32_t frames);

// One frame: advances every fade and delayed stop, and drops the finished ones.
void update();
// Fades and delayed stops not yet dropped.
std::size_t getCallbackCount();

} // namespace QvSound
