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
