// End-to-end test support: a program folder in a temporary directory, and the real quorvantis
// executable run on it with --root, with a time limit (the child is killed when it runs over),
// its exit code, standard output and error, and the files it left behind (error.txt and others).
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#ifndef QV_BINARY_DIR
#error "QV_BINARY_DIR must name the build directory"
#endif

namespace QvTest {

inline std::string quorvantisPath()
{
    return std::string(QV_BINARY_DIR) + "/quorvantis";
}

// Whole file as bytes; empty when it does not exist.
inline std::string readFileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A temporary program folder, removed with everything in it when the object goes.
class ProgramDir {
public:
    ProgramDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "qvprog-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            path_ = pattern;
    }
    // A copy of a checked-in program folder (for example tests/programs/host/<case>).
    explicit ProgramDir(const std::filesystem::path& source) : ProgramDir()
    {
        std::error_code error;
        std::filesystem::copy(source, path_, std::filesystem::copy_options::recursive, error);
    }
    ~ProgramDir()
    {
        std::error_code error;
        if (!path_.empty())
            std::filesystem::remove_all(path_, error);
    }
    ProgramDir(const ProgramDir&) = delete;
    ProgramDir& operator=(const ProgramDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Writes a file (bytes as given: use \r\n or Shift_JIS bytes where a test needs them).
    void write(const std::string& name, const std::string& bytes) const
    {
        std::filesystem::path file = path_ / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    std::string read(const std::string& name) const { return readFileBytes(path_ / name); }
    bool exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }

private:
    std::filesystem::path path_;
};

struct ProgramResult {
    int exitCode = -1;     // the low 8 bits the process returned; -1 when it did not exit normally
    int signal = 0;        // the signal that ended the process; 0 when it exited
    bool timedOut = false; // killed because it ran past the time limit
    std::string output;    // everything written to standard output
    std::string errors;    // everything written to standard error (also passed on to ours)
};

// One running child process of the executable. Its standard output is collected by wait().
class ProgramProcess {
public:
    // Starts `executable args...` with the given extra environment entries ("NAME=value").
    ProgramProcess(const std::string& executable, const std::vector<std::string>& args,
                   const std::vector<std::string>& environment = {})
    {
        int fds[2];
        int errFds[2];
        if (pipe(fds) != 0)
            return;
        if (pipe(errFds) != 0) {
            close(fds[0]);
            close(fds[1]);
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], STDOUT_FILENO);
            dup2(errFds[1], STDERR_FILENO);
            for (int fd : {fds[0], fds[1], errFds[0], errFds[1]})
                close(fd);
#ifdef QV_SOURCE_DIR
            // A sanitized child reports third-party leaks with its exit code; keep the
            // project's suppressions when the caller has not chosen options itself.
            setenv("LSAN_OPTIONS", "suppressions=" QV_SOURCE_DIR "/tests/lsan.supp:print_suppressions=0", 0);
            setenv("ASAN_OPTIONS", "detect_odr_violation=0", 0);
#endif
            for (const std::string& entry : environment)
                putenv(const_cast<char*>(entry.c_str()));
            std::vector<char*> argv;
            argv.push_back(const_cast<char*>(executable.c_str()));
            for (const std::string& arg : args)
                argv.push_back(const_cast<char*>(arg.c_str()));
            argv.push_back(nullptr);
            execv(executable.c_str(), argv.data());
            _exit(127);
        }
        close(fds[1]);
        close(errFds[1]);
        if (pid_ < 0) {
            close(fds[0]);
            close(errFds[0]);
        } else {
            out_ = fds[0];
            err_ = errFds[0];
        }
    }
    ~ProgramProcess() { wait(std::chrono::milliseconds(0)); }
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    bool started() const { return pid_ > 0; }
    // Sends a signal to the child (SIGTERM asks the program to close its window).
    bool signal(int number) { return pid_ > 0 && kill(pid_, number) == 0; }

    // Waits for the end, reading the output meanwhile; past the limit the child is killed.
    ProgramResult wait(std::chrono::milliseconds limit = std::chrono::seconds(30))
    {
        if (pid_ <= 0)
            return result_;
        auto deadline = std::chrono::steady_clock::now() + limit;
        int status = 0;
        for (;;) {
            drain(10);
            pid_t done = waitpid(pid_, &status, WNOHANG);
            if (done == pid_)
                break;
            if (done < 0 && errno != EINTR) {
                status = -1;
                break;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
                result_.timedOut = true;
                break;
            }
        }
        while (drain(0)) {
        }
        close(out_);
        close(err_);
        out_ = -1;
        err_ = -1;
        pid_ = -1;
        result_.exitCode = (status != -1 && WIFEXITED(status)) ? WEXITSTATUS(status) : -1;
        result_.signal = (status != -1 && WIFSIGNALED(status)) ? WTERMSIG(status) : 0;
        return result_;
    }

private:
    // Reads what is waiting on either pipe (up to timeoutMs for the first byte); false when
    // nothing more came.
    bool drain(int timeoutMs)
    {
        if (out_ < 0 && err_ < 0)
            return false;
        pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
        if (poll(fds, 2, timeoutMs) <= 0)
            return false;
        bool read = false;
        char buffer[4096];
        for (int i = 0; i < 2; ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP)))
                continue;
            ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n <= 0)
                continue;
            read = true;
            if (i == 0) {
                result_.output.append(buffer, static_cast<size_t>(n));
            } else {
                result_.errors.append(buffer, static_cast<size_t>(n));
                (void)!::write(STDERR_FILENO, buffer, static_cast<size_t>(n));
            }
        }
        return read;
    }

    pid_t pid_ = -1;
    int out_ = -1;
    int err_ = -1;
    ProgramResult result_;
};

// Starts `quorvantis --root root args...` without waiting for it; environment entries
// ("NAME=value", e.g. "SDL_AUDIODRIVER=disk") are added to the child's environment.
inline std::unique_ptr<ProgramProcess> startProgram(const std::filesystem::path& root,
                                                    const std::vector<std::string>& args = {},
                                                    const std::vector<std::string>& environment = {})
{
    std::vector<std::string> all{"--root", root.string()};
    all.insert(all.end(), args.begin(), args.end());
    return std::make_unique<ProgramProcess>(quorvantisPath(), all, environment);
}

// Runs the program in root with `quorvantis --root root args...` and waits for it.
inline ProgramResult runProgram(const std::filesystem::path& root, const std::vector<std::string>& args = {},
                                std::chrono::milliseconds limit = std::chrono::seconds(30),
                                const std::vector<std::string>& environment = {})
{
    return startProgram(root, args, environment)->wait(limit);
}

// Polls until a file exists (a running program signals a test by creating one).
inline bool waitForFile(const std::filesystem::path& file,
                        std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!std::filesystem::exists(file)) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

} // namespace QvTest
