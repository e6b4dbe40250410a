// What input costs a frame: taking the frame from SDL's devices (with a few keys and a
// joystick live), updating the controllers the Input library makes for every program (101 keys,
// 8 mouse inputs, 4 joysticks of 16), and writing and reading a recorded frame. Run headless:
// SDL_VIDEODRIVER=offscreen build-rel/bench/qv_input_bench
#include "frame/IWindow.h"
#include "input/Controller.h"
#include "input/FrameInput.h"
#include "input/FrameText.h"
#include "input/InputNames.h"
#include "input/LibInput.h"
#include "input/VolatileComponent.h"
#include "script/Vm.h"

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <map>
#include <string>
#include <vector>

namespace {

// The ready-made controllers: every key, mouse button and wheel, and joystick name as a button.
std::vector<std::shared_ptr<QvInput::IController>> readyMadeControllers()
{
    // 0: keyboard, 1: mouse, 2 + N: joystick N.
    std::map<int, std::shared_ptr<QvInput::IController>> groups;
    std::map<int, int32_t> nextId;
    for (const QvInput::InputName& entry : QvInput::inputNames()) {
        if (entry.kind == QvInput::InputKind::MouseCursor)
            continue;
        const int group = entry.kind == QvInput::InputKind::Key        ? 0
                          : entry.kind == QvInput::InputKind::Joystick ? 2 + entry.device
                                                                       : 1;
        std::shared_ptr<QvInput::IController>& controller = groups[group];
        if (!controller)
            controller = std::make_shared<QvInput::Core::Controller>(nullptr);
        auto component = std::make_shared<QvInput::Core::VolatileComponent>();
        component->addGetter(QvInput::createGetter(std::u16string(entry.name.begin(), entry.name.end())));
        controller->setComponent(nextId[group]++, component);
    }
    std::vector<std::shared_ptr<QvInput::IController>> controllers;
    for (const auto& entry : groups)
        controllers.push_back(entry.second);
    return controllers;
}

void BM_UpdateReadyMadeControllers(benchmark::State& state)
{
    auto controllers = readyMadeControllers();
    for (auto _ : state)
        for (const auto& controller : controllers)
            benchmark::DoNotOptimize(controller->update());
    state.counters["controllers"] = static_cast<double>(controllers.size());
}
BENCHMARK(BM_UpdateReadyMadeControllers);

void BM_TakeFrameFromSdl(benchmark::State& state)
{
    auto window = QvFrame::createWindow(u"bench", 64, 48);
    if (!window) {
        state.SkipWithError("no window");
        return;
    }
    QvInput::frameInput().attachDevices(QvInput::createDevices());
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 12, 0);
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    for (SDL_Scancode code : {SDL_SCANCODE_LEFT, SDL_SCANCODE_SPACE, SDL_SCANCODE_Z}) {
        e.key.keysym.scancode = code;
        SDL_PushEvent(&e);
    }
    for (auto _ : state) {
        SDL_PumpEvents();
        benchmark::DoNotOptimize(QvInput::frameInput().advance(window->getHandle()));
    }
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    if (device >= 0)
        SDL_JoystickDetachVirtual(device);
    QvInput::frameInput().reset();
}
BENCHMARK(BM_TakeFrameFromSdl);

// What the Input library adds to start-up: its table and class, built-in script with the
// ready-made controllers (173 inputs bound), and the devices with SDL's joystick subsystem.
void BM_LoadInputLibrary(benchmark::State& state)
{
    auto window = QvFrame::createWindow(u"bench", 64, 48);
    for (auto _ : state) {
        state.PauseTiming();
        HSQUIRRELVM vm = Quorvantis::Script::openMainMachine();
        auto library = Quorvantis::createInputLibrary();
        state.ResumeTiming();
        if (!library->onLoad(vm))
            state.SkipWithError("the library did not load");
        library->onUnload(vm);
        state.PauseTiming();
        Quorvantis::Script::closeMachine(vm);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadInputLibrary)->Unit(benchmark::kMillisecond);

QvInput::InputState busyFrame()
{
    QvInput::InputState frame;
    for (int code : {0x25, 0x20, 0x5A, 0xA0, 0x01})
        frame.down.set(static_cast<size_t>(code));
    frame.cursorX = 320;
    frame.cursorY = 240;
    frame.screenX = 800;
    frame.screenY = 600;
    frame.joysticks[0] = 0x0011;
    return frame;
}

void BM_FormatFrame(benchmark::State& state)
{
    const QvInput::InputState frame = busyFrame();
    for (auto _ : state)
        benchmark::DoNotOptimize(QvInput::formatFrame(frame));
}
BENCHMARK(BM_FormatFrame);

void BM_ParseFrame(benchmark::State& state)
{
    const std::string line = QvInput::formatFrame(busyFrame());
    QvInput::InputState frame;
    std::string error;
    for (auto _ : state)
        benchmark::DoNotOptimize(QvInput::parseFrame(line, frame, error));
}
BENCHMARK(BM_ParseFrame);

} // namespace
