// Memory accounting with the host's allocation limit, and the cycle collector: reference
// counting frees most values at once; collectgarbage marks everything reachable from the
// roots and breaks the cycles among the rest.
#include "SqMemory.h"
#include "SqState.h"
#include "sqlimits.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {
std::atomic<size_t> gInUse{0};
std::atomic<size_t> gLimit{0};
std::atomic<SQOUTOFMEMORYHANDLER> gHandler{nullptr};

[[noreturn]] void outOfMemory(size_t n)
{
    if (SQOUTOFMEMORYHANDLER h = gHandler.load())
        h(n);
    std::fputs("out of memory\n", stderr);
    std::_Exit(1);
}
} // namespace

namespace {

// Small blocks (objects, short arrays' element stores, small tables' nodes) come and go at a
// high rate: an array literal per call is two of them. Each thread keeps freed small blocks on
// lists by size class and hands them out again before asking malloc. Every block is a malloc
// block of its class's full size, so any of them may also go back to free(). The accounting
// above counts the bytes asked for, pooled or not.
// A class's size is what the C heap would give anyway for a request in it (16-byte steps of
// chunk, 8 bytes of which are the heap's own): rounding up costs no memory per object.
constexpr size_t kClassBytes = 16;
constexpr size_t kClasses = 17;
constexpr size_t kPooledMax = kClassBytes * (kClasses - 1) + 8;
constexpr uint32_t kPerClass = 128;

size_t classOf(size_t n)
{
    return (n + 7) / kClassBytes;
}

size_t classSize(size_t c)
{
    return c * kClassBytes + 8;
}

struct FreeBlock {
    FreeBlock* next;
};

// Plain thread-local data (no constructor, no guard on access); the releaser below empties
// it when the thread ends.
struct Pools {
    FreeBlock* head[kClasses];
    uint32_t count[kClasses];
    bool armed;  // the releaser is registered for this thread
    bool closed; // the releaser has run: later frees go straight to free()
};
thread_local Pools tPools;

struct PoolReleaser {
    ~PoolReleaser()
    {
        Pools& pools = tPools;
        pools.closed = true;
        for (size_t c = 0; c < kClasses; ++c) {
            while (FreeBlock* b = pools.head[c]) {
                QV_ASAN_UNPOISON(b, classSize(c));
                pools.head[c] = b->next;
                std::free(b);
            }
            pools.count[c] = 0;
        }
    }
};
thread_local PoolReleaser tReleaser;

void* takeBlock(size_t n)
{
    if (n <= kPooledMax) {
        const size_t c = classOf(n);
        Pools& pools = tPools;
        if (FreeBlock* b = pools.head[c]) {
            QV_ASAN_UNPOISON(b, classSize(c));
            pools.head[c] = b->next;
            --pools.count[c];
            return b;
        }
        return std::malloc(classSize(c));
    }
    return std::malloc(n);
}

// Under AddressSanitizer the unused tail of a pooled block stays poisoned, so reads past the
// bytes asked for are still caught.
void fitBlock([[maybe_unused]] void* p, [[maybe_unused]] size_t n)
{
#if defined(__SANITIZE_ADDRESS__)
    if (n <= kPooledMax) {
        const size_t size = classSize(classOf(n));
        QV_ASAN_UNPOISON(p, n);
        QV_ASAN_POISON(static_cast<char*>(p) + n, size - n);
    }
#endif
}

void giveBlock(void* p, size_t n)
{
    if (n <= kPooledMax) {
        const size_t c = classOf(n);
        Pools& pools = tPools;
        if (pools.count[c] < kPerClass && !pools.closed) {
            if (!pools.armed) {
                pools.armed = true;
                static_cast<void>(&tReleaser); // registers the releaser for this thread
            }
            FreeBlock* b = static_cast<FreeBlock*>(p);
            b->next = pools.head[c];
            pools.head[c] = b;
            ++pools.count[c];
            QV_ASAN_POISON(b, classSize(c));
            return;
        }
    }
    std::free(p);
}

// Every thread's parked bytes (see SqMemory.h); they are in gInUse but not in use.
std::mutex gParkedLock;
SqParkedBytes* gParked = nullptr;

size_t parkedTotal()
{
    std::lock_guard<std::mutex> lock(gParkedLock);
    size_t total = 0;
    for (const SqParkedBytes* p = gParked; p; p = p->next)
        total += __atomic_load_n(&p->bytes, __ATOMIC_RELAXED);
    return total;
}

// The total is at least the bytes in use, so only a total past the limit needs the exact count.
bool overLimit(size_t total)
{
    const size_t limit = gLimit.load(std::memory_order_relaxed);
    if (!limit || total <= limit)
        return false;
    // Other threads may have counted and parked more since `total` was read.
    const size_t parked = parkedTotal();
    return parked < total && total - parked > limit;
}

void account(size_t n)
{
    size_t before = gInUse.fetch_add(n, std::memory_order_relaxed);
    if (overLimit(before + n)) {
        gInUse.fetch_sub(n, std::memory_order_relaxed);
        outOfMemory(n);
    }
}

} // namespace

void* sqAllocBytes(size_t n)
{
    account(n);
    void* p = takeBlock(n);
    if (!p)
        outOfMemory(n);
    fitBlock(p, n);
    return p;
}

void sqJoinParked(SqParkedBytes& p)
{
    std::lock_guard<std::mutex> lock(gParkedLock);
    if (p.joined)
        return;
    p.joined = true;
    p.next = gParked;
    gParked = &p;
}

void sqLeaveParked(SqParkedBytes& p)
{
    size_t bytes = 0;
    {
        std::lock_guard<std::mutex> lock(gParkedLock);
        if (!p.joined)
            return;
        SqParkedBytes** link = &gParked;
        while (*link != &p)
            link = &(*link)->next;
        *link = p.next;
        p.joined = false;
        bytes = __atomic_exchange_n(&p.bytes, size_t(0), __ATOMIC_RELAXED);
    }
    gInUse.fetch_sub(bytes, std::memory_order_relaxed);
}

namespace {
[[gnu::noinline]] void unparkNearLimit(SqParkedBytes& p, size_t n)
{
    if (overLimit(gInUse.load(std::memory_order_relaxed))) {
        sqParkBytes(p, n);
        outOfMemory(n);
    }
}
} // namespace

void sqUnparkBytes(SqParkedBytes& p, size_t n)
{
    __atomic_store_n(&p.bytes, p.bytes - n, __ATOMIC_RELAXED);
    // The total holds the parked bytes too: below the limit, the bytes in use are as well.
    const size_t limit = gLimit.load(std::memory_order_relaxed);
    if (limit && gInUse.load(std::memory_order_relaxed) > limit) [[unlikely]]
        unparkNearLimit(p, n);
}

void sqFreeBytes(void* p, size_t n)
{
    if (!p)
        return;
    gInUse.fetch_sub(n, std::memory_order_relaxed);
    giveBlock(p, n);
}

void* sqReallocBytes(void* p, size_t oldn, size_t n)
{
    if (!p)
        return sqAllocBytes(n);
    if (n > oldn)
        account(n - oldn);
    else
        gInUse.fetch_sub(oldn - n, std::memory_order_relaxed);
    if (oldn > kPooledMax && n > kPooledMax) {
        void* q = std::realloc(p, n);
        if (!q)
            outOfMemory(n);
        return q;
    }
    // A pooled block stays where it is within its class; otherwise it moves, so every pooled
    // block keeps its class's full size.
    if (oldn <= kPooledMax && n <= kPooledMax && classOf(oldn) == classOf(n)) {
        fitBlock(p, n);
        return p;
    }
    void* q = takeBlock(n);
    if (!q)
        outOfMemory(n);
    fitBlock(q, n);
    std::memcpy(q, p, oldn < n ? oldn : n);
    giveBlock(p, oldn);
    return q;
}

extern "C" {
void sq_setallocationlimit(SQUnsignedInteger bytes) { gLimit.store(static_cast<size_t>(bytes)); }
SQUnsignedInteger sq_getallocationlimit(void) { return gLimit.load(); }
SQUnsignedInteger sq_getallocatedbytes(void)
{
    // While other threads run the figure is a moment's, as before; never below zero.
    const size_t total = gInUse.load();
    const size_t parked = parkedTotal();
    return total > parked ? total - parked : 0;
}
void sq_setoutofmemoryhandler(SQOUTOFMEMORYHANDLER handler) { gHandler.store(handler); }

// Blocks of host code and plugins are plain malloc blocks: a size passed back wrong only
// skews the count, as it always did, and never hands a block out at the wrong size.
void* sq_malloc(SQUnsignedInteger size)
{
    account(size);
    void* p = std::malloc(size ? size : 1);
    if (!p)
        outOfMemory(size);
    return p;
}
void* sq_realloc(void* p, SQUnsignedInteger oldsize, SQUnsignedInteger newsize)
{
    if (!p)
        return sq_malloc(newsize);
    if (newsize > oldsize)
        account(newsize - oldsize);
    else
        gInUse.fetch_sub(oldsize - newsize, std::memory_order_relaxed);
    void* q = std::realloc(p, newsize ? newsize : 1);
    if (!q)
        outOfMemory(newsize);
    return q;
}
void sq_free(void* p, SQUnsignedInteger size)
{
    if (!p)
        return;
    gInUse.fetch_sub(size, std::memory_order_relaxed);
    std::free(p);
}
}

// Marks from every root; unmarked collectables are garbage. Their contents are dropped (or,
// for resurrectunreachable, they are gathered into an array instead).
SQInteger SQSharedState::collectGarbage(SQVM* v, SQArray* resurrected)
{
    SqMarker m;
    m.mark(_registry);
    m.mark(_consts);
    m.mark(_refsTable);
    for (auto& d : _delegates)
        m.mark(d);
    if (_metaIndex)
        m.markPtr(_metaIndex);
    if (_rootvm)
        m.markPtr(_rootvm);
    if (v)
        m.markPtr(v);
    if (resurrected)
        m.markPtr(resurrected);
    // Threads running now (their C callers hold them) are roots too.
    for (SQCollectable* c = _gcChain; c; c = c->_gcNext)
        if (c->objType() == OT_THREAD && static_cast<SQVM*>(c)->_nestedCalls > 0)
            m.markPtr(c);
    // Objects held from C (sq_addref) are kept by the refs table above; objects only a native
    // holds through a raw pointer are not: as the API says, addref what you keep.
    while (!m.work.empty()) {
        SQCollectable* c = m.work.back();
        m.work.pop_back();
        c->mark(m);
    }
    std::vector<SQCollectable*> dead;
    for (SQCollectable* c = _gcChain; c; c = c->_gcNext) {
        if (!c->marked())
            dead.push_back(c);
        c->setMarked(false);
    }
    SQInteger n = static_cast<SQInteger>(dead.size());
    // Hold every dead object while breaking the cycles, so none is freed mid-way.
    for (SQCollectable* c : dead)
        ++c->_uiRef;
    if (resurrected) {
        for (SQCollectable* c : dead)
            resurrected->append(sqMake(c->objType(), c));
    } else {
        for (SQCollectable* c : dead)
            c->finalize();
    }
    for (SQCollectable* c : dead)
        sqReleaseObj(OT_TABLE, c); // any counted type frees the same way
    return n;
}
