// Start-up in its fixed order. COM and the process locale have no counterpart here: nothing
// of ours needs COM, and Shift_JIS is produced by iconv wherever it is written.
#include "host/Startup.h"

#include "frame/IMonitor.h"
#include "frame/IWindow.h"
#include "host/CommandLine.h"
#include "host/ExitConfirmation.h"
#include "host/HostState.h"
#include "host/InputPump.h"
#include "host/InterruptSignals.h"
#include "host/Plugin.h"
#include "host/SetupScript.h"
#include "host/WindowPump.h"
#include "input/FrameInput.h"
#include "io/FileManagerSetup.h"
#include "io/Unicode.h"
#include "script/Output.h"

#include <cstdio>
#include <filesystem>

namespace Quorvantis {

namespace {

// The program's directory: --root DIR, or the executable's own directory.
bool programRoot(const CommandLine& line, std::filesystem::path& executable, std::filesystem::path& root)
{
    std::error_code error;
    executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || executable.empty())
        return false;
    root = line.root.empty() ? executable.parent_path() : std::filesystem::absolute(line.root, error);
    return !error && !root.empty();
}

int32_t runWindow(const CommandLine& line, const std::vector<LibraryFactory>& libraries,
                  const std::shared_ptr<QvFrame::IMonitor>& monitor)
{
    const SetupConfig& config = getSetupConfig();
    std::shared_ptr<QvFrame::IWindow> window = QvFrame::createWindow(config.title, config.width, config.height);
    if (!window)
        return StartupFailureExitCode;
    // No application icon is carried in the executable; a missing icon is no failure.
    addExitConfirmation(*window);
    installInterruptHandling();

    ScriptRunSettings settings;
    settings.config = config;
    settings.cmdline = line.cmdline;
    settings.environment = {window->getHandle(), config.width, config.height};
    settings.libraries = libraries;
    WindowPump events(monitor);
    InputPump pump(events);
    setCurrentWindow(window);
    int32_t exitCode = performScriptRun(settings, pump);
    setCurrentWindow(nullptr);
    return exitCode;
}

// --record and --replay, opened before the current directory changes, so that their names
// are relative to where the program was started from. Problems are told on standard error.
bool openRecordAndReplay(const CommandLine& line)
{
    auto refuse = [](const std::string& why) {
        std::fprintf(stderr, "quorvantis: %s\n", why.c_str());
        return false;
    };
    std::string error;
    std::error_code ignored;
    if (!line.record.empty() && !line.replay.empty() && std::filesystem::equivalent(line.record, line.replay, ignored))
        return refuse("--record and --replay name the same file");
    if (!line.replay.empty() && !QvInput::frameInput().replay(line.replay, error))
        return refuse(error);
    if (!line.record.empty() && !QvInput::frameInput().record(line.record, error))
        return refuse(error);
    return true;
}

} // namespace

int runHost(int argc, const char* const* argv, const std::vector<LibraryFactory>& libraries)
{
    CommandLine line = parseCommandLine(argc, argv);
    if (!line.valid || !openRecordAndReplay(line))
        return StartupFailureExitCode;

    std::filesystem::path executable;
    std::filesystem::path root;
    if (!programRoot(line, executable, root))
        return StartupFailureExitCode;
    // The directory storages and the Squirrel standard library resolve relative paths against
    // the current directory. A failure is ignored: such a root has no setup.nut either.
    std::error_code ignored;
    std::filesystem::current_path(root, ignored);
    Script::setErrorReportDirectory(root);
    installPluginLoader(root);

    // The linked data block always comes from the executable file itself.
    QvIO::setupFileManager(QvIO::utf8ToUtf16(executable.string()), QvIO::utf8ToUtf16(root.string()));
    if (!readSetup(getSetupConfig()))
        return StartupFailureExitCode;

    // Held until the process ends, so that later instances see this one.
    std::shared_ptr<QvFrame::IMonitor> monitor = QvFrame::createMonitor(getSetupConfig().id);
    if (getSetupConfig().single && !monitor->isFirst()) {
        monitor->requestRestore();
        return StartupFailureExitCode;
    }

    // SDL is not shut down: the process ends here, and unloading the GL driver early would
    // only hide its allocations from the leak checker's library-based suppressions.
    return runWindow(line, libraries, monitor);
}

} // namespace Quorvantis
