// Print and error functions of the machine. Messages are formatted whole (never cut) from
// the machine's UTF-16 and written in UTF-8. The report file is opened and closed
// per message so that it is complete even if the process is killed; standard error gets the
// same text in UTF-8, since a Shift_JIS file reads as nonsense on a UTF-8 terminal.
#include "script/Output.h"

#include "io/Unicode.h"

#include <sqformat.h>

#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>

namespace Quorvantis::Script {

namespace {

bool g_printed = false;
bool g_firstError = true;
std::filesystem::path g_reportDirectory;
// The report's path as a plain string, kept ready for endWithFatalError.
char g_reportPath[PATH_MAX] = "error.txt";

// The machine's messages come as printf formats in its own 16-bit characters; they are
// formatted as UTF-16 and converted once, so the message reads as the 8-bit build wrote it.
std::string formatMessage(const SQChar* format, va_list args)
{
    return QvIO::utf16ToUtf8(sq_vformat(format, args));
}

// What this run reported, for the error screen; its first part is enough to show.
constexpr size_t kKeptReport = 64 * 1024;
std::string g_report;

void writeReport(const std::string& utf8)
{
    // Standard error gets it at once, in UTF-8 with the line ends it came with.
    std::fwrite(utf8.data(), 1, utf8.size(), stderr);
    std::fflush(stderr);
    if (g_report.size() < kKeptReport)
        g_report.append(utf8, 0, kKeptReport - g_report.size());

    std::string bytes;
    const std::string cp932 = QvIO::utf16ToCp932(QvIO::utf8ToUtf16(utf8));
    bytes.reserve(cp932.size() + cp932.size() / 16);
    for (char c : cp932) {
        if (c == '\n')
            bytes += '\r';
        bytes += c;
    }
    // The first error of the process replaces an earlier run's report; later ones append.
    // Only a report actually opened counts as the first: after a failed open the next error
    // still empties the file, so this run's errors never land below an earlier run's.
    std::FILE* file = std::fopen(errorReportPath().c_str(), g_firstError ? "wb" : "ab");
    if (!file)
        return;
    g_firstError = false;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

// The call stack in a report, as the error handler writes it: one "*FUNCTION [...]" line per
// call, innermost first, between "\nCALLSTACK\n" and "\nLOCALS\n". Runaway recursion makes
// hundreds of thousands of them, so only the innermost and outermost calls are written, with
// a line that counts the others.
class CallStackLines {
public:
    // Whether the message is to be written now; held lines are written through write.
    template<class Write>
    bool pass(const std::string& message, Write write)
    {
        if (message == "\nCALLSTACK\n") {
            m_inside = true;
            m_count = 0;
            m_held.clear();
            return true;
        }
        if (!m_inside)
            return true;
        if (message.rfind("*FUNCTION [", 0) == 0) {
            if (++m_count <= kInnermost)
                return true;
            m_held.push_back(message);
            if (m_held.size() > kOutermost)
                m_held.pop_front();
            return false;
        }
        m_inside = false;
        if (m_count > kInnermost + m_held.size())
            write("*(" + std::to_string(m_count - kInnermost - m_held.size()) + " more calls)\n");
        for (const std::string& line : m_held)
            write(line);
        m_held.clear();
        return true;
    }

private:
    static constexpr size_t kInnermost = 40;
    static constexpr size_t kOutermost = 10;
    bool m_inside = false;
    size_t m_count = 0;
    std::deque<std::string> m_held;
};

CallStackLines g_callStack;

} // namespace

// Both are called from inside the script library, which no exception may cross: a message
// that cannot even be formatted means memory is gone.
void printFunction(HSQUIRRELVM, const SQChar* format, ...)
{
    va_list args;
    va_start(args, format);
    try {
        const std::string text = formatMessage(format, args);
        g_printed = true;
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
    } catch (...) {
        endWithFatalError("out of memory");
    }
    va_end(args);
}

void errorFunction(HSQUIRRELVM, const SQChar* format, ...)
{
    va_list args;
    va_start(args, format);
    try {
        const std::string message = formatMessage(format, args);
        if (g_callStack.pass(message, writeReport))
            writeReport(message);
    } catch (...) {
        endWithFatalError("out of memory");
    }
    va_end(args);
}

void setErrorReportDirectory(const std::filesystem::path& directory)
{
    g_reportDirectory = directory;
    g_firstError = true;
    const std::string path = errorReportPath().string();
    if (path.size() < sizeof g_reportPath)
        std::memcpy(g_reportPath, path.c_str(), path.size() + 1);
}

void endWithFatalError(const char* message) noexcept
{
    char text[256];
    size_t length = 0;
    for (const char* piece : {"\r\nFATAL ERROR [", message, "]\r\n"})
        for (const char* c = piece; *c && length < sizeof text; ++c)
            text[length++] = *c;
    const int fd = open(g_reportPath, O_WRONLY | O_CREAT | O_CLOEXEC | (g_firstError ? O_TRUNC : O_APPEND), 0666);
    if (fd >= 0) {
        (void)!write(fd, text, length);
        close(fd);
    }
    // Standard error gets it without the report's line-break convention.
    (void)!write(STDERR_FILENO, text + 2, length - 4);
    (void)!write(STDERR_FILENO, "\n", 1);
    _exit(99999);
}

std::filesystem::path errorReportPath()
{
    return g_reportDirectory.empty() ? std::filesystem::path("error.txt")
                                     : g_reportDirectory / "error.txt";
}

const std::string& reportedErrors()
{
    return g_report;
}

bool hasPrinted()
{
    return g_printed;
}

} // namespace Quorvantis::Script
