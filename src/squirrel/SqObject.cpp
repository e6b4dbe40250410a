// Objects of the machine: construction, the release queue, strings, tables and arrays,
// closures, classes and instances.
#include "SqObject.h"
#include "SqMemory.h"
#include "SqState.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

// ---- release queue --------------------------------------------------------------------------

namespace {
// An object whose count reaches zero is freed at once, and what that frees in turn too, down to
// a fixed depth; below it objects wait here for the level above, which frees them in a loop.
// So a list nested a million levels deep costs no deep C stack, and a flat array of a million
// objects frees them one by one without queuing them all.
constexpr int kFreeDepth = 16;
// Plain thread-local data, so the common release (no queue) reads it without the guard of a
// thread-local with a destructor; the queue itself is made on first use and freed by its owner
// when the thread ends.
struct ReleaseQueue {
    int depth;
    std::vector<SQRefCounted*>* pending;
};
thread_local ReleaseQueue tRelease;
struct ReleaseQueueOwner {
    ~ReleaseQueueOwner()
    {
        delete tRelease.pending;
        tRelease.pending = nullptr;
    }
};
thread_local ReleaseQueueOwner tReleaseOwner;
} // namespace

void sqReleaseZero(SQRefCounted* p)
{
    // Dead from now on: weak references see null before anything it holds is released, so no
    // code that runs meanwhile (a release hook, a metamethod) reaches it half taken apart.
    if (p->_weakref) {
        p->_weakref->_obj = sqNull();
        p->_weakref = nullptr;
    }
    ReleaseQueue& q = tRelease;
    if (q.depth >= kFreeDepth) {
        if (!q.pending) {
            q.pending = new std::vector<SQRefCounted*>();
            static_cast<void>(&tReleaseOwner); // registers the owner for this thread
        }
        q.pending->push_back(p);
        return;
    }
    const size_t mark = q.pending ? q.pending->size() : 0;
    ++q.depth;
    p->destroy();
    if (q.pending) {
        while (q.pending->size() > mark) {
            SQRefCounted* r = q.pending->back();
            q.pending->pop_back();
            r->destroy();
        }
    }
    --q.depth;
}

SQRefCounted::~SQRefCounted()
{
    if (_weakref) {
        _weakref->_obj = sqNull();
        _weakref = nullptr;
    }
}

SQWeakRef* SQRefCounted::getWeakRef(SQObjectType type)
{
    if (!_weakref) {
        _weakref = new SQWeakRef();
        _weakref->_obj = sqMake(type, this);
    }
    return _weakref;
}

SQWeakRef::~SQWeakRef()
{
    if (_obj._type & SQOBJECT_REF_COUNTED)
        _obj._unVal.pRefCounted->_weakref = nullptr;
}

// ---- collectable chain ----------------------------------------------------------------------

namespace {
// The chain's links, inline where arrays are taken and given back per call.
[[gnu::always_inline]] inline void linkCollectable(SQCollectable* c, SQSharedState* ss)
{
    c->_ss = ss;
    c->_gcPrevMark = 0;
    c->_gcNext = nullptr;
    if (ss) {
        c->_gcNext = ss->_gcChain;
        if (c->_gcNext)
            c->_gcNext->setGcPrev(c);
        ss->_gcChain = c;
    }
}

[[gnu::always_inline]] inline void unlinkCollectable(SQCollectable* c)
{
    if (SQSharedState* ss = c->_ss) {
        SQCollectable* prev = c->gcPrev();
        if (prev)
            prev->_gcNext = c->_gcNext;
        else
            ss->_gcChain = c->_gcNext;
        if (c->_gcNext)
            c->_gcNext->setGcPrev(prev);
        c->_ss = nullptr;
    }
}
} // namespace

void SQCollectable::linkInto(SQSharedState* ss)
{
    linkCollectable(this, ss);
}

void SQCollectable::unlink()
{
    unlinkCollectable(this);
}

SQCollectable::SQCollectable(SQSharedState* ss)
{
    linkInto(ss);
}

SQCollectable::~SQCollectable()
{
    unlink();
}

void SqMarker::mark(const SQObject& o)
{
    switch (o._type) {
    case OT_TABLE: case OT_ARRAY: case OT_USERDATA: case OT_CLOSURE: case OT_NATIVECLOSURE:
    case OT_GENERATOR: case OT_THREAD: case OT_CLASS: case OT_INSTANCE:
        markPtr(static_cast<SQCollectable*>(o._unVal.pRefCounted));
        break;
    case OT_WEAKREF:
        break; // weak: does not keep its target
    default:
        break;
    }
}

// ---- strings --------------------------------------------------------------------------------

SQHash sqHashString(const SQChar* s, SQInteger len)
{
    SQHash h = static_cast<SQHash>(len);
    SQInteger step = (len >> 5) + 1;
    for (SQInteger l1 = len; l1 >= step; l1 -= step)
        h = h ^ ((h << 5) + (h >> 2) + static_cast<SQHash>(static_cast<std::make_unsigned_t<SQChar>>(s[l1 - 1])));
    return h;
}

SQHash sqHashString2(const SQChar* a, SQInteger alen, const SQChar* b, SQInteger blen)
{
    if (blen == 0)
        return sqHashString(a, alen);
    SQInteger len = alen + blen;
    SQHash h = static_cast<SQHash>(len);
    SQInteger step = (len >> 5) + 1;
    SQInteger l1 = len;
    // The samples run from the end: first those in `b`, then those in `a`.
    for (; l1 >= step && l1 - 1 >= alen; l1 -= step)
        h = h ^ ((h << 5) + (h >> 2) + static_cast<SQHash>(static_cast<std::make_unsigned_t<SQChar>>(b[l1 - 1 - alen])));
    for (; l1 >= step; l1 -= step)
        h = h ^ ((h << 5) + (h >> 2) + static_cast<SQHash>(static_cast<std::make_unsigned_t<SQChar>>(a[l1 - 1])));
    return h;
}

SQString* SQString::create(SQSharedState* ss, const SQChar* s, SQInteger len)
{
    if (len < 0)
        len = static_cast<SQInteger>(std::char_traits<SQChar>::length(s));
    return ss->intern(s, len);
}

void SQString::destroy()
{
    _ss->unintern(this);
    size_t bytes = sizeof(SQString) + static_cast<size_t>(_len) * sizeof(SQChar);
    this->~SQString();
    sqFreeBytes(this, bytes);
}

// ---- delegable ------------------------------------------------------------------------------

bool SQDelegable::setDelegate(SQTable* t)
{
    // Refuse a delegate chain that loops back to this object.
    for (SQTable* d = t; d; d = d->_delegate)
        if (d == this)
            return false;
    if (t)
        ++t->_uiRef;
    SQTable* old = _delegate;
    _delegate = t;
    if (old)
        sqReleaseObj(OT_TABLE, old);
    return true;
}

SQDelegable::~SQDelegable()
{
    if (_delegate)
        sqReleaseObj(OT_TABLE, _delegate);
}

// ---- tables ---------------------------------------------------------------------------------

namespace {
// Table stamps: each thread takes blocks from one process-wide counter, so a stamp is never
// handed out twice and the common case is a thread-local increment.
std::atomic<uint64_t> g_stampBlocks{1};
constexpr uint64_t kStampBlock = uint64_t(1) << 16;
thread_local uint64_t t_stampNext = 0, t_stampEnd = 0;
} // namespace

void SQTable::restamp()
{
    if (t_stampNext == t_stampEnd) [[unlikely]] {
        t_stampNext = g_stampBlocks.fetch_add(kStampBlock, std::memory_order_relaxed);
        t_stampEnd = t_stampNext + kStampBlock;
    }
    _stamp = t_stampNext++;
}


SQTable* SQTable::create(SQSharedState* ss, SQInteger initialSize)
{
    return new SQTable(ss, initialSize);
}

SQTable::SQTable(SQSharedState* ss, SQInteger initialSize) : SQDelegable(ss)
{
    SQInteger pow2 = 4;
    while (initialSize > pow2)
        pow2 <<= 1;
    allocNodes(pow2);
}

void SQTable::allocNodes(SQInteger size)
{
    Node* nodes = static_cast<Node*>(sqAllocBytes(sizeof(Node) * static_cast<size_t>(size)));
    for (SQInteger i = 0; i < size; ++i) {
        nodes[i].val = sqNull();
        nodes[i].keyVal.raw = 0;
        nodes[i].keyType = OT_NULL;
        nodes[i].next = -1;
    }
    _nodes = nodes;
    _numnodes = static_cast<uint32_t>(size);
    _firstfree = static_cast<int32_t>(size);
    restamp();
}

// Drops the reference a node's key holds.
static void clearKey(SQTable::Node& n)
{
    SQObjectType t = n.keyType;
    SQRefCounted* p = n.keyVal.pRefCounted;
    n.keyType = OT_NULL;
    n.keyVal.raw = 0;
    sqReleaseObj(t, p);
}

SQTable::~SQTable()
{
    setDelegate(nullptr);
    for (SQInteger i = 0; i < _numnodes; ++i) {
        clearKey(_nodes[i]);
        sqClearSlot(_nodes[i].val);
    }
    sqFreeBytes(_nodes, sizeof(Node) * static_cast<size_t>(_numnodes));
}

void SQTable::mark(SqMarker& m)
{
    if (_delegate)
        m.markPtr(_delegate);
    for (SQInteger i = 0; i < _numnodes; ++i) {
        m.mark(_nodes[i].key());
        m.mark(_nodes[i].val);
    }
}

void SQTable::finalize()
{
    clear();
    setDelegate(nullptr);
}

bool SQTable::set(const SQObject& key, const SQObject& val)
{
    Node* n = find(key);
    if (!n)
        return false;
    sqAssign(n->val, val);
    return true;
}

void SQTable::newSlot(const SQObject& key, const SQObject& val)
{
    if (Node* n = find(key)) {
        sqAssign(n->val, val);
        return;
    }
    for (;;) {
        Node* mp = mainPosition(key);
        if (mp->used()) {
            // Find a free node, searching down from the last one handed out.
            Node* freeNode = nullptr;
            while (_firstfree > 0) {
                Node* c = &_nodes[--_firstfree];
                if (!c->used() && c->next < 0) {
                    freeNode = c;
                    break;
                }
            }
            if (!freeNode) {
                rehash(true);
                continue;
            }
            int32_t freeIdx = static_cast<int32_t>(freeNode - _nodes);
            int32_t mpIdx = static_cast<int32_t>(mp - _nodes);
            Node* othern = mainPosition(mp->key());
            if (othern != mp) {
                // The occupant is not in its own main position: move it to the free node.
                restamp();
                while (othern->next != mpIdx)
                    othern = &_nodes[othern->next];
                othern->next = freeIdx;
                *freeNode = *mp;
                mp->next = -1;
                mp->keyType = OT_NULL;
                mp->keyVal.raw = 0;
                mp->val = sqNull();
            } else {
                freeNode->next = mp->next;
                mp->next = freeIdx;
                mp = freeNode;
            }
        }
        mp->keyType = key._type;
        mp->keyVal = key._unVal;
        sqAddRefObj(key);
        mp->val = val;
        sqAddRefObj(mp->val);
        ++_usednodes;
        return;
    }
}

void SQTable::rehash(bool force)
{
    SQInteger oldsize = _numnodes;
    Node* nold = _nodes;
    SQInteger nfound = _usednodes;
    if (nfound >= oldsize - oldsize / 4)
        allocNodes(oldsize * 2);
    else if (nfound <= oldsize / 4 && oldsize > 4)
        allocNodes(oldsize / 2);
    else if (force)
        allocNodes(oldsize);
    else
        return;
    _usednodes = 0;
    for (SQInteger i = 0; i < oldsize; ++i) {
        Node* old = nold + i;
        if (old->used()) {
            newSlot(old->key(), old->val);
            clearKey(*old);
            sqClearSlot(old->val);
        }
    }
    sqFreeBytes(nold, sizeof(Node) * static_cast<size_t>(oldsize));
}

void SQTable::remove(const SQObject& key)
{
    Node* n = find(key);
    if (!n)
        return;
    ObjPtr k(n->key()), v(n->val); // released after the table is consistent again
    sqClearSlot(n->val);
    clearKey(*n);
    --_usednodes;
    restamp();
    rehash(false);
}

SQInteger SQTable::next(SQInteger idx, SQObject& key, SQObject& val) const
{
    for (; idx < _numnodes; ++idx) {
        if (_nodes[idx].used()) {
            key = _nodes[idx].key();
            val = _nodes[idx].val;
            return idx;
        }
    }
    return -1;
}

SQTable* SQTable::clone() const
{
    SQTable* t = SQTable::create(_ss, _numnodes);
    for (SQInteger i = 0; i < _numnodes; ++i)
        if (_nodes[i].used())
            t->newSlot(_nodes[i].key(), _nodes[i].val);
    t->setDelegate(_delegate);
    return t;
}

void SQTable::clear()
{
    // Move the contents out first: releasing a value may run code that touches this table.
    std::vector<ObjPtr> hold;
    hold.reserve(static_cast<size_t>(_usednodes) * 2);
    for (SQInteger i = 0; i < _numnodes; ++i) {
        if (_nodes[i].used()) {
            hold.emplace_back(_nodes[i].key());
            hold.emplace_back(_nodes[i].val);
            clearKey(_nodes[i]);
            sqClearSlot(_nodes[i].val);
        }
        _nodes[i].next = -1;
    }
    _usednodes = 0;
    _firstfree = _numnodes;
    Node* old = _nodes;
    SQInteger oldn = _numnodes;
    allocNodes(4);
    sqFreeBytes(old, sizeof(Node) * static_cast<size_t>(oldn));
}

// ---- arrays ---------------------------------------------------------------------------------

namespace {
// An array literal per call is the common case in drawing loops: a freed small array keeps its
// element store and waits on this thread's list for its capacity, so the next array of that
// capacity costs neither allocation. A waiting array is parked (SqMemory.h): not counted as
// allocated; taking it again is held to the limit as a new one would be. Its object and store stay
// poisoned under AddressSanitizer while it waits. The list links through _gcNext.
constexpr size_t kWaitingCapacities = 17; // capacities 0 to 16
constexpr uint32_t kWaitingPerCapacity = 64;

// Plain thread-local data (no constructor, no guard on access); the releaser frees it.
struct WaitingArrays {
    SQArray* head[kWaitingCapacities];
    uint32_t count[kWaitingCapacities];
    SqParkedBytes parked;
    bool armed;  // the releaser is registered for this thread
    bool closed; // the releaser has run: later arrays are freed at once
};
thread_local WaitingArrays tWaiting;

// The next array of a list. Not a checked cast: the next one is still poisoned.
SQArray* nextWaiting(const SQArray* a)
{
    return reinterpret_cast<SQArray*>(a->_gcNext);
}

size_t waitingBytes(size_t capacity)
{
    return sizeof(SQArray) + capacity * sizeof(SQObject);
}

// Both blocks of a waiting array are plain malloc blocks (see SqMemory.cpp) and it holds
// nothing, so they go straight back to the C heap, and their parked bytes leave the total.
struct WaitingReleaser {
    ~WaitingReleaser()
    {
        WaitingArrays& w = tWaiting;
        w.closed = true;
        sqLeaveParked(w.parked);
        for (size_t c = 0; c < kWaitingCapacities; ++c) {
            while (SQArray* a = w.head[c]) {
                QV_ASAN_UNPOISON(a, sizeof(SQArray));
                w.head[c] = nextWaiting(a);
                void* store = a->_values.data();
                QV_ASAN_UNPOISON(store, c * sizeof(SQObject));
                std::free(store);
                std::free(a);
            }
            w.count[c] = 0;
        }
    }
};
thread_local WaitingReleaser tWaitingReleaser;

// An array of `size` slots with room for `capacity`: a waiting one of that capacity if there is
// one, else a new one. The slots hold nulls unless the caller writes them itself.
template <bool Nulls>
[[gnu::always_inline]] inline SQArray* makeArray(SQSharedState* ss, SQInteger size, SQInteger capacity)
{
    const size_t n = static_cast<size_t>(size);
    const size_t cap = capacity > size ? static_cast<size_t>(capacity) : n;
    if (cap < kWaitingCapacities) {
        WaitingArrays& w = tWaiting;
        if (SQArray* a = w.head[cap]) {
            QV_ASAN_UNPOISON(a, sizeof(SQArray));
            QV_ASAN_UNPOISON(a->_values.data(), cap * sizeof(SQObject));
            sqUnparkBytes(w.parked, waitingBytes(cap));
            w.head[cap] = nextWaiting(a);
            --w.count[cap];
            a->_uiRef = 0;
            a->_weakref = nullptr;
            a->_delegate = nullptr;
            linkCollectable(a, ss);
            if constexpr (Nulls)
                a->_values.fillNulls(n); // empty, with room for cap >= n
            else
                a->_values.takeUnwritten(n);
            return a;
        }
    }
    SQArray* a = new SQArray(ss);
    a->_values.reserve(cap);
    a->_values.resize(n);
    return a;
}
} // namespace

SQArray* SQArray::create(SQSharedState* ss, SQInteger size, SQInteger capacity)
{
    return makeArray<true>(ss, size, capacity);
}

SQArray* SQArray::createUnwritten(SQSharedState* ss, SQInteger size, SQInteger capacity)
{
    return makeArray<false>(ss, size, capacity);
}

namespace {
// A small array with no values left joins those waiting with its capacity.
[[gnu::always_inline]] inline void parkArray(WaitingArrays& w, SQArray* a, size_t cap)
{
    sqParkBytes(w.parked, waitingBytes(cap));
    a->_gcNext = reinterpret_cast<SQCollectable*>(w.head[cap]);
    w.head[cap] = a;
    ++w.count[cap];
    QV_ASAN_POISON(a->_values.data(), cap * sizeof(SQObject));
    QV_ASAN_POISON(a, sizeof(SQArray));
}

// The rare ends of retireArray, kept out of its way (each a tail call, so the common path
// saves no registers): the first array to wait on this thread registers the releaser, and an
// array that will not wait goes.
[[gnu::cold, gnu::noinline]] void armAndPark(WaitingArrays& w, SQArray* a, size_t cap)
{
    w.armed = true;
    static_cast<void>(&tWaitingReleaser); // registers the releaser for this thread
    sqJoinParked(w.parked);
    parkArray(w, a, cap);
}

[[gnu::cold, gnu::noinline]] void dropArray(SQArray* a)
{
    delete a;
}

// The end of an array that holds no values any more and is out of the collector's chain: a
// small one waits to be reused with its element store, any other goes.
[[gnu::always_inline]] inline void retireArray(SQArray* a)
{
    const size_t cap = a->_values.capacity();
    WaitingArrays& w = tWaiting;
    if (cap >= kWaitingCapacities || w.count[cap] >= kWaitingPerCapacity || w.closed || a->_weakref)
        return dropArray(a);
    if (!w.armed)
        return armAndPark(w, a, cap);
    parkArray(w, a, cap);
}
} // namespace

void SQArray::destroy()
{
    // Out of the collector's chain first: with no reference left either, nothing reaches the
    // array while its elements are released (which may run code), so they are not cleared one
    // by one, and a collection that runs meanwhile cannot take it apart a second time.
    unlinkCollectable(this);
    for (const SQObject& o : _values)
        sqReleaseObj(o._type, o._unVal.pRefCounted);
    _values.clear();
    retireArray(this);
}

void sqReleaseArrayZero(SQArray* a)
{
    // Numbers and other plain values release nothing and run no code, so such an array needs
    // neither the release queue nor a weak reference's clearing: it is retired at once.
    if (a->_weakref)
        return sqReleaseZero(a);
    for (const SQObject& o : a->_values)
        if (o._type & SQOBJECT_REF_COUNTED)
            return sqReleaseZero(a);
    unlinkCollectable(a);
    a->_values.clear();
    retireArray(a);
}

SQArray::~SQArray()
{
    for (auto& o : _values)
        sqClearSlot(o);
}

void SQArray::mark(SqMarker& m)
{
    for (auto& o : _values)
        m.mark(o);
}

void SQArray::finalize()
{
    SqObjVec old;
    old.swap(_values);
    for (auto& o : old)
        sqClearSlot(o);
}

void SQArray::append(const SQObject& o)
{
    _values.push_back(o);
    sqAddRefObj(o);
}

void SQArray::resize(SQInteger n, const SQObject& fill)
{
    SQInteger old = size();
    if (n < old) {
        std::vector<ObjPtr> hold(_values.begin() + n, _values.end());
        for (SQInteger i = n; i < old; ++i)
            sqClearSlot(_values[static_cast<size_t>(i)]);
        _values.resize(static_cast<size_t>(n));
    } else {
        _values.resize(static_cast<size_t>(n));
        for (SQInteger i = old; i < n; ++i)
            sqAssign(_values[static_cast<size_t>(i)], fill);
    }
}

bool SQArray::insert(SQInteger idx, const SQObject& o)
{
    if (idx < 0 || idx > size())
        return false;
    _values.insert(static_cast<size_t>(idx), o);
    sqAddRefObj(o);
    return true;
}

bool SQArray::remove(SQInteger idx)
{
    if (idx < 0 || idx >= size())
        return false;
    ObjPtr hold(_values[static_cast<size_t>(idx)]);
    sqClearSlot(_values[static_cast<size_t>(idx)]);
    _values.erase(static_cast<size_t>(idx));
    return true;
}

void SQArray::pop()
{
    if (_values.empty())
        return;
    ObjPtr hold(_values.back());
    sqClearSlot(_values.back());
    _values.pop_back();
}

SQArray* SQArray::clone() const
{
    SQArray* a = new SQArray(_ss);
    a->_values.reserve(_values.size());
    for (const SQObject& o : _values)
        a->append(o);
    return a;
}

// ---- user data ------------------------------------------------------------------------------

SQUserData* SQUserData::create(SQSharedState* ss, SQInteger size)
{
    void* mem = sqAllocBytes(sizeof(SQUserData) + static_cast<size_t>(size));
    SQUserData* u = new (mem) SQUserData(ss);
    u->_size = size;
    std::memset(u->data(), 0, static_cast<size_t>(size));
    return u;
}

SQUserData::~SQUserData() = default;

void SQUserData::destroy()
{
    // Out of the collector's chain before the hook runs: a collection the hook starts must not
    // find the dying object and take it apart a second time.
    unlinkCollectable(this);
    if (_hook)
        _hook(data(), _size);
    size_t bytes = sizeof(SQUserData) + static_cast<size_t>(_size);
    this->~SQUserData();
    sqFreeBytes(this, bytes);
}

void SQUserData::mark(SqMarker& m)
{
    if (_delegate)
        m.markPtr(_delegate);
}

void SQUserData::finalize() { setDelegate(nullptr); }

// ---- functions ------------------------------------------------------------------------------

SQInteger SQFunctionProto::lineOf(SQInteger op) const
{
    SQInteger line = _firstLine;
    for (const auto& l : _lines) {
        if (l.op > op)
            break;
        line = l.line;
    }
    return line;
}

SQObject& SQOuter::get()
{
    if (_open)
        return _vm->_stack[static_cast<size_t>(_idx)];
    return _value;
}

SQClosure* SQClosure::create(SQSharedState* ss, SQFunctionProto* proto, SQWeakRef* root)
{
    SQClosure* c = new SQClosure(ss);
    c->_proto = proto;
    ++proto->_uiRef;
    c->_root = root;
    if (root)
        ++root->_uiRef;
    return c;
}

static void releaseWeak(SQWeakRef*& w)
{
    if (w) {
        SQWeakRef* t = w;
        w = nullptr;
        if (--t->_uiRef == 0)
            sqReleaseZero(t);
    }
}

SQClosure::~SQClosure()
{
    finalize();
    if (_proto && --_proto->_uiRef == 0)
        sqReleaseZero(_proto);
    _proto = nullptr;
}

void SQClosure::mark(SqMarker& m)
{
    for (SQOuter* o : _outers)
        if (o && !o->_open)
            m.mark(o->_value);
    for (auto& d : _defaults)
        m.mark(d);
    if (_base)
        m.markPtr(_base);
}

void SQClosure::finalize()
{
    std::vector<SQOuter*> outers;
    outers.swap(_outers);
    for (SQOuter* o : outers)
        if (o && --o->_uiRef == 0)
            sqReleaseZero(o);
    _defaults.clear();
    releaseWeak(_env);
    releaseWeak(_root);
    if (_base) {
        SQClass* b = _base;
        _base = nullptr;
        sqReleaseObj(OT_CLASS, b);
    }
}

SQClosure* SQClosure::clone() const
{
    SQClosure* c = SQClosure::create(_ss, _proto, _root);
    c->_outers = _outers;
    for (SQOuter* o : c->_outers)
        if (o)
            ++o->_uiRef;
    c->_defaults = _defaults;
    c->_env = _env;
    if (_env)
        ++_env->_uiRef;
    c->_base = _base;
    if (_base)
        ++_base->_uiRef;
    return c;
}

SQNativeClosure* SQNativeClosure::create(SQSharedState* ss, SQFUNCTION f, SQInteger nouters)
{
    SQNativeClosure* c = new SQNativeClosure(ss);
    c->_function = f;
    c->_outers.resize(static_cast<size_t>(nouters));
    return c;
}

SQNativeClosure::~SQNativeClosure() { finalize(); }

void SQNativeClosure::mark(SqMarker& m)
{
    for (auto& o : _outers)
        m.mark(o);
}

void SQNativeClosure::finalize()
{
    std::vector<ObjPtr> hold;
    hold.swap(_outers);
    releaseWeak(_env);
}

SQNativeClosure* SQNativeClosure::clone() const
{
    SQNativeClosure* c = SQNativeClosure::create(_ss, _function, 0);
    c->_outers = _outers;
    c->_typecheck = _typecheck;
    c->_nparamscheck = _nparamscheck;
    c->_name = _name;
    c->_env = _env;
    if (_env)
        ++_env->_uiRef;
    return c;
}

// ---- generators -----------------------------------------------------------------------------

SQGenerator* SQGenerator::create(SQSharedState* ss, const SQObject& closure)
{
    SQGenerator* g = new SQGenerator(ss);
    g->_closure = closure;
    return g;
}

SQGenerator::~SQGenerator() { finalize(); }

void SQGenerator::mark(SqMarker& m)
{
    m.mark(_closure);
    for (auto& o : _stack)
        m.mark(o);
}

void SQGenerator::finalize()
{
    std::vector<ObjPtr> hold;
    hold.swap(_stack);
    _closure.reset();
    _state = Dead;
}

// ---- classes --------------------------------------------------------------------------------

SQClass* SQClass::create(SQSharedState* ss, SQClass* base) { return new SQClass(ss, base); }

SQClass::SQClass(SQSharedState* ss, SQClass* base) : SQCollectable(ss)
{
    _base = base;
    _members = SQTable::create(ss, 0);
    ++_members->_uiRef;
    if (base) {
        ++base->_uiRef;
        _defaultvalues = base->_defaultvalues;
        _methods = base->_methods;
        for (int i = 0; i < MT_LAST; ++i)
            _metamethods[i] = base->_metamethods[i];
        SQTable* copy = base->_members->clone();
        ++copy->_uiRef;
        sqReleaseObj(OT_TABLE, _members);
        _members = copy;
        _constructoridx = base->_constructoridx;
        _udsize = base->_udsize;
        _typetag = nullptr;
        _hook = base->_hook;
    }
}

SQClass::~SQClass() { finalize(); }

void SQClass::mark(SqMarker& m)
{
    if (_base)
        m.markPtr(_base);
    if (_members)
        m.markPtr(_members);
    for (auto& d : _defaultvalues) {
        m.mark(d.val);
        m.mark(d.attrs);
    }
    for (auto& d : _methods) {
        m.mark(d.val);
        m.mark(d.attrs);
    }
    for (auto& mm : _metamethods)
        m.mark(mm);
    m.mark(_attributes);
}

void SQClass::finalize()
{
    std::vector<SqClassMember> a, b;
    a.swap(_defaultvalues);
    b.swap(_methods);
    for (auto& mm : _metamethods)
        mm.reset();
    _attributes.reset();
    if (_members) {
        SQTable* t = _members;
        _members = nullptr;
        sqReleaseObj(OT_TABLE, t);
    }
    if (_base) {
        SQClass* bs = _base;
        _base = nullptr;
        sqReleaseObj(OT_CLASS, bs);
    }
}

bool SQClass::get(const SQObject& key, SQObject& val) const
{
    SQObject h;
    if (!_members || !_members->get(key, h))
        return false;
    SQInteger e = h._unVal.nInteger;
    SQInteger idx = e & kMemberIndexMask;
    val = (e & kMemberField) ? _defaultvalues[static_cast<size_t>(idx)].val : _methods[static_cast<size_t>(idx)].val;
    return true;
}

bool SQClass::getAttributes(const SQObject& key, SQObject& out) const
{
    SQObject h;
    if (!_members || !_members->get(key, h))
        return false;
    SQInteger e = h._unVal.nInteger;
    SQInteger idx = e & kMemberIndexMask;
    out = (e & kMemberField) ? _defaultvalues[static_cast<size_t>(idx)].attrs : _methods[static_cast<size_t>(idx)].attrs;
    return true;
}

bool SQClass::setAttributes(const SQObject& key, const SQObject& val)
{
    SQObject h;
    if (!_members || !_members->get(key, h))
        return false;
    SQInteger e = h._unVal.nInteger;
    SQInteger idx = e & kMemberIndexMask;
    if (e & kMemberField)
        _defaultvalues[static_cast<size_t>(idx)].attrs = val;
    else
        _methods[static_cast<size_t>(idx)].attrs = val;
    return true;
}

SQInteger SQClass::next(SQInteger idx, SQObject& key, SQObject& val) const
{
    SQObject h;
    SQInteger r = _members->next(idx, key, h);
    if (r < 0)
        return r;
    SQInteger e = h._unVal.nInteger;
    SQInteger i = e & kMemberIndexMask;
    val = (e & kMemberField) ? _defaultvalues[static_cast<size_t>(i)].val : _methods[static_cast<size_t>(i)].val;
    return r;
}

SQInstance* SQClass::createInstance() { return SQInstance::create(_ss, this); }

SQInstance* SQInstance::create(SQSharedState* ss, SQClass* cls)
{
    SQInteger n = static_cast<SQInteger>(cls->_defaultvalues.size());
    size_t bytes = sizeof(SQInstance) + sizeof(SQObject) * static_cast<size_t>(n) + static_cast<size_t>(cls->_udsize);
    void* mem = sqAllocBytes(bytes);
    SQInstance* inst = new (mem) SQInstance(ss);
    inst->_class = cls;
    ++cls->_uiRef;
    cls->_locked = true;
    inst->_nvalues = static_cast<uint32_t>(n);
    inst->_udsize = static_cast<uint32_t>(cls->_udsize);
    for (SQInteger i = 0; i < n; ++i) {
        inst->_values[i] = cls->_defaultvalues[static_cast<size_t>(i)].val;
        sqAddRefObj(inst->_values[i]);
    }
    if (cls->_udsize > 0) {
        std::memset(inst->userData(), 0, static_cast<size_t>(cls->_udsize));
        inst->_userpointer = inst->userData();
    }
    inst->_hook = cls->_hook;
    return inst;
}

SQInstance* SQInstance::clone(SQSharedState* ss) const
{
    SQInstance* inst = create(ss, _class);
    for (uint32_t i = 0; i < _nvalues; ++i)
        sqAssign(inst->_values[i], _values[i]);
    return inst;
}

SQInstance::~SQInstance() { finalize(); }

void SQInstance::destroy()
{
    // As for user data: a collection started by the hook must not reach the dying instance.
    unlinkCollectable(this);
    if (_hook)
        _hook(_userpointer, static_cast<SQInteger>(_udsize));
    _hook = nullptr;
    size_t bytes = sizeof(SQInstance) + sizeof(SQObject) * static_cast<size_t>(_nvalues) + _udsize;
    this->~SQInstance();
    sqFreeBytes(this, bytes);
}

void SQInstance::mark(SqMarker& m)
{
    if (_class)
        m.markPtr(_class);
    for (uint32_t i = 0; i < _nvalues; ++i)
        m.mark(_values[i]);
    if (_delegate)
        m.markPtr(_delegate);
}

void SQInstance::finalize()
{
    for (uint32_t i = 0; i < _nvalues; ++i)
        sqClearSlot(_values[i]);
    if (_class) {
        SQClass* c = _class;
        _class = nullptr;
        sqReleaseObj(OT_CLASS, c);
    }
    setDelegate(nullptr);
}

bool SQInstance::get(const SQObject& key, SQObject& val) const
{
    SQObject h;
    if (!_class || !_class->_members->get(key, h))
        return false;
    SQInteger e = h._unVal.nInteger;
    SQInteger idx = e & kMemberIndexMask;
    val = (e & kMemberField) ? _values[idx] : _class->_methods[static_cast<size_t>(idx)].val;
    return true;
}

SQObject* SQInstance::slot(const SQObject& key, bool& isField) const
{
    if (!_class)
        return nullptr;
    SQTable::Node* n = _class->_members->find(key);
    if (!n)
        return nullptr;
    SQInteger e = n->val._unVal.nInteger;
    SQInteger idx = e & kMemberIndexMask;
    isField = (e & kMemberField) != 0;
    return isField ? const_cast<SQObject*>(&_values[idx]) : &_class->_methods[static_cast<size_t>(idx)].val;
}

bool SQInstance::set(const SQObject& key, const SQObject& val)
{
    SQObject h;
    if (!_class || !_class->_members->get(key, h))
        return false;
    SQInteger e = h._unVal.nInteger;
    if (!(e & kMemberField))
        return false;
    sqAssign(_values[e & kMemberIndexMask], val);
    return true;
}

bool SQInstance::instanceOf(const SQClass* c) const
{
    for (const SQClass* k = _class; k; k = k->_base)
        if (k == c)
            return true;
    return false;
}

// ---- helpers --------------------------------------------------------------------------------

const char* sqTypeNameA(SQObjectType t)
{
    switch (sqRawType(t)) {
    case _RT_NULL: return "null";
    case _RT_INTEGER: return "integer";
    case _RT_FLOAT: return "float";
    case _RT_BOOL: return "bool";
    case _RT_STRING: return "string";
    case _RT_TABLE: return "table";
    case _RT_ARRAY: return "array";
    case _RT_GENERATOR: return "generator";
    case _RT_CLOSURE:
    case _RT_NATIVECLOSURE: return "function";
    case _RT_USERDATA:
    case _RT_USERPOINTER: return "userdata";
    case _RT_THREAD: return "thread";
    case _RT_FUNCPROTO: return "function";
    case _RT_CLASS: return "class";
    case _RT_INSTANCE: return "instance";
    case _RT_WEAKREF: return "weakref";
    case _RT_OUTER: return "outer";
    default: return "unknown";
    }
}

const SQChar* sqTypeName(SQObjectType t)
{
#ifdef SQUNICODE
    static thread_local SqString16 names[32];
    const char* n = sqTypeNameA(t);
    unsigned i = 0;
    for (unsigned b = 0; b < 32; ++b)
        if (sqRawType(t) & (1u << b)) {
            i = b;
            break;
        }
    if (names[i].empty())
        names[i] = sqWiden(n);
    return names[i].c_str();
#else
    return sqTypeNameA(t);
#endif
}

SqString16 sqWiden(const char* s)
{
#ifdef SQUNICODE
    // UTF-8 to UTF-16.
    SqString16 out;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(s);
    while (*p) {
        uint32_t c = *p++;
        int extra = 0;
        if (c >= 0xF0) { c &= 0x07; extra = 3; }
        else if (c >= 0xE0) { c &= 0x0F; extra = 2; }
        else if (c >= 0xC0) { c &= 0x1F; extra = 1; }
        for (int i = 0; i < extra && (*p & 0xC0) == 0x80; ++i)
            c = (c << 6) | (*p++ & 0x3F);
        if (c >= 0x10000) {
            c -= 0x10000;
            out.push_back(static_cast<SQChar>(0xD800 + (c >> 10)));
            out.push_back(static_cast<SQChar>(0xDC00 + (c & 0x3FF)));
        } else
            out.push_back(static_cast<SQChar>(c));
    }
    return out;
#else
    return SqString16(s);
#endif
}

std::string sqNarrow(const SQChar* s, SQInteger len)
{
    if (len < 0)
        len = static_cast<SQInteger>(std::char_traits<SQChar>::length(s));
#ifdef SQUNICODE
    std::string out;
    for (SQInteger i = 0; i < len; ++i) {
        uint32_t c = static_cast<uint16_t>(s[i]);
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < len) {
            uint32_t d = static_cast<uint16_t>(s[i + 1]);
            if (d >= 0xDC00 && d < 0xE000) {
                c = 0x10000 + ((c - 0xD800) << 10) + (d - 0xDC00);
                ++i;
            }
        }
        if (c < 0x80)
            out.push_back(static_cast<char>(c));
        else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
#else
    return std::string(s, static_cast<size_t>(len));
#endif
}

bool sqIsEqual(const SQObject& a, const SQObject& b)
{
    if (a._type == b._type) {
        // Same type: the same bits, as the packaged machine compares (so nan == nan).
        if (a._type == OT_FLOAT) {
            uint32_t x, y;
            std::memcpy(&x, &a._unVal.fFloat, sizeof x);
            std::memcpy(&y, &b._unVal.fFloat, sizeof y);
            return x == y;
        }
        if (a._type == OT_NULL)
            return true;
        if (a._type == OT_BOOL)
            return (a._unVal.nInteger != 0) == (b._unVal.nInteger != 0);
        return a._unVal.raw == b._unVal.raw;
    }
    if (a._type == OT_INTEGER && b._type == OT_FLOAT)
        return static_cast<SQFloat>(a._unVal.nInteger) == b._unVal.fFloat;
    if (a._type == OT_FLOAT && b._type == OT_INTEGER)
        return a._unVal.fFloat == static_cast<SQFloat>(b._unVal.nInteger);
    return false;
}


void sqFormatFloat(SQFloat f, char* buf, size_t n) { std::snprintf(buf, n, "%g", static_cast<double>(f)); }
