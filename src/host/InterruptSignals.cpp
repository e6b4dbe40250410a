// The second-signal rule over the window system's own handlers, which only note the signal
// for the next pass of the event pump (and put themselves back when they run).
#include "host/InterruptSignals.h"

#include <signal.h>

#include <atomic>

namespace Quorvantis {

namespace {

struct sigaction g_previous[2];  // SIGINT, SIGTERM
struct sigaction g_ours{};
std::atomic<bool> g_asked{false};

int slot(int signal)
{
    return signal == SIGINT ? 0 : 1;
}

void onInterrupt(int signal, siginfo_t* info, void* context)
{
    if (!g_asked.exchange(true)) {
        const struct sigaction& previous = g_previous[slot(signal)];
        if (previous.sa_flags & SA_SIGINFO)
            previous.sa_sigaction(signal, info, context);
        else
            previous.sa_handler(signal);
        // The previous handler may have put itself back in our place.
        sigaction(signal, &g_ours, nullptr);
        return;
    }
    // The second: die of the signal, as if nobody had caught it.
    struct sigaction fallback{};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    raise(signal);
}

} // namespace

void installInterruptHandling()
{
    g_ours.sa_sigaction = onInterrupt;
    g_ours.sa_flags = SA_SIGINFO;
    sigemptyset(&g_ours.sa_mask);
    for (int signal : {SIGINT, SIGTERM}) {
        struct sigaction current{};
        sigaction(signal, nullptr, &current);
        const bool handled = (current.sa_flags & SA_SIGINFO) ||
                             (current.sa_handler != SIG_DFL && current.sa_handler != SIG_IGN);
        if (!handled)
            continue;
        g_previous[slot(signal)] = current;
        sigaction(signal, &g_ours, nullptr);
    }
}

} // namespace Quorvantis
