// Every allocation of the machine goes through here, so the host's allocation limit (see
// sqlimits.h) covers strings, tables, arrays, stacks and objects alike.
#pragma once

#include "squirrel.h"

#include <cstddef>
#include <vector>

void* sqAllocBytes(size_t n);
void sqFreeBytes(void* p, size_t n);
// Resizes a block from `oldn` to `n` bytes, in place where the allocator can.
void* sqReallocBytes(void* p, size_t oldn, size_t n);

// Objects that keep their blocks while they wait to be reused on one thread: a waiting object
// is left out of the reported count, and taking it again is held to the limit as a new one.
// Its bytes stay in the shared total and the thread notes them in a count of its own, which
// only it writes: parking and taking back cost no locked instruction, the reader subtracts.
// (Atomic builtins rather than <atomic>, whose system headers bring macros such as L_SET that
// the interpreter's labels would meet.)
struct SqParkedBytes {
    size_t bytes;              // written by the owning thread only, read atomically
    SqParkedBytes* next;       // the list of every thread's count (under its lock)
    bool joined;
};
// Adds a thread's count to the list (once, before its first park) and takes it off again with
// the bytes still parked, which leave the total (when the thread frees what waits).
void sqJoinParked(SqParkedBytes& p);
void sqLeaveParked(SqParkedBytes& p);
inline void sqParkBytes(SqParkedBytes& p, size_t n)
{
    __atomic_store_n(&p.bytes, p.bytes + n, __ATOMIC_RELAXED);
}
// Counts a parked object in again, held to the limit.
void sqUnparkBytes(SqParkedBytes& p, size_t n);

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// Waiting blocks stay poisoned, so a use after free is still caught.
#define QV_ASAN_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define QV_ASAN_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define QV_ASAN_POISON(p, n) static_cast<void>(0)
#define QV_ASAN_UNPOISON(p, n) static_cast<void>(0)
#endif

template <class T>
struct SqAllocator {
    using value_type = T;
    SqAllocator() = default;
    template <class U>
    SqAllocator(const SqAllocator<U>&) {}
    T* allocate(size_t n) { return static_cast<T*>(sqAllocBytes(n * sizeof(T))); }
    void deallocate(T* p, size_t n) { sqFreeBytes(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const SqAllocator<U>&) const { return true; }
    template <class U>
    bool operator!=(const SqAllocator<U>&) const { return false; }
};

template <class T>
using SqVec = std::vector<T, SqAllocator<T>>;
