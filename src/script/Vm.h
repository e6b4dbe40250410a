// The script machine: opening and equipping the setup and main machines, the bootstrap text,
// and the one routine through which the host compiles and runs a text or a script file.
// Texts cross into the machine here as the UTF-16 they are.
#pragma once

#include "script/ScriptFile.h"

#include <squirrel.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quorvantis::Script {

// What the bootstrap text defines besides the two version constants.
struct Bootstrap {
    bool debug = false;
    // Program name first; no value means the command line could not be split (no `cmdline`).
    std::optional<std::vector<std::u16string>> cmdline;
};

// The setup machine: a bare machine with a 1024-slot stack and nothing else.
HSQUIRRELVM openSetupMachine();
// The main machine: opened, error handlers, print and error functions, then the standard
// libraries io, blob, math, system, string. The bootstrap is run separately (runBootstrap).
HSQUIRRELVM openMainMachine();
// Closes either machine; its class records go with it.
void closeMachine(HSQUIRRELVM v);

// The bootstrap text for these values, exactly as it is run: the constants and flags.
std::u16string bootstrapText(const Bootstrap& bootstrap);
// Runs the bootstrap text, then makes the `cmdline` array of the arguments as string values;
// false if either fails (the host then ends the script run).
bool runBootstrap(HSQUIRRELVM v, const Bootstrap& bootstrap);
// Command-line arguments as the runtime's text; bytes that are not UTF-8 become U+FFFD.
std::vector<std::u16string> argumentsFromArgv(int argc, const char* const* argv);

// Compiles a text with errors raised (the compiler error handler reports them) and pushes
// the closure on success. On failure nothing is pushed and `error` gets the last error.
bool compileText(HSQUIRRELVM v, std::u16string_view text, std::u16string_view sourceName,
                 std::u16string* error = nullptr);
// Reads a script file through the file manager (ScriptFile.h) and compiles it like
// compileText; the closure is pushed when the result is Compiled. A file that cannot be opened
// is Missing and reported nowhere; one that cannot be decoded is reported like a compile error.
enum class FileCompile { Compiled, Missing, Failed };
FileCompile compileFile(HSQUIRRELVM v, std::u16string_view path, std::u16string_view sourceName,
                        std::u16string* error = nullptr);
// Reports a script text that could not be decoded as the compiler reports an error, through
// the machine's error function ("NAME line = (L) column = (C) : error ...") and as the last
// error; `error` gets the description.
void reportUndecodable(HSQUIRRELVM v, const ScriptSource& source, std::u16string_view sourceName,
                       std::u16string* error = nullptr);
// Compiles a text with an empty source name and runs it once with the root table as `this`.
// Errors are reported through the machine's handlers; `error` gets the last error as text.
bool runText(HSQUIRRELVM v, std::u16string_view text, std::u16string* error = nullptr);
// Compiles a fixed text once (empty source name) and runs it with the root table as `this`
// once for each value in turn, the value handed over as the chunk's argument (vargv[0]) and
// never pasted into source text. Stops at the first failure, reported as runText reports.
bool runTextWith(HSQUIRRELVM v, std::u16string_view text, const std::vector<std::u16string>& values,
                 std::u16string* error = nullptr);
// Calls the closure on top of the stack with the root table as `this`, no return value,
// errors raised; pops the closure in either case.
bool runClosure(HSQUIRRELVM v, std::u16string* error = nullptr);

// The machine's last error as text: a string as it is, null as empty, anything else as
// `tostring` would give it. Read it only after a failed call.
std::u16string lastError(HSQUIRRELVM v);

// Debug information for everything compiled from now on.
void enableDebugInfo(HSQUIRRELVM v, bool enable);

} // namespace Quorvantis::Script
