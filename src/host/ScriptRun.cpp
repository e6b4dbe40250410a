// The script run from opening the main machine to closing it. A failure at any step skips to
// the matching teardown step, so a library is always unloaded before the machine closes.
#include "host/ScriptRun.h"

#include "host/ErrorScreen.h"
#include "host/FrameLoop.h"
#include "host/HostState.h"
#include "host/Plugin.h"
#include "host/ScriptThread.h"
#include "script/Output.h"
#include "script/Vm.h"

namespace Quorvantis {

bool runStartupLists(HSQUIRRELVM vm, const SetupConfig& config)
{
    return Script::runTextWith(vm, u"import(vargv[0]);", config.plugins) &&
           Script::runTextWith(vm, u"include(vargv[0]);", config.scripts);
}

namespace {

// Ends a run that never reached the frame loop with this exit code.
void endWith(IMessagePump& pump, int32_t exitCode)
{
    pump.postQuit(exitCode);
    while (pump.pump()) {
    }
}

// Steps from the native libraries to the exit hook, on an equipped machine.
void runWithLibraries(HSQUIRRELVM vm, const HSQOBJECT& hostRoot, const ScriptRunSettings& settings,
                      IMessagePump& pump)
{
    LibraryList libraries(vm);
    for (const LibraryFactory& factory : settings.libraries)
        libraries.load(factory(settings.environment));

    Script::enableDebugInfo(vm, settings.config.debug);

    ScriptThread thread(vm);
    FrameTools tools(settings.screenshots, settings.lastFrame, settings.screen);
    if (!runStartupLists(vm, settings.config)) {
        endWith(pump, ScriptThread::ErrorExitCode);
    } else if (thread.load(u"start.nut")) {
        if (pump.pump())
            runFrameLoop(thread, libraries, pump, &tools);
        // The hook runs in the root table the host made, whatever the script left in its
        // place. Its errors are reported by the machine and change nothing else.
        sq_pushobject(vm, hostRoot);
        sq_setroottable(vm);
        Script::runText(vm, ExitHookText);
    } else if (thread.state() == ScriptThread::State::Finished) {
        // start.nut did not compile: an error like any other, not a missing script.
        endWith(pump, thread.exitCode());
    }
    tools.runEnded();
    // Shown while the libraries are still there to draw it.
    if (settings.config.debug && pump.exitCode() == ScriptThread::ErrorExitCode)
        showErrorScreen(settings.screen, Script::reportedErrors());
    thread.release();
    libraries.unload();
}

} // namespace

int32_t performScriptRun(const ScriptRunSettings& settings, IMessagePump& pump)
{
    HSQUIRRELVM vm = Script::openMainMachine();
    if (!vm)
        return pump.exitCode();
    setCurrentVM(vm);
    HSQOBJECT hostRoot;
    sq_resetobject(&hostRoot);
    sq_pushroottable(vm);
    sq_getstackobj(vm, -1, &hostRoot);
    sq_addref(vm, &hostRoot);
    sq_poptop(vm);
    if (Script::runBootstrap(vm, Script::Bootstrap{settings.config.debug, settings.cmdline}))
        runWithLibraries(vm, hostRoot, settings, pump);
    sq_release(vm, &hostRoot);
    Script::closeMachine(vm);
    setCurrentVM(nullptr);
    // Only now is nothing left that could call into a plug-in's code.
    releasePluginModules();
    return pump.exitCode();
}

} // namespace Quorvantis
