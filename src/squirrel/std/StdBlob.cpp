// The blob library: the blob class (a stream over a byte buffer, indexable byte by byte),
// the byte-order helpers castf2i, casti2f, swap2, swap4, swapfloat, and the C functions.
#include "StdBlob.h"

#include "StdStream.h"
#include "StdUtil.h"
#include "sqstdblob.h"

#include <cstdint>
#include <cstring>

namespace QvSqStd {

// A negative size or a failed allocation marks the blob not good; otherwise the first size bytes
// are zeroed and the pointer starts at 0.
StdBlob::StdBlob(SQInteger size)
{
    // Never a null buffer, so a C caller of sqstd_createblob(v, 0) still sees success.
    if (size < 0 || !reserve(size > 0 ? size : 1)) {
        m_good = false;
        return;
    }
    if (size > 0)
        std::memset(m_buf, 0, static_cast<size_t>(size));
    m_size = size;
}

StdBlob::~StdBlob()
{
    // The buffer is freed with its capacity, the size it was last allocated or reallocated with.
    if (m_buf)
        sq_free(m_buf, static_cast<SQUnsignedInteger>(m_capacity));
}

// Only grows: a request at or below capacity succeeds untouched, and a failed allocation leaves
// the old buffer and capacity as they were.
bool StdBlob::reserve(SQInteger capacity)
{
    if (capacity <= m_capacity)
        return true;
    void* grown = m_buf ? sq_realloc(m_buf, static_cast<SQUnsignedInteger>(m_capacity), static_cast<SQUnsignedInteger>(capacity))
                        : sq_malloc(static_cast<SQUnsignedInteger>(capacity));
    if (!grown)
        return false;
    m_buf = static_cast<unsigned char*>(grown);
    m_capacity = capacity;
    return true;
}

bool StdBlob::resize(SQInteger size)
{
    if (size < 0 || !reserve(size))
        return false;
    // Growing zeroes the new tail; shrinking pulls the pointer back, so length 10, pointer 8 and
    // resize(5) leave the pointer at 5.
    if (size > m_size)
        std::memset(m_buf + m_size, 0, static_cast<size_t>(size - m_size));
    m_size = size;
    if (m_ptr > m_size)
        m_ptr = m_size;
    return true;
}

SQInteger StdBlob::Read(void* buffer, SQInteger size)
{
    // Copies at most what lies between pointer and length: with length 10, pointer 7 and a request
    // of 5, three bytes are read and the pointer moves to 10.
    SQInteger left = m_size - m_ptr;
    if (size <= 0 || left <= 0)
        return 0;
    SQInteger n = size < left ? size : left;
    std::memcpy(buffer, m_buf + m_ptr, static_cast<size_t>(n));
    m_ptr += n;
    return n;
}

SQInteger StdBlob::Write(void* buffer, SQInteger size)
{
    if (size <= 0)
        return 0;
    // Refuses a write whose end would overflow the integer range.
    if (m_ptr > INT64_MAX - size)
        return 0;
    SQInteger end = m_ptr + size;
    if (end > m_capacity) {
        // Capacity at least doubles, with the exact end as fallback: capacity 8, pointer 6 and 5
        // bytes give end 11, so 16 is tried first, then 11.
        SQInteger grown = m_capacity * 2 > end ? m_capacity * 2 : end;
        if (!reserve(grown) && !reserve(end))
            return 0;
    }
    std::memcpy(m_buf + m_ptr, buffer, static_cast<size_t>(size));
    m_ptr = end;
    if (end > m_size)
        m_size = end;
    return size;
}

SQInteger StdBlob::Seek(SQInteger offset, SQInteger origin)
{
    SQInteger base = 0;
    // Origins use the SQ_SEEK_* numbering, not C's SEEK_* values.
    switch (origin) {
    case SQ_SEEK_SET: base = 0; break;
    case SQ_SEEK_CUR: base = m_ptr; break;
    case SQ_SEEK_END: base = m_size; break;
    default: return -1;
    }
    if ((offset > 0 && base > INT64_MAX - offset))
        return -1;
    SQInteger to = base + offset;
    // The pointer may land from 0 to the length, never beyond: with length 10, Seek(-2,
    // SQ_SEEK_END) gives 8, and Seek(1, SQ_SEEK_END) returns -1 leaving it unchanged.
    if (to < 0 || to > m_size)
        return -1;
    m_ptr = to;
    return 0;
}

namespace {

// Release hook given to adoptInstance; deleting the stream also frees its buffer.
SQInteger releaseBlob(SQUserPointer p, SQInteger)
{
    delete static_cast<StdBlob*>(p);
    return 1;
}

SQRESULT getBlob(HSQUIRRELVM v, StdBlob** self)
{
    return selfArg(v, blobTag(), self, _SC("the blob is invalid"));
}

SQRESULT adopt(HSQUIRRELVM v, StdBlob* blob)
{
    // A blob whose buffer could not be allocated is deleted here and raises an error instead of
    // becoming an instance.
    if (!blob->good()) {
        delete blob;
        return sq_throwerror(v, _SC("cannot create blob"));
    }
    if (!adoptInstance(v, blob, releaseBlob))
        return sq_throwerror(v, _SC("cannot create blob"));
    return SQ_OK;
}

SQInteger blobConstructor(HSQUIRRELVM v)
{
    // The size argument is optional and defaults to an empty blob.
    SQInteger size = sq_gettop(v) > 1 ? integerArg(v, 2) : 0;
    if (size < 0)
        return sq_throwerror(v, _SC("cannot create blob with negative size"));
    return SQ_FAILED(adopt(v, new StdBlob(size))) ? SQ_ERROR : 0;
}

SQInteger blobCloned(HSQUIRRELVM v)
{
    SQUserPointer up = nullptr;
    // Called on the new instance with the original at slot 2; the copy gets the original's length
    // and bytes, a capacity of just that length, and its pointer at 0.
    if (SQ_FAILED(sq_getinstanceup(v, 2, &up, blobTag())) || !up)
        return sq_throwerror(v, _SC("the blob is invalid"));
    auto* other = static_cast<StdBlob*>(up);
    auto* copy = new StdBlob(other->Len());
    if (copy->good() && other->Len() > 0)
        std::memcpy(copy->data(), other->data(), static_cast<size_t>(other->Len()));
    return SQ_FAILED(adopt(v, copy)) ? SQ_ERROR : 0;
}

SQInteger blobResize(HSQUIRRELVM v)
{
    StdBlob* self;
    if (SQ_FAILED(getBlob(v, &self)))
        return SQ_ERROR;
    SQInteger size = integerArg(v, 2);
    if (size < 0)
        return sq_throwerror(v, _SC("cannot resize blob with negative size"));
    if (!self->resize(size))
        return sq_throwerror(v, _SC("resize failed"));
    return 0;
}

// Reverses the bytes of each `width`-byte unit; a trailing partial unit is left alone.
void swapUnits(StdBlob* blob, SQInteger width)
{
    unsigned char* p = blob->data();
    // Only whole units are swapped: a 7-byte blob swapped by 4 reverses bytes 0 to 3 and leaves
    // bytes 4 to 6 alone.
    SQInteger units = blob->Len() / width;
    for (SQInteger u = 0; u < units; ++u, p += width)
        for (SQInteger i = 0; i < width / 2; ++i) {
            unsigned char t = p[i];
            p[i] = p[width - 1 - i];
            p[width - 1 - i] = t;
        }
}

SQInteger blobSwap2(HSQUIRRELVM v)
{
    StdBlob* self;
    if (SQ_FAILED(getBlob(v, &self)))
        return SQ_ERROR;
    swapUnits(self, 2);
    return 0;
}

SQInteger blobSwap4(HSQUIRRELVM v)
{
    StdBlob* self;
    if (SQ_FAILED(getBlob(v, &self)))
        return SQ_ERROR;
    swapUnits(self, 4);
    return 0;
}

SQRESULT blobIndex(HSQUIRRELVM v, StdBlob* self, SQInteger* idx)
{
    *idx = integerArg(v, 2);
    // Checked against the length, not the capacity, so bytes past the end are reachable only after
    // a resize or write.
    if (*idx < 0 || *idx >= self->Len())
        return sq_throwerror(v, _SC("index out of range"));
    return SQ_OK;
}

SQInteger blobSet(HSQUIRRELVM v)
{
    StdBlob* self;
    SQInteger idx;
    if (SQ_FAILED(getBlob(v, &self)) || SQ_FAILED(blobIndex(v, self, &idx)))
        return SQ_ERROR;
    // Only the low 8 bits are stored, so 300 becomes 44; the value returned is the argument as
    // given.
    self->data()[idx] = static_cast<unsigned char>(integerArg(v, 3));
    sq_push(v, 3);
    return 1;
}

SQInteger blobGet(HSQUIRRELVM v)
{
    StdBlob* self;
    SQInteger idx;
    if (SQ_FAILED(getBlob(v, &self)) || SQ_FAILED(blobIndex(v, self, &idx)))
        return SQ_ERROR;
    sq_pushinteger(v, self->data()[idx]);
    return 1;
}

SQInteger blobNexti(HSQUIRRELVM v)
{
    StdBlob* self;
    if (SQ_FAILED(getBlob(v, &self)))
        return SQ_ERROR;
    SQInteger next = 0;
    switch (sq_gettype(v, 2)) {
    // foreach starts with null and gets index 0, then each index leads to the next; null past the
    // end, or at once for an empty blob, ends the loop.
    case OT_NULL: next = 0; break;
    case OT_INTEGER: next = integerArg(v, 2) + 1; break;
    default: return sq_throwerror(v, _SC("internal error (_nexti) wrong argument type"));
    }
    if (next >= 0 && next < self->Len())
        sq_pushinteger(v, next);
    else
        sq_pushnull(v);
    return 1;
}

SQInteger blobTypeof(HSQUIRRELVM v)
{
    sq_pushstring(v, _SC("blob"), -1);
    return 1;
}

SQInteger castF2I(HSQUIRRELVM v)
{
    float f = static_cast<float>(floatArg(v, 2));
    int32_t i;
    // Reads the bits of the value narrowed to a 32-bit float as a signed integer: 1.0 gives
    // 1065353216, and negative floats give negative integers.
    std::memcpy(&i, &f, sizeof i);
    sq_pushinteger(v, i);
    return 1;
}

SQInteger castI2F(HSQUIRRELVM v)
{
    int32_t i = static_cast<int32_t>(integerArg(v, 2));
    float f;
    std::memcpy(&f, &i, sizeof f);
    sq_pushfloat(v, static_cast<SQFloat>(f));
    return 1;
}

SQInteger swap2(HSQUIRRELVM v)
{
    // Only the low 16 bits are swapped, so 0x1234 gives 0x3412 and the result is never negative.
    auto s = static_cast<uint16_t>(integerArg(v, 2));
    sq_pushinteger(v, static_cast<uint16_t>((s >> 8) | (s << 8)));
    return 1;
}

SQInteger swap4(HSQUIRRELVM v)
{
    // The low 32 bits are reversed as unsigned, so 0x01020304 gives 0x04030201.
    auto i = static_cast<uint32_t>(integerArg(v, 2));
    sq_pushinteger(v, __builtin_bswap32(i));
    return 1;
}

SQInteger swapFloat(HSQUIRRELVM v)
{
    // The value is narrowed to a 32-bit float first, so double precision is lost before its four
    // bytes are reversed.
    float f = static_cast<float>(floatArg(v, 2));
    uint32_t i;
    std::memcpy(&i, &f, sizeof i);
    i = __builtin_bswap32(i);
    std::memcpy(&f, &i, sizeof f);
    sq_pushfloat(v, static_cast<SQFloat>(f));
    return 1;
}

// The _set, _get, _nexti, _cloned and _typeof metamethods make a blob indexable by byte, usable in
// foreach, clonable and typed as blob.
const StdFunction blobMethods[] = {
    {_SC("constructor"), blobConstructor, -1, _SC("xn")},
    {_SC("resize"), blobResize, 2, _SC("xn")},
    {_SC("swap2"), blobSwap2, 1, _SC("x")},
    {_SC("swap4"), blobSwap4, 1, _SC("x")},
    {_SC("_set"), blobSet, 3, _SC("xnn")},
    {_SC("_get"), blobGet, 2, _SC("xn")},
    {_SC("_typeof"), blobTypeof, 1, _SC("x")},
    {_SC("_nexti"), blobNexti, 2, _SC("x")},
    {_SC("_cloned"), blobCloned, 2, _SC("xx")},
};

const StdFunction blobGlobals[] = {
    {_SC("casti2f"), castI2F, 2, _SC(".n")},
    {_SC("castf2i"), castF2I, 2, _SC(".n")},
    {_SC("swap2"), swap2, 2, _SC(".n")},
    {_SC("swap4"), swap4, 2, _SC(".n")},
    {_SC("swapfloat"), swapFloat, 2, _SC(".n")},
};

} // namespace

} // namespace QvSqStd

using namespace QvSqStd;

SQRESULT sqstd_getblob(HSQUIRRELVM v, SQInteger idx, SQUserPointer* ptr)
{
    SQUserPointer up = nullptr;
    // The pointer is into the blob's own buffer, so a write or resize that grows it can move the
    // bytes and leave this pointer stale.
    if (SQ_FAILED(sq_getinstanceup(v, idx, &up, blobTag())) || !up)
        return SQ_ERROR;
    *ptr = static_cast<StdBlob*>(up)->data();
    return SQ_OK;
}

SQInteger sqstd_getblobsize(HSQUIRRELVM v, SQInteger idx)
{
    SQUserPointer up = nullptr;
    // Returns -1 when the value at idx is not a blob instance.
    if (SQ_FAILED(sq_getinstanceup(v, idx, &up, blobTag())) || !up)
        return -1;
    return static_cast<StdBlob*>(up)->Len();
}

SQUserPointer sqstd_createblob(HSQUIRRELVM v, SQInteger size)
{
    SQInteger top = sq_gettop(v);
    if (SQ_FAILED(pushRegistryClass(v, _SC("std_blob"))))
        return nullptr;
    sq_pushroottable(v);
    sq_pushinteger(v, size);
    // Constructs through the class stored in the registry under std_blob, with the root table as
    // this, so a negative size fails as it would from a script; any failure restores the stack and
    // returns null.
    if (SQ_FAILED(sq_call(v, 2, SQTrue, SQFalse))) {
        sq_settop(v, top);
        return nullptr;
    }
    // Drops the class, leaving the new instance on the stack; the returned pointer lasts while
    // that instance lives and does not grow.
    sq_remove(v, -2);
    SQUserPointer up = nullptr;
    if (SQ_FAILED(sq_getinstanceup(v, -1, &up, blobTag())) || !up) {
        sq_settop(v, top);
        return nullptr;
    }
    return static_cast<StdBlob*>(up)->data();
}

SQRESULT sqstd_register_bloblib(HSQUIRRELVM v)
{
    // std_blob is the registry key that sqstd_createblob looks the class up by.
    return declareStream(v, _SC("blob"), blobTag(), _SC("std_blob"), blobMethods, sizeof(blobMethods) / sizeof(blobMethods[0]),
                         blobGlobals, sizeof(blobGlobals) / sizeof(blobGlobals[0]));
}
