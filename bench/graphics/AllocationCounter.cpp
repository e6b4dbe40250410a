// Counts heap allocations made through operator new on the calling thread, so the renderer
// benchmark can report its own allocations per frame and not those of the driver's threads.
// Kept in its own file so the replaced operators are never inlined.
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {
thread_local std::uint64_t t_allocations = 0;
}

std::uint64_t allocationCount() { return t_allocations; }

void* operator new(std::size_t size) {
    ++t_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
