// Util.fwait in the real frame loop: the executable runs a program that calls Util.fwait(rate)
// for ten seconds' worth of frames and prints how long they took by Util.Timer. Reported: the
// frame rate, the frames that ten seconds held, and the CPU time of the whole process.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Run {
    bool ok = false;
    long scriptMs = 0;   // the frames' time measured by the script itself
    double wallS = 0;    // the whole process, start-up included
    double cpuS = 0;     // user + system time of the process
};

fs::path writeProgram(int rate, int frames)
{
    std::string pattern = (fs::temp_directory_path() / "qvfwait-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return {};
    const fs::path dir = pattern;
    std::ofstream(dir / "setup.nut") << "width <- 64;\nheight <- 48;\n";
    std::ofstream(dir / "start.nut")
        << "Util.fwait(" << rate << ");\n"  // start on a frame boundary
        << "local timer = Util.Timer();\n"
        << "for (local i = 0; i < " << frames << "; ++i) Util.fwait(" << rate << ");\n"
        << "print(timer.get() + \"\\n\");\n"
        << "exit(0);\n";
    return dir;
}

Run runProgram(const fs::path& dir)
{
    Run run;
    int fds[2];
    if (pipe(fds) != 0)
        return run;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        const std::string exe = std::string(QV_BINARY_DIR) + "/quorvantis";
        const std::string root = dir.string();
        execl(exe.c_str(), exe.c_str(), "--root", root.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string output;
    char buffer[256];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
        output.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid)
        return run;
    run.wallS = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.cpuS = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
               static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    run.scriptMs = std::strtol(output.c_str(), nullptr, 10);
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && run.scriptMs > 0;
    return run;
}

void BM_FwaitProgram(benchmark::State& state)
{
    const int rate = static_cast<int>(state.range(0));
    const int frames = rate * 10;
    const fs::path dir = writeProgram(rate, frames);
    Run run;
    for (auto _ : state) {
        run = runProgram(dir);
        state.SetIterationTime(run.wallS);
    }
    std::error_code error;
    fs::remove_all(dir, error);
    if (!run.ok) {
        state.SkipWithError("the program did not run");
        return;
    }
    state.counters["frames"] = frames;
    state.counters["script_ms"] = static_cast<double>(run.scriptMs);
    state.counters["fps"] = frames * 1000.0 / static_cast<double>(run.scriptMs);
    state.counters["frames_in_10s"] = frames * 10000.0 / static_cast<double>(run.scriptMs);
    state.counters["cpu_ms"] = run.cpuS * 1000.0;
    state.counters["cpu_pct"] = 100.0 * run.cpuS / run.wallS;
}

} // namespace

BENCHMARK(BM_FwaitProgram)->Arg(60)->Arg(30)->Arg(144)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
