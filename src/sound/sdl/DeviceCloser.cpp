// Closes SDL audio devices on a thread of their own; see DeviceCloser.h.
#include "sound/sdl/DeviceCloser.h"

#include <SDL.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace QvSound::Sdl {

namespace {

struct Pending {
    std::mutex mutex;
    std::condition_variable closed;
    int closing = 0; // devices whose thread has not finished closing them
    int toQuit = 0;  // closed devices whose hold on the audio subsystem is not yet released
};

// Never destroyed: a closing thread may still be running while the process ends.
Pending& pending()
{
    static Pending* const instance = new Pending;
    return *instance;
}

} // namespace

void closeDeviceLater(std::uint32_t device)
{
    // SDL calls the callback only with the device lock held, and pausing takes that lock.
    SDL_PauseAudioDevice(device, 1);
    Pending& state = pending();
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        ++state.closing;
    }
    std::thread([device, &state] {
        SDL_CloseAudioDevice(device);
        std::lock_guard<std::mutex> lock(state.mutex);
        --state.closing;
        ++state.toQuit;
        state.closed.notify_all();
    }).detach();
}

void waitForClosedDevices()
{
    Pending& state = pending();
    int toQuit = 0;
    {
        std::unique_lock<std::mutex> lock(state.mutex);
        state.closed.wait(lock, [&state] { return state.closing == 0; });
        toQuit = state.toQuit;
        state.toQuit = 0;
    }
    for (; toQuit > 0; --toQuit)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

} // namespace QvSound::Sdl
