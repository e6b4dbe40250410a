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

// The count alone, for objects that keep their blocks while they wait to be reused: a waiting
// object is not counted, and counting it again on reuse is held to the limit as a new one.
void sqCountBytes(size_t n);
void sqUncountBytes(size_t n);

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
