// The large stack: address space reserved without committing memory (pages become real only
// as the stack reaches them), a guard region below it, and a handler on an alternate signal
// stack that recognises a fault in the guard region as a stack overflow.
#include "host/LargeStack.h"

#include "script/Output.h"

#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace Quorvantis {

namespace {

constexpr size_t kGuard = size_t(1) << 20;
constexpr size_t kSmallest = size_t(64) << 20;
constexpr size_t kLargest = size_t(64) << 30;

// As much as physical memory (kept within [64 MiB, 64 GiB]), and no more than a quarter of
// the address space the process may have.
size_t wantedSize()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    size_t size = pages > 0 && pageSize > 0 ? static_cast<size_t>(pages) * static_cast<size_t>(pageSize) : kSmallest;
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        size = std::min<size_t>(size, limit.rlim_cur / 4);
    return std::clamp(size, kSmallest, kLargest);
}

struct Stack {
    char* base = nullptr;  // the guard region starts here, the stack right above it
    size_t size = 0;       // of the stack, without the guard
};

Stack g_stack;
struct sigaction g_previousSegv{};

void onSegv(int signal, siginfo_t* info, void* context)
{
    const auto* address = static_cast<const char*>(info->si_addr);
    if (address >= g_stack.base && address < g_stack.base + kGuard)
        Script::endWithFatalError("stack overflow");
    // Any other fault goes on as it would have without us (a sanitizer's report, say).
    if (g_previousSegv.sa_flags & SA_SIGINFO) {
        g_previousSegv.sa_sigaction(signal, info, context);
        return;
    }
    if (g_previousSegv.sa_handler != SIG_DFL && g_previousSegv.sa_handler != SIG_IGN) {
        g_previousSegv.sa_handler(signal);
        return;
    }
    sigaction(SIGSEGV, &g_previousSegv, nullptr);  // returning faults again, now fatally
}

Stack reserve()
{
    for (size_t size = wantedSize(); size >= kSmallest; size /= 2) {
        void* p = mmap(nullptr, size + kGuard, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
        if (p == MAP_FAILED)
            continue;
        auto* base = static_cast<char*>(p);
        if (mprotect(base, kGuard, PROT_NONE) != 0) {
            munmap(p, size + kGuard);
            continue;
        }
        return {base, size};
    }
    return {};
}

void* runThread(void* body)
{
    // The overflow handler needs a stack of its own: the overflowing one has no room left.
    std::vector<char> alternate(size_t(64) << 10);
    stack_t signalStack{};
    signalStack.ss_sp = alternate.data();
    signalStack.ss_size = alternate.size();
    sigaltstack(&signalStack, nullptr);

    std::exit((*static_cast<const std::function<int()>*>(body))());
}

} // namespace

int runOnLargeStack(const std::function<int()>& body)
{
    g_stack = reserve();
    if (!g_stack.base)
        return body();

    struct sigaction action{};
    action.sa_sigaction = onSegv;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    sigaction(SIGSEGV, &action, &g_previousSegv);

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstack(&attributes, g_stack.base + kGuard, g_stack.size);
    pthread_t thread;
    const bool started =
        pthread_create(&thread, &attributes, runThread, const_cast<std::function<int()>*>(&body)) == 0;
    pthread_attr_destroy(&attributes);
    if (!started)
        return body();
    pthread_join(thread, nullptr);  // never returns: the thread ends the process
    return 0;
}

} // namespace Quorvantis
