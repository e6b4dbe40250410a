// Closes SDL audio devices on a thread of their own. Closing waits for the device's thread,
// which first lets the device drain for two periods (20-30 ms); a program that ends should not
// wait for that. Includes SDL audio.
#pragma once

#include <cstdint>

namespace QvSound::Sdl {

// Pauses the device at once (the callback is never called again once this returns), then
// closes it on a detached thread. That thread touches nothing but the device: the audio
// subsystem is quit later, by waitForClosedDevices on the caller's thread, since SDL's
// subsystem counts are not guarded against threads.
void closeDeviceLater(std::uint32_t device);

// Waits until every device handed to closeDeviceLater is closed, then quits the audio
// subsystem once for each; called before a device opens. At the end of the program nothing
// waits: the process goes with the subsystem still up.
void waitForClosedDevices();

} // namespace QvSound::Sdl
