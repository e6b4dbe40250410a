// The start script's run: compiled once, called once, then woken up once per frame until it
// ends by exit(), by returning, or by an error. halt() is a suspension of the machine.
#pragma once

#include <squirrel.h>

#include <cstdint>
#include <string>

namespace Quorvantis {

class ScriptThread {
public:
    enum class State { Empty, Ready, Suspended, Finished };

    // The exit code of a script that ended with an error.
    static constexpr int32_t ErrorExitCode = 99999;

    // Keeps a reference to the machine's root table as it is now, the one the host made: the
    // start script runs with it as `this`, and exit() leaves its flag there whatever root
    // table the script sets later.
    explicit ScriptThread(HSQUIRRELVM vm);
    ~ScriptThread();
    ScriptThread(const ScriptThread&) = delete;
    ScriptThread& operator=(const ScriptThread&) = delete;

    // Reads and compiles a script through the file manager; Ready on success. A missing file
    // leaves it Empty; a script that does not compile (reported like any script error) is
    // Finished with ErrorExitCode, as it would be had it failed when run.
    bool load(const std::u16string& name);
    // Runs up to the next suspension or the end. False when nothing ran or the script failed.
    bool resume();
    State state() const { return state_; }
    // Meaningful once Finished.
    int32_t exitCode() const { return exitCode_; }
    // Drops the compiled script; the exit code stays.
    void release();

private:
    void finish(int32_t code);
    bool exitRequested(int32_t& code);

    HSQUIRRELVM vm_;
    State state_ = State::Empty;
    HSQOBJECT closure_;
    HSQOBJECT root_;
    SQInteger baseTop_ = 0; // stack height before the first call, restored when finished
    int32_t exitCode_ = 0;
};

} // namespace Quorvantis
