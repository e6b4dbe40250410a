// The other process of the single-instance tests: takes the monitor named by argv[1],
// prints "first" or "second", then reports every restore request it receives with
// "restore". It ends by itself after 20 seconds so that a failed test never leaves it.
#include "frame/IMonitor.h"
#include "io/Unicode.h"

#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace {
void say(const char* line) {
    if (write(STDOUT_FILENO, line, std::strlen(line)) < 0) _exit(2);
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    auto monitor = QvFrame::createMonitor(QvIO::utf8ToUtf16(argv[1]));
    say(monitor->isFirst() ? "first\n" : "second\n");
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end) {
        if (monitor->takeRestoreRequest()) say("restore\n");
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return 0;
}
