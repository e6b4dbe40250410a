// Print and error functions of the machine. Messages are formatted into a growing buffer
// (never cut, so never split inside a UTF-8 sequence). The report file is opened and closed
// per message so that it is complete even if the process is killed.
#include "script/Output.h"

#include "io/Unicode.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace Quorvantis::Script {

namespace {

bool g_printed = false;
bool g_firstError = true;
std::filesystem::path g_reportDirectory;

std::string formatMessage(const char* format, va_list args)
{
    std::string text(512, '\0');
    va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(text.data(), text.size(), format, copy);
    va_end(copy);
    if (needed < 0)
        return {};
    if (static_cast<size_t>(needed) >= text.size()) {
        text.resize(static_cast<size_t>(needed) + 1);
        std::vsnprintf(text.data(), text.size(), format, args);
    }
    text.resize(static_cast<size_t>(needed));
    return text;
}

void writeReport(const std::string& utf8)
{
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

} // namespace

void printFunction(HSQUIRRELVM, const SQChar* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = formatMessage(format, args);
    va_end(args);
    g_printed = true;
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

void errorFunction(HSQUIRRELVM, const SQChar* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = formatMessage(format, args);
    va_end(args);
    writeReport(text);
}

void setErrorReportDirectory(const std::filesystem::path& directory)
{
    g_reportDirectory = directory;
    g_firstError = true;
}

std::filesystem::path errorReportPath()
{
    return g_reportDirectory.empty() ? std::filesystem::path("error.txt")
                                     : g_reportDirectory / "error.txt";
}

bool hasPrinted()
{
    return g_printed;
}

} // namespace Quorvantis::Script
