// The machine's values and objects: the tagged SQObject, reference counting with a release
// queue (so freeing a deeply nested value never recurses on the C stack), interned strings,
// tables, arrays, closures, classes, instances, generators, weak references and user data.
#pragma once

#include "squirrel.h"
#include "SqMemory.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

struct SQSharedState;
struct SqMarker;
struct SQVM;

using SqString16 = std::basic_string<SQChar>;

// ---- reference counting --------------------------------------------------------------------

struct SQRefCounted {
    SQUnsignedInteger _uiRef = 0;
    SQWeakRef* _weakref = nullptr;
    virtual ~SQRefCounted();
    static void* operator new(size_t n) { return sqAllocBytes(n); }
    static void* operator new(size_t, void* p) { return p; }
    static void operator delete(void* p, size_t n) { sqFreeBytes(p, n); }
    static void operator delete(void*, void*) {}
    // Frees the object; called from the release queue once the count reaches zero.
    virtual void destroy() { delete this; }
    SQWeakRef* getWeakRef(SQObjectType type);
};

// Queues an object whose count reached zero and, at the outermost level, frees the queue.
void sqReleaseZero(SQRefCounted* p);

inline void sqAddRefObj(const SQObject& o)
{
    if (o._type & SQOBJECT_REF_COUNTED)
        ++o._unVal.pRefCounted->_uiRef;
}
inline void sqReleaseObj(SQObjectType t, SQRefCounted* p)
{
    if ((t & SQOBJECT_REF_COUNTED) && --p->_uiRef == 0)
        sqReleaseZero(p);
}

inline SQObject sqMake(SQObjectType t, void* p)
{
    SQObject o;
    o._type = t;
    o._unVal.raw = 0;
    o._unVal.pRefCounted = static_cast<SQRefCounted*>(p);
    return o;
}
inline SQObject sqNull()
{
    SQObject o;
    o._type = OT_NULL;
    o._unVal.raw = 0;
    return o;
}
// Float to integer with defined results: NaN and values beyond the integer range give the most
// negative integer, as the processor's own conversion does.
inline SQInteger sqFloatToInt(SQFloat f)
{
    if (!(f >= -9223372036854775808.0f && f < 9223372036854775808.0f))
        return static_cast<SQInteger>(0x8000000000000000ull);
    return static_cast<SQInteger>(f);
}

inline SQObject sqInt(SQInteger i)
{
    SQObject o;
    o._type = OT_INTEGER;
    o._unVal.nInteger = i;
    return o;
}
inline SQObject sqFloat(SQFloat f)
{
    SQObject o;
    o._type = OT_FLOAT;
    o._unVal.raw = 0;
    o._unVal.fFloat = f;
    return o;
}
inline SQObject sqBool(bool b)
{
    SQObject o;
    o._type = OT_BOOL;
    o._unVal.nInteger = b ? 1 : 0;
    return o;
}

// An owning handle to a value: copies add a reference, destruction releases it.
class ObjPtr : public SQObject {
public:
    ObjPtr() { _type = OT_NULL; _unVal.raw = 0; }
    ObjPtr(const SQObject& o) { _type = o._type; _unVal = o._unVal; sqAddRefObj(*this); }
    ObjPtr(const ObjPtr& o) : ObjPtr(static_cast<const SQObject&>(o)) {}
    ObjPtr(ObjPtr&& o) noexcept { _type = o._type; _unVal = o._unVal; o._type = OT_NULL; o._unVal.raw = 0; }
    ~ObjPtr() { sqReleaseObj(_type, _unVal.pRefCounted); }
    ObjPtr& operator=(const SQObject& o)
    {
        SQObjectType t = _type;
        SQRefCounted* p = _unVal.pRefCounted;
        _type = o._type;
        _unVal = o._unVal;
        sqAddRefObj(*this);
        sqReleaseObj(t, p);
        return *this;
    }
    ObjPtr& operator=(const ObjPtr& o) { return *this = static_cast<const SQObject&>(o); }
    ObjPtr& operator=(ObjPtr&& o) noexcept
    {
        if (this != &o) {
            SQObjectType t = _type;
            SQRefCounted* p = _unVal.pRefCounted;
            _type = o._type;
            _unVal = o._unVal;
            o._type = OT_NULL;
            o._unVal.raw = 0;
            sqReleaseObj(t, p);
        }
        return *this;
    }
    void reset() { *this = sqNull(); }
    // Takes a fresh object (count 0) without an extra reference dance.
    static ObjPtr of(SQObjectType t, void* p) { return ObjPtr(sqMake(t, p)); }
};

// Assigns into a raw slot that owns its value (stack slots, table nodes, array elements).
inline void sqAssign(SQObject& dst, const SQObject& src)
{
    SQObjectType t = dst._type;
    SQRefCounted* p = dst._unVal.pRefCounted;
    dst = src;
    sqAddRefObj(dst);
    sqReleaseObj(t, p);
}
inline void sqClearSlot(SQObject& dst)
{
    SQObjectType t = dst._type;
    SQRefCounted* p = dst._unVal.pRefCounted;
    dst._type = OT_NULL;
    dst._unVal.raw = 0;
    sqReleaseObj(t, p);
}

// ---- collectable objects (the cycle collector walks these) ---------------------------------

struct SQCollectable : SQRefCounted {
    SQCollectable* _gcNext = nullptr;
    // The previous object of the chain, with the collector's mark in bit 0 (objects are aligned):
    // one word less in every object than a flag of its own.
    uintptr_t _gcPrevMark = 0;
    SQSharedState* _ss = nullptr;
    // Joins and leaves `ss`'s chain (construction and destruction do this).
    void linkInto(SQSharedState* ss);
    void unlink();
    SQCollectable* gcPrev() const { return reinterpret_cast<SQCollectable*>(_gcPrevMark & ~uintptr_t(1)); }
    void setGcPrev(SQCollectable* p) { _gcPrevMark = reinterpret_cast<uintptr_t>(p) | (_gcPrevMark & 1); }
    bool marked() const { return (_gcPrevMark & 1) != 0; }
    void setMarked(bool m) { _gcPrevMark = (_gcPrevMark & ~uintptr_t(1)) | (m ? 1 : 0); }
    // The delegate of a table, an instance or user data (SQDelegable); here so that every
    // collectable has the same header, with the machine's own fields at the same offsets.
    SQTable* _delegate = nullptr;
    explicit SQCollectable(SQSharedState* ss);
    ~SQCollectable() override;
    virtual void mark(SqMarker& m) = 0;
    // Drops every reference the object holds, so that a dead cycle falls apart.
    virtual void finalize() = 0;
    virtual SQObjectType objType() const = 0;
};

struct SqMarker {
    std::vector<SQCollectable*> work;
    void mark(const SQObject& o);
    void markPtr(SQCollectable* c)
    {
        if (c && !c->marked()) {
            c->setMarked(true);
            work.push_back(c);
        }
    }
};

// ---- strings --------------------------------------------------------------------------------

struct SQString : SQRefCounted {
    SQSharedState* _ss = nullptr;
    SQString* _next = nullptr; // intern bucket chain
    SQInteger _len = 0;
    SQHash _hash = 0;
    SQChar _val[1];
    void destroy() override;
    static SQString* create(SQSharedState* ss, const SQChar* s, SQInteger len = -1);
};

SQHash sqHashString(const SQChar* s, SQInteger len);
// The hash of `a` followed by `b`, as sqHashString of the joined text.
SQHash sqHashString2(const SQChar* a, SQInteger alen, const SQChar* b, SQInteger blen);

// ---- tables ---------------------------------------------------------------------------------

struct SQDelegable : SQCollectable {
    using SQCollectable::SQCollectable;
    bool setDelegate(SQTable* t);
    ~SQDelegable() override;
};

// A hash table whose nodes all live in one array; collisions chain through free nodes, so a
// slot costs one key, one value and one link and iteration order is the node order. The key's
// type and the link (a node index) share a word: a node is 32 bytes, two to a cache line.
struct SQTable : SQDelegable {
    struct Node {
        SQObject val;
        SQObjectValue keyVal;
        SQObjectType keyType;
        int32_t next; // the next node of the chain, or -1
        bool used() const { return keyType != OT_NULL; }
        SQObject key() const
        {
            SQObject k;
            k._type = keyType;
            k._unVal = keyVal;
            return k;
        }
    };
    Node* _nodes = nullptr;
    // Node counts fit 32 bits, as the chain links do (and the table stays in its size class).
    uint32_t _numnodes = 0;
    int32_t _firstfree = 0; // free nodes are searched for below this index
    SQInteger _usednodes = 0;
    // Changes whenever a node may move or a key leaves (rehash, a displaced node, removal,
    // clear). Stamps are unique in the process, never reused, so a cached (table, stamp, node)
    // stays valid exactly while the table and that node layout live.
    uint64_t _stamp = 0;

    static SQTable* create(SQSharedState* ss, SQInteger initialSize);
    explicit SQTable(SQSharedState* ss, SQInteger initialSize);
    ~SQTable() override;
    SQObjectType objType() const override { return OT_TABLE; }
    void mark(SqMarker& m) override;
    void finalize() override;

    Node* find(const SQObject& key) const;
    bool get(const SQObject& key, SQObject& out) const
    {
        Node* n = find(key);
        if (!n)
            return false;
        out = n->val;
        return true;
    }
    // Sets an existing key; false if absent.
    bool set(const SQObject& key, const SQObject& val);
    // Adds or sets.
    void newSlot(const SQObject& key, const SQObject& val);
    void remove(const SQObject& key);
    SQInteger countUsed() const { return _usednodes; }
    // Iteration: returns the next used node index from `idx` or -1.
    SQInteger next(SQInteger idx, SQObject& key, SQObject& val) const;
    SQTable* clone() const;
    void clear();

private:
    void allocNodes(SQInteger size);
    void restamp();
    void rehash(bool force);
    Node* mainPosition(const SQObject& key) const;
};


// ---- arrays ---------------------------------------------------------------------------------

// The element store of an array: plain values (the array manages their references) grown by
// doubling with realloc, so a large array grows in place instead of holding old and new copies
// at once.
class SqObjVec {
public:
    SqObjVec() = default;
    ~SqObjVec() { sqFreeBytes(_begin, capacity() * sizeof(SQObject)); }
    SqObjVec(const SqObjVec&) = delete;
    SqObjVec& operator=(const SqObjVec&) = delete;
    // Pointers only, as std::vector keeps them: a size member would be an integer that every
    // store of a script integer might overwrite, as far as the compiler knows.
    size_t size() const { return static_cast<size_t>(_end - _begin); }
    size_t capacity() const { return static_cast<size_t>(_capEnd - _begin); }
    bool empty() const { return _end == _begin; }
    SQObject* data() { return _begin; }
    const SQObject* data() const { return _begin; }
    SQObject* begin() { return _begin; }
    SQObject* end() { return _end; }
    const SQObject* begin() const { return _begin; }
    const SQObject* end() const { return _end; }
    SQObject& operator[](size_t i) { return _begin[i]; }
    const SQObject& operator[](size_t i) const { return _begin[i]; }
    SQObject& back() { return _end[-1]; }
    void push_back(const SQObject& o)
    {
        if (_end == _capEnd)
            grow(_begin ? capacity() * 2 : 4);
        *_end++ = o;
    }
    void pop_back() { --_end; }
    // Forgets the values without touching them (their references are the caller's).
    void clear() { _end = _begin; }
    // An empty store with room for n: n nulls.
    void fillNulls(size_t n)
    {
        for (size_t i = 0; i < n; ++i)
            _begin[i] = sqNull();
        _end = _begin + n;
    }
    // An empty store with room for n: n slots the caller writes before anything reads them.
    void takeUnwritten(size_t n) { _end = _begin + n; }
    // Shrinks without touching the values, or grows with nulls.
    void resize(size_t n)
    {
        if (n > capacity())
            grow(n);
        for (SQObject* p = _end; p < _begin + n; ++p)
            *p = sqNull();
        _end = _begin + n;
    }
    void insert(size_t idx, const SQObject& o)
    {
        if (_end == _capEnd)
            grow(_begin ? capacity() * 2 : 4);
        std::memmove(static_cast<void*>(_begin + idx + 1), _begin + idx, (size() - idx) * sizeof(SQObject));
        _begin[idx] = o;
        ++_end;
    }
    void erase(size_t idx)
    {
        std::memmove(static_cast<void*>(_begin + idx), _begin + idx + 1, (size() - idx - 1) * sizeof(SQObject));
        --_end;
    }
    void swap(SqObjVec& o)
    {
        std::swap(_begin, o._begin);
        std::swap(_end, o._end);
        std::swap(_capEnd, o._capEnd);
    }
    void reserve(size_t n)
    {
        if (n > capacity())
            grow(n);
    }

private:
    void grow(size_t n)
    {
        size_t used = size();
        _begin = static_cast<SQObject*>(sqReallocBytes(_begin, capacity() * sizeof(SQObject), n * sizeof(SQObject)));
        _end = _begin + used;
        _capEnd = _begin + n;
    }
    SQObject* _begin = nullptr;
    SQObject* _end = nullptr;
    SQObject* _capEnd = nullptr;
    friend struct SqDirectLayout; // sqdirect.h reads _begin and _end in place
};

struct SQArray : SQCollectable {
    SqObjVec _values; // each element owns its reference
    // `size` nulls, with room for `capacity` elements (a hint: at least `size`).
    static SQArray* create(SQSharedState* ss, SQInteger size, SQInteger capacity = 0);
    // The same with the `size` slots unwritten: the caller fills every one (with a value whose
    // reference it gives the array) before the array can be seen, as a literal's handler does.
    static SQArray* createUnwritten(SQSharedState* ss, SQInteger size, SQInteger capacity);
    using SQCollectable::SQCollectable;
    ~SQArray() override;
    // A small array waits to be reused with its element store (see SqObject.cpp).
    void destroy() override;
    SQObjectType objType() const override { return OT_ARRAY; }
    void mark(SqMarker& m) override;
    void finalize() override;
    SQInteger size() const { return static_cast<SQInteger>(_values.size()); }
    void append(const SQObject& o);
    void resize(SQInteger n, const SQObject& fill);
    bool insert(SQInteger idx, const SQObject& o);
    bool remove(SQInteger idx);
    void pop();
    SQArray* clone() const;
};

// Frees an array whose count reached zero: one of plain values directly, any other through
// sqReleaseZero.
void sqReleaseArrayZero(SQArray* a);

// ---- user data ------------------------------------------------------------------------------

struct SQUserData : SQDelegable {
    SQInteger _size = 0;
    SQRELEASEHOOK _hook = nullptr;
    SQUserPointer _typetag = nullptr;
    SQUserPointer data() { return reinterpret_cast<char*>(this) + sizeof(SQUserData); }
    static SQUserData* create(SQSharedState* ss, SQInteger size);
    using SQDelegable::SQDelegable;
    ~SQUserData() override;
    void destroy() override;
    SQObjectType objType() const override { return OT_USERDATA; }
    void mark(SqMarker& m) override;
    void finalize() override;
};

// ---- functions ------------------------------------------------------------------------------

struct SqInstr {
    uint8_t op;
    uint8_t a;
    uint16_t b;
    int32_t arg;
};

struct SqLocalInfo {
    ObjPtr name;
    SQInteger pos;
    SQInteger start_op;
    SQInteger end_op;
};

struct SqOuterInfo {
    ObjPtr name;
    bool fromLocal; // local of the enclosing function (else one of its outers)
    SQInteger index;
};

struct SqLineInfo {
    SQInteger line;
    SQInteger op;
};

// Where a lookup of `this`[literal] last found its key in a table: valid only while the table
// still carries the same stamp (so the node has neither moved nor lost its key).
struct SqEnvCacheEntry {
    const SQTable* table = nullptr;
    uint64_t stamp = 0;
    SQTable::Node* node = nullptr;
};

struct SQFunctionProto : SQRefCounted {
    SQSharedState* _ss = nullptr;
    ObjPtr _name;
    ObjPtr _sourcename;
    std::vector<SqInstr> _code;
    std::vector<ObjPtr> _literals;
    std::vector<ObjPtr> _functions; // nested prototypes
    std::vector<SqLocalInfo> _locals;
    std::vector<SqOuterInfo> _outers;
    std::vector<SqLineInfo> _lines;
    std::vector<ObjPtr> _parameterNames;
    SQInteger _nparams = 0;     // including `this`
    SQInteger _ndefaults = 0;   // trailing parameters with default values
    bool _varparams = false;
    bool _generator = false;
    SQInteger _stacksize = 0;   // slots needed above the frame base
    SQInteger _firstLine = 0;
    // _nparams when a call with exactly that many arguments needs nothing but its frame (no
    // rest parameters, not a generator), else -1: one compare on the call path. Set with the
    // fused code.
    SQInteger _directArgs = -1;
    std::vector<SqEnvCacheEntry> _envCache; // one per literal, made on first use
    SQInteger lineOf(SQInteger op) const;
};

struct SQOuter : SQRefCounted {
    SQVM* _vm = nullptr;   // owning thread while open
    SQInteger _idx = 0;    // stack index while open
    bool _open = true;
    ObjPtr _value;         // the value once closed
    SQOuter* _nextOpen = nullptr;
    SQObject& get();
};

struct SQClass;

struct SQClosure : SQCollectable {
    SQFunctionProto* _proto = nullptr; // counted
    std::vector<SQOuter*> _outers;     // counted
    std::vector<ObjPtr> _defaults;
    SQWeakRef* _env = nullptr;         // bound environment, counted
    SQWeakRef* _root = nullptr;        // root table, counted
    SQClass* _base = nullptr;          // class the method was declared in (for `base`)
    static SQClosure* create(SQSharedState* ss, SQFunctionProto* proto, SQWeakRef* root);
    using SQCollectable::SQCollectable;
    ~SQClosure() override;
    SQObjectType objType() const override { return OT_CLOSURE; }
    void mark(SqMarker& m) override;
    void finalize() override;
    SQClosure* clone() const;
};

struct SQNativeClosure : SQCollectable {
    SQFUNCTION _function = nullptr;
    std::vector<ObjPtr> _outers;
    std::vector<SQInteger> _typecheck;
    SQInteger _nparamscheck = 0;
    ObjPtr _name;
    SQWeakRef* _env = nullptr;
    static SQNativeClosure* create(SQSharedState* ss, SQFUNCTION f, SQInteger nouters);
    using SQCollectable::SQCollectable;
    ~SQNativeClosure() override;
    SQObjectType objType() const override { return OT_NATIVECLOSURE; }
    void mark(SqMarker& m) override;
    void finalize() override;
    SQNativeClosure* clone() const;
};

// ---- generators -----------------------------------------------------------------------------

struct SqTrap {
    SQInteger stackTop;  // relative to the frame base
    SQInteger handlerPc;
    SQInteger frameIndex; // absolute frame index (fixed up when a generator moves)
};

struct SQGenerator : SQCollectable {
    enum State { Running, Suspended, Dead };
    ObjPtr _closure;
    std::vector<ObjPtr> _stack; // saved frame slots from the base
    SQInteger _pc = 0;
    std::vector<SqTrap> _traps;
    State _state = Suspended;
    static SQGenerator* create(SQSharedState* ss, const SQObject& closure);
    using SQCollectable::SQCollectable;
    ~SQGenerator() override;
    SQObjectType objType() const override { return OT_GENERATOR; }
    void mark(SqMarker& m) override;
    void finalize() override;
};

// ---- classes --------------------------------------------------------------------------------

struct SqClassMember {
    ObjPtr val;
    ObjPtr attrs;
};

// Member table entries carry their kind in the integer value: the low bits index either the
// instance fields or the class methods.
constexpr SQInteger kMemberField = 0x01000000;
constexpr SQInteger kMemberMethod = 0x02000000;
constexpr SQInteger kMemberIndexMask = 0x00FFFFFF;

enum SqMetaMethod {
    MT_ADD, MT_SUB, MT_MUL, MT_DIV, MT_UNM, MT_MODULO, MT_SET, MT_GET, MT_TYPEOF, MT_NEXTI,
    MT_CMP, MT_CALL, MT_CLONED, MT_NEWSLOT, MT_DELSLOT, MT_TOSTRING, MT_NEWMEMBER, MT_INHERITED,
    MT_LAST
};

struct SQClass : SQCollectable {
    SQClass* _base = nullptr;
    SQTable* _members = nullptr;
    std::vector<SqClassMember> _defaultvalues;
    std::vector<SqClassMember> _methods;
    ObjPtr _metamethods[MT_LAST];
    ObjPtr _attributes;
    SQUserPointer _typetag = nullptr;
    SQRELEASEHOOK _hook = nullptr;
    SQInteger _udsize = 0;
    SQInteger _constructoridx = -1;
    bool _locked = false;
    static SQClass* create(SQSharedState* ss, SQClass* base);
    SQClass(SQSharedState* ss, SQClass* base);
    ~SQClass() override;
    SQObjectType objType() const override { return OT_CLASS; }
    void mark(SqMarker& m) override;
    void finalize() override;
    bool newSlot(SQSharedState* ss, const SQObject& key, const SQObject& val, bool bstatic);
    bool get(const SQObject& key, SQObject& val) const;
    bool setAttributes(const SQObject& key, const SQObject& val);
    bool getAttributes(const SQObject& key, SQObject& out) const;
    SQInstance* createInstance();
    SQInteger next(SQInteger idx, SQObject& key, SQObject& val) const;
};

struct SQInstance : SQDelegable {
    SQClass* _class = nullptr;
    SQUserPointer _userpointer = nullptr;
    SQRELEASEHOOK _hook = nullptr;
    // Both sizes are the instance's own: the class may be gone (cycle collection) when it is freed.
    uint32_t _nvalues = 0;
    uint32_t _udsize = 0;
    SQObject _values[0]; // the fields, stored right after the instance (then the user data)
    static SQInstance* create(SQSharedState* ss, SQClass* cls);
    SQInstance* clone(SQSharedState* ss) const;
    using SQDelegable::SQDelegable;
    ~SQInstance() override;
    void destroy() override;
    SQObjectType objType() const override { return OT_INSTANCE; }
    void mark(SqMarker& m) override;
    void finalize() override;
    bool get(const SQObject& key, SQObject& val) const;
    bool set(const SQObject& key, const SQObject& val);
    // The slot holding member `key` (a field of this instance or a method of its class).
    SQObject* slot(const SQObject& key, bool& isField) const;
    bool instanceOf(const SQClass* c) const;
    void* userData() { return reinterpret_cast<char*>(_values + _nvalues); }
};

// ---- weak references ------------------------------------------------------------------------

struct SQWeakRef : SQRefCounted {
    SQObject _obj; // not counted; nulled when the object dies
    ~SQWeakRef() override;
};

// Resolves a weak-referenced environment/root to a plain value (null once it died).
inline SQObject sqWeakValue(const SQWeakRef* w) { return w ? w->_obj : sqNull(); }

// ---- helpers --------------------------------------------------------------------------------

const SQChar* sqTypeName(SQObjectType t);
const char* sqTypeNameA(SQObjectType t);
inline SQString* sqStr(const SQObject& o) { return o._unVal.pString; }
inline const SQChar* sqStrVal(const SQObject& o) { return o._unVal.pString->_val; }
inline SQInteger sqRawType(SQObjectType t) { return t & _RT_MASK; }

// Converts an 8-bit ASCII/UTF-8 text to the machine's character width.
SqString16 sqWiden(const char* s);
std::string sqNarrow(const SQChar* s, SQInteger len = -1);

// The identity equality the language defines for ==, != and switch: same type and same value,
// integers and floats compared by value across the two numeric types.
bool sqIsEqual(const SQObject& a, const SQObject& b);

// ---- hot helpers, inline for the interpreter ----------------------------------------------

inline bool sqIsFalse(const SQObject& o)
{
    switch (o._type) {
    case OT_NULL: return true;
    case OT_INTEGER: return o._unVal.nInteger == 0;
    case OT_BOOL: return o._unVal.nInteger == 0;
    case OT_FLOAT: return o._unVal.fFloat == 0.0f;
    default: return false;
    }
}

inline SQHash sqHashKey(const SQObject& key)
{
    switch (key._type) {
    case OT_STRING: return key._unVal.pString->_hash;
    case OT_FLOAT: {
        // The integer part, as the packaged machine hashes; out of range as x86 converts it.
        SQFloat f = key._unVal.fFloat;
        if (!(f >= -9.2233720368547758e18f && f < 9.2233720368547758e18f))
            return static_cast<SQHash>(INT64_MIN);
        return static_cast<SQHash>(static_cast<SQInteger>(f));
    }
    case OT_BOOL:
    case OT_INTEGER: return static_cast<SQHash>(key._unVal.nInteger);
    default: return static_cast<SQHash>(reinterpret_cast<uintptr_t>(key._unVal.pRefCounted) >> 3);
    }
}

inline SQTable::Node* SQTable::mainPosition(const SQObject& key) const
{
    return &_nodes[sqHashKey(key) & static_cast<SQHash>(_numnodes - 1)];
}

inline SQTable::Node* SQTable::find(const SQObject& key) const
{
    if (key._type == OT_NULL)
        return nullptr;
    for (Node* n = mainPosition(key);; n = &_nodes[n->next]) {
        if (n->keyType == key._type && n->keyVal.raw == key._unVal.raw)
            return n;
        if (n->next < 0)
            return nullptr;
    }
}
