// Start-up in its fixed order. COM and the process locale have no counterpart here: nothing
// of ours needs COM, and Shift_JIS is produced by iconv wherever it is written. A start-up
// failure ends with code 1 and one line on standard error that says why.
#include "host/Startup.h"

#include "frame/IMonitor.h"
#include "frame/IWindow.h"
#include "host/CommandLine.h"
#include "host/ExitConfirmation.h"
#include "host/HostState.h"
#include "host/InputPump.h"
#include "host/InterruptSignals.h"
#include "host/NativeWindow.h"
#include "host/Plugin.h"
#include "host/SetupScript.h"
#include "host/WindowPump.h"
#include "input/FrameInput.h"
#include "io/FileManagerSetup.h"
#include "io/Unicode.h"
#include "script/Output.h"
#include "timer/IClock.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace Quorvantis {

namespace {

int startupFailure(const std::string& why)
{
    std::fprintf(stderr, "quorvantis: %s\n", why.c_str());
    return StartupFailureExitCode;
}

std::filesystem::path ownExecutable()
{
    std::error_code error;
    std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : executable;
}

// True when the executable carries a program or has one beside it (a shipped game): then
// every argument is the program's own. The directory storage looks in the current directory,
// so the look runs there and the current directory is restored afterwards.
bool programBesideExecutable(const std::filesystem::path& executable)
{
    std::error_code error;
    const std::filesystem::path start = std::filesystem::current_path(error);
    if (error)
        return false;
    const std::filesystem::path directory = executable.parent_path();
    std::filesystem::current_path(directory, error);
    if (error)
        return false;
    std::shared_ptr<QvIO::IFileManager> files =
        QvIO::createFileManager(QvIO::utf8ToUtf16(executable.string()), QvIO::utf8ToUtf16(directory.string()));
    const bool found = files && files->isFile(u"setup.nut");
    std::filesystem::current_path(start, error);
    return found;
}

std::string windowFailure(const SetupConfig& config)
{
    std::string why = "cannot open a " + std::to_string(config.width) + " x " + std::to_string(config.height) + " window";
    if (std::string system = windowSystemError(); !system.empty())
        why += ": " + system;
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
        why += " (no display: SDL_VIDEODRIVER=offscreen runs without one)";
    return why;
}

int32_t runWindow(const CommandLine& line, const std::vector<LibraryFactory>& libraries, const ScreenServices& screen,
                  const std::shared_ptr<QvFrame::IMonitor>& monitor)
{
    const SetupConfig& config = getSetupConfig();
    std::shared_ptr<QvFrame::IWindow> window = QvFrame::createWindow(config.title, config.width, config.height);
    if (!window)
        return startupFailure(windowFailure(config));
    // No application icon is carried in the executable; a missing icon is no failure.
    addExitConfirmation(*window);
    installInterruptHandling();

    ScriptRunSettings settings;
    settings.config = config;
    settings.cmdline = line.cmdline;
    settings.environment = {window->getHandle(), config.width, config.height};
    settings.libraries = libraries;
    settings.screenshots = line.screenshots;
    settings.lastFrame = line.frames;
    settings.screen = screen;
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
        startupFailure(why);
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

int runHost(int argc, const char* const* argv, const std::vector<LibraryFactory>& libraries,
            const ScreenServices& screen)
{
    const std::filesystem::path executable = ownExecutable();
    if (executable.empty())
        return startupFailure("cannot find the executable's own file (/proc/self/exe)");
    CommandLine line = parseCommandLine(argc, argv, programBesideExecutable(executable) ? Options::None : Options::Read);
    if (line.help) {
        std::fputs(usageText(), stdout);
        return 0;
    }
    if (line.version) {
        std::printf("quorvantis %s\n", QV_VERSION);
        return 0;
    }
    applyEnvironment(line, [](const char* name) { return std::getenv(name); });
    if (!line.valid)
        return startupFailure(line.error + " (quorvantis --help shows the usage)");
    if (!openRecordAndReplay(line))
        return StartupFailureExitCode;
    // Like the recording's, screenshot names are relative to where the program was started.
    for (Screenshot& shot : line.screenshots) {
        std::error_code error;
        const std::filesystem::path file = std::filesystem::absolute(shot.file, error);
        if (error)
            return startupFailure("cannot resolve the screenshot file " + shot.file);
        shot.file = file.string();
    }
    if (line.fast)
        QvTimer::skipSystemClockSleeps();

    std::error_code error;
    const std::filesystem::path root =
        line.root.empty() ? executable.parent_path() : std::filesystem::absolute(line.root, error);
    if (error || root.empty())
        return startupFailure("cannot resolve the folder " + line.root);
    // The directory storages and the Squirrel standard library resolve relative paths against
    // the current directory. A failure is ignored: such a root has no setup.nut either.
    std::error_code ignored;
    std::filesystem::current_path(root, ignored);
    Script::setErrorReportDirectory(root);
    installPluginLoader(root);

    // The linked data block always comes from the executable file itself.
    QvIO::setupFileManager(QvIO::utf8ToUtf16(executable.string()), QvIO::utf8ToUtf16(root.string()));
    std::string setupError;
    if (!readSetup(getSetupConfig(), &setupError)) {
        if (!setupError.empty())
            return startupFailure(setupError);
        if (!std::filesystem::is_directory(root, error))
            return startupFailure("no folder " + root.string());
        return startupFailure("no setup.nut found in " + root.string() +
                              (line.root.empty() ? " (quorvantis --root DIR runs the program in DIR)" : ""));
    }

    // Held until the process ends, so that later instances see this one.
    std::shared_ptr<QvFrame::IMonitor> monitor = QvFrame::createMonitor(getSetupConfig().id);
    if (getSetupConfig().single && !monitor->isFirst()) {
        monitor->requestRestore();
        return startupFailure("another instance of " + QvIO::utf16ToUtf8(getSetupConfig().id) +
                              " is running (setup.nut asks for a single one)");
    }

    // SDL is not shut down: the process ends here, and unloading the GL driver early would
    // only hide its allocations from the leak checker's library-based suppressions.
    return runWindow(line, libraries, screen, monitor);
}

} // namespace Quorvantis
