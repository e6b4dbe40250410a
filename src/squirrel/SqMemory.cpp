// Memory accounting with the host's allocation limit, and the cycle collector: reference
// counting frees most values at once; collectgarbage marks everything reachable from the
// roots and breaks the cycles among the rest.
#include "SqMemory.h"
#include "SqState.h"
#include "sqlimits.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

void* sqAllocBytes(size_t n)
{
    size_t before = gInUse.fetch_add(n, std::memory_order_relaxed);
    size_t limit = gLimit.load(std::memory_order_relaxed);
    if (limit && before + n > limit) {
        gInUse.fetch_sub(n, std::memory_order_relaxed);
        outOfMemory(n);
    }
    void* p = std::malloc(n ? n : 1);
    if (!p)
        outOfMemory(n);
    return p;
}

void sqFreeBytes(void* p, size_t n)
{
    if (!p)
        return;
    gInUse.fetch_sub(n, std::memory_order_relaxed);
    std::free(p);
}

void* sqReallocBytes(void* p, size_t oldn, size_t n)
{
    if (!p)
        return sqAllocBytes(n);
    if (n > oldn) {
        size_t before = gInUse.fetch_add(n - oldn, std::memory_order_relaxed);
        size_t limit = gLimit.load(std::memory_order_relaxed);
        if (limit && before + (n - oldn) > limit) {
            gInUse.fetch_sub(n - oldn, std::memory_order_relaxed);
            outOfMemory(n);
        }
    } else {
        gInUse.fetch_sub(oldn - n, std::memory_order_relaxed);
    }
    void* q = std::realloc(p, n ? n : 1);
    if (!q)
        outOfMemory(n);
    return q;
}

extern "C" {
void sq_setallocationlimit(SQUnsignedInteger bytes) { gLimit.store(static_cast<size_t>(bytes)); }
SQUnsignedInteger sq_getallocationlimit(void) { return gLimit.load(); }
SQUnsignedInteger sq_getallocatedbytes(void) { return gInUse.load(); }
void sq_setoutofmemoryhandler(SQOUTOFMEMORYHANDLER handler) { gHandler.store(handler); }

void* sq_malloc(SQUnsignedInteger size) { return sqAllocBytes(size); }
void* sq_realloc(void* p, SQUnsignedInteger oldsize, SQUnsignedInteger newsize)
{
    return sqReallocBytes(p, oldsize, newsize);
}
void sq_free(void* p, SQUnsignedInteger size) { sqFreeBytes(p, size); }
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
