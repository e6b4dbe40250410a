// The script run from opening the main machine to closing it. A failure at any step skips to
// the matching teardown step, so a library is always unloaded before the machine closes.
#include "host/ScriptRun.h"

#include "host/FrameLoop.h"
#include "host/HostState.h"
#include "host/Plugin.h"
#include "host/ScriptThread.h"
#include "script/Vm.h"

namespace Quorvantis {

bool runStartupLists(HSQUIRRELVM vm, const SetupConfig& config)
{
    return Script::runTextWith(vm, u"import(vargv[0]);", config.plugins) &&
           Script::runTextWith(vm, u"include(vargv[0]);", config.scripts);
}

namespace {

// Steps from the native libraries to the exit hook, on an equipped machine.
void runWithLibraries(HSQUIRRELVM vm, const HSQOBJECT& hostRoot, const ScriptRunSettings& settings,
                      IMessagePump& pump)
{
    LibraryList libraries(vm);
    for (const LibraryFactory& factory : settings.libraries)
        libraries.load(factory(settings.environment));

    Script::enableDebugInfo(vm, settings.config.debug);

    ScriptThread thread(vm);
    if (runStartupLists(vm, settings.config) && thread.load(u"start.nut")) {
        if (pump.pump())
            runFrameLoop(thread, libraries, pump);
        // The hook runs in the root table the host made, whatever the script left in its
        // place. Its errors are reported by the machine and change nothing else.
        sq_pushobject(vm, hostRoot);
        sq_setroottable(vm);
        Script::runText(vm, ExitHookText);
    }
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
