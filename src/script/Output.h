// The machine's print and error functions: print goes to standard output, opened lazily at
// the first print; errors go to the report file error.txt, emptied at the first error of the
// process and appended afterwards, written in Shift_JIS with CR LF line breaks; every report
// also goes to standard error in UTF-8 as it is written.
#pragma once

#include <squirrel.h>

#include <filesystem>
#include <string>

namespace Quorvantis::Script {

// Formats printf-style into a buffer that grows to fit, so no message is cut.
void printFunction(HSQUIRRELVM v, const SQChar* format, ...);
void errorFunction(HSQUIRRELVM v, const SQChar* format, ...);

// Where error.txt is written (the executable's directory, or --root). Until this is called
// the report goes to the current directory. Setting it re-arms the first-error rule, so the
// next error in this directory empties the file.
void setErrorReportDirectory(const std::filesystem::path& directory);
std::filesystem::path errorReportPath();
// Everything reported to error.txt in this process so far (its first 64 KiB), in UTF-8.
const std::string& reportedErrors();
// True once anything was printed in this process.
bool hasPrinted();

// Ends the process at once with exit code 99999 (that of a run ended by an error) after writing "FATAL ERROR [message]" to the
// error report (by its first-error rule) and to standard error. For when nothing else can
// go on: memory exhausted, the native stack overflowed. Safe in a signal handler and with no
// memory left; message is ASCII.
[[noreturn]] void endWithFatalError(const char* message) noexcept;

} // namespace Quorvantis::Script
