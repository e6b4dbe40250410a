// The shared state of a machine (string interning, registry, metamethod names) and the
// thread object's bookkeeping: its stack, marking and release.
#include "SqState.h"

#include <cstdio>

// Metamethod names in the order of the MT_ numbers: init interns each and maps it to its index in
// _metaIndex, so a name found there gives its metamethod number.
static const char* const kMetaNames[MT_LAST] = {
    "_add", "_sub", "_mul", "_div", "_unm", "_modulo", "_set", "_get", "_typeof", "_nexti",
    "_cmp", "_call", "_cloned", "_newslot", "_delslot", "_tostring", "_newmember", "_inherited",
};

SQSharedState::SQSharedState()
{
    // The bucket count must stay a power of two, because intern and unintern pick a bucket with
    // `hash & (size - 1)`; growth only ever doubles it.
    _strings.assign(256, nullptr);
}

void SQSharedState::init()
{
    _registry = ObjPtr::of(OT_TABLE, SQTable::create(this, 0));
    _consts = ObjPtr::of(OT_TABLE, SQTable::create(this, 0));
    _refsTable = ObjPtr::of(OT_TABLE, SQTable::create(this, 0));
    _metaIndex = SQTable::create(this, MT_LAST);
    // _metaIndex is a raw pointer rather than an ObjPtr, so this count is the only hold on the
    // table.
    ++_metaIndex->_uiRef;
    for (int i = 0; i < MT_LAST; ++i) {
        _metaNames[i] = str(kMetaNames[i]);
        _metaIndex->newSlot(_metaNames[i], sqInt(i));
    }
    _constructorName = str("constructor");
}

SQSharedState::~SQSharedState()
{
    if (_scratchpad)
        sqFreeBytes(_scratchpad, static_cast<size_t>(_scratchsize) * sizeof(SQChar));
}

SQString* SQSharedState::intern(const SQChar* s, SQInteger slen, const SQChar* b, SQInteger blen)
{
    using Tr = std::char_traits<SQChar>;
    SQInteger len = slen + blen;
    // The hash covers the joined text, so "ab" given as "a" plus "b" lands in the same bucket as
    // "ab" given whole, and the lookup below finds it.
    SQHash h = blen == 0 ? sqHashString(s, slen) : sqHashString2(s, slen, b, blen);
    // With 256 buckets a hash of 0x1234 picks bucket 0x34.
    size_t slot = h & (_strings.size() - 1);
    if (blen == 0) {
        // One piece, mostly a short name from the compiler: compared in place.
        for (SQString* p = _strings[slot]; p; p = p->_next) {
            if (p->_hash != h || p->_len != len)
                continue;
            SQInteger i = 0;
            while (i < len && p->_val[i] == s[i])
                ++i;
            if (i == len)
                return p;
        }
    } else {
        for (SQString* p = _strings[slot]; p; p = p->_next)
            if (p->_hash == h && p->_len == len && Tr::compare(p->_val, s, static_cast<size_t>(slen)) == 0 &&
                Tr::compare(p->_val + slen, b, static_cast<size_t>(blen)) == 0)
                return p;
    }
    // The characters sit right after the header, and the terminator goes at _val[len].
    size_t bytes = sizeof(SQString) + static_cast<size_t>(len) * sizeof(SQChar);
    void* mem = sqAllocBytes(bytes);
    SQString* str = new (mem) SQString();
    str->_ss = this;
    str->_len = len;
    str->_hash = h;
    if (slen)
        Tr::copy(str->_val, s, static_cast<size_t>(slen));
    if (blen)
        Tr::copy(str->_val + slen, b, static_cast<size_t>(blen));
    str->_val[len] = 0;
    str->_next = _strings[slot];
    _strings[slot] = str;
    // The bucket array doubles once the string count passes the bucket count: the 257th string
    // turns 256 buckets into 512. Entries are relinked by their cached hash, so no text is hashed
    // again.
    if (++_nstrings > static_cast<SQInteger>(_strings.size())) {
        // Grow the bucket array so chains stay short.
        std::vector<SQString*> old;
        old.swap(_strings);
        _strings.assign(old.size() * 2, nullptr);
        for (SQString* head : old) {
            while (head) {
                SQString* nx = head->_next;
                size_t k = head->_hash & (_strings.size() - 1);
                head->_next = _strings[k];
                _strings[k] = head;
                head = nx;
            }
        }
    }
    return str;
}

// Only unlinks the string and lowers the count: it frees nothing, and a string that is not in its
// chain is left alone.
void SQSharedState::unintern(SQString* s)
{
    size_t slot = s->_hash & (_strings.size() - 1);
    SQString** pp = &_strings[slot];
    while (*pp) {
        if (*pp == s) {
            *pp = s->_next;
            --_nstrings;
            return;
        }
        pp = &(*pp)->_next;
    }
}

ObjPtr SQSharedState::str(const SQChar* s, SQInteger len)
{
    return ObjPtr::of(OT_STRING, SQString::create(this, s, len));
}

ObjPtr SQSharedState::str(const char* ascii)
{
    SqString16 w = sqWiden(ascii);
    return str(w.c_str(), static_cast<SQInteger>(w.size()));
}

// The buffer is shared and reused: a larger request allocates size + size/2 + 16 characters (100
// gives 166) without copying the old contents. Any pointer returned before then no longer holds.
SQChar* SQSharedState::scratch(SQInteger size)
{
    if (size > _scratchsize) {
        SQInteger n = size + size / 2 + 16;
        SQChar* p = static_cast<SQChar*>(sqAllocBytes(static_cast<size_t>(n) * sizeof(SQChar)));
        if (_scratchpad)
            sqFreeBytes(_scratchpad, static_cast<size_t>(_scratchsize) * sizeof(SQChar));
        _scratchpad = p;
        _scratchsize = n;
    }
    return _scratchpad;
}

// ---- threads --------------------------------------------------------------------------------

SQVM::SQVM(SQSharedState* ss) : SQCollectable(ss) {}

SQVM::~SQVM() { finalize(); }

// Grows to at least 64 slots, then doubles until `need` fits: from 0 slots with need 100, 64
// becomes 128. New slots are null, which keeps every slot above the top null.
void SQVM::growStack(SQInteger need)
{
    SQInteger n = static_cast<SQInteger>(_stack.size());
    SQInteger want = n < 64 ? 64 : n;
    while (want < need)
        want *= 2;
    _stack.resize(static_cast<size_t>(want), sqNull());
}

void SQVM::mark(SqMarker& m)
{
    // Only slots below the top are marked, since every slot above it is null.
    for (SQInteger i = 0; i < _top; ++i)
        m.mark(_stack[static_cast<size_t>(i)]);
    for (auto& f : _frames) {
        m.mark(f.closure);
        if (f.generator)
            m.markPtr(f.generator);
    }
    m.mark(_roottable);
    m.mark(_errorhandler);
    m.mark(_lasterror);
    m.mark(_debughook);
    for (SQOuter* o = _openOuters; o; o = o->_nextOpen)
        m.mark(o->_value);
}

void SQVM::finalize()
{
    // Open outers close first, so each one copies its stack value before the slots are cleared.
    closeOuters(0);
    _frames.clear();
    for (auto& o : _stack)
        sqClearSlot(o);
    _top = 0;
    _roottable.reset();
    _errorhandler.reset();
    _lasterror.reset();
    _debughook.reset();
}
