// Script methods common to every stream (blob, file): numbers and blobs in and out, and the
// read/write pointer. Each finds its SQStream through the stream type tag of the base class.
#include "StdStream.h"

#include "StdBlob.h"
#include "StdUtil.h"
#include "sqstdblob.h"

#include <cstdint>
#include <cstring>

namespace QvSqStd {

namespace {

// Fails with "invalid type tag" when `this` is not an instance whose class carries streamTag, and
// with "the stream is invalid" when its object is null or IsValid() is false. Every method below
// stops on either error.
SQRESULT getStream(HSQUIRRELVM v, SQStream** self)
{
    return selfArg(v, streamTag(), self, _SC("the stream is invalid"));
}

// Reads at most the bytes left after the pointer. With Len() 10, Tell() 7 and size 5 it reads 3. A
// size of zero or less, or no bytes left, throws rather than returning an empty blob.
SQInteger streamReadblob(HSQUIRRELVM v)
{
    SQStream* self;
    if (SQ_FAILED(getStream(v, &self)))
        return SQ_ERROR;
    SQInteger size = integerArg(v, 2);
    SQInteger left = self->Len() - self->Tell();
    if (size <= 0 || left <= 0)
        return sq_throwerror(v, _SC("no data left to read"));
    if (size > left)
        size = left;
    SQUserPointer data = sqstd_createblob(v, size);
    if (!data)
        return sq_throwerror(v, _SC("cannot create blob"));
    SQInteger got = self->Read(data, size);
    if (got <= 0)
        return sq_throwerror(v, _SC("no data left to read"));
    SQUserPointer up = nullptr;
    // Read may return fewer bytes than asked, so the blob that sqstd_createblob left on top is cut
    // down to the count actually read. That blob is the return value.
    sq_getinstanceup(v, -1, &up, blobTag());
    static_cast<StdBlob*>(up)->resize(got);
    return 1;
}

// Reads the raw bytes of T in the host's byte order. A short read near the end gives false, which
// the caller turns into "io error".
template <typename T> bool readValue(SQStream* s, T& out) { return s->Read(&out, sizeof(T)) == static_cast<SQInteger>(sizeof(T)); }

SQInteger streamReadn(HSQUIRRELVM v)
{
    SQStream* self;
    if (SQ_FAILED(getStream(v, &self)))
        return SQ_ERROR;
    // The format is a character code, so a script passes 'i' for a 32-bit signed value. 'c' and
    // 'b' read one byte as -128..127 and 0..255. 's' and 'w' do the same with two bytes.
    SQInteger format = integerArg(v, 2);
    bool ok = false;
    switch (format) {
    case 'l': { int64_t x; if ((ok = readValue(self, x))) sq_pushinteger(v, static_cast<SQInteger>(x)); break; }
    case 'i': { int32_t x; if ((ok = readValue(self, x))) sq_pushinteger(v, x); break; }
    case 's': { int16_t x; if ((ok = readValue(self, x))) sq_pushinteger(v, x); break; }
    case 'w': { uint16_t x; if ((ok = readValue(self, x))) sq_pushinteger(v, x); break; }
    case 'c': { int8_t x; if ((ok = readValue(self, x))) sq_pushinteger(v, x); break; }
    case 'b': { uint8_t x; if ((ok = readValue(self, x))) sq_pushinteger(v, x); break; }
    case 'f': { float x; if ((ok = readValue(self, x))) sq_pushfloat(v, static_cast<SQFloat>(x)); break; }
    case 'd': { double x; if ((ok = readValue(self, x))) sq_pushfloat(v, static_cast<SQFloat>(x)); break; }
    default:
        return sq_throwerror(v, _SC("invalid format"));
    }
    if (!ok)
        return sq_throwerror(v, _SC("io error"));
    return 1;
}

SQInteger streamWriteblob(HSQUIRRELVM v)
{
    SQStream* self;
    if (SQ_FAILED(getStream(v, &self)))
        return SQ_ERROR;
    SQUserPointer data = nullptr;
    if (SQ_FAILED(sqstd_getblob(v, 2, &data)))
        return sq_throwerror(v, _SC("invalid parameter"));
    SQInteger size = sqstd_getblobsize(v, 2);
    // Writing a blob into itself may move its buffer: copy the bytes first.
    std::string copy(static_cast<const char*>(data), static_cast<size_t>(size));
    // Any count other than the full size throws "io error". On success the script gets the number
    // of bytes written.
    if (self->Write(copy.data(), size) != size)
        return sq_throwerror(v, _SC("io error"));
    sq_pushinteger(v, size);
    return 1;
}

// Takes the value by copy so there is an address to hand to Write.
template <typename T> bool writeValue(SQStream* s, T x) { return s->Write(&x, sizeof(T)) == static_cast<SQInteger>(sizeof(T)); }

SQInteger streamWriten(HSQUIRRELVM v)
{
    SQStream* self;
    if (SQ_FAILED(getStream(v, &self)))
        return SQ_ERROR;
    // Unlike readn, the value comes first and the format second. Integer formats narrow by plain
    // casts: 300 written with 'b' keeps its low byte, 44. A float value for an integer format is
    // first truncated by integerArg.
    SQInteger format = integerArg(v, 3);
    bool ok = false;
    switch (format) {
    case 'l': ok = writeValue<int64_t>(self, integerArg(v, 2)); break;
    case 'i': ok = writeValue<int32_t>(self, static_cast<int32_t>(integerArg(v, 2))); break;
    case 's': ok = writeValue<int16_t>(self, static_cast<int16_t>(integerArg(v, 2))); break;
    case 'w': ok = writeValue<uint16_t>(self, static_cast<uint16_t>(integerArg(v, 2))); break;
    case 'c': ok = writeValue<int8_t>(self, static_cast<int8_t>(integerArg(v, 2))); break;
    case 'b': ok = writeValue<uint8_t>(self, static_cast<uint8_t>(integerArg(v, 2))); break;
    case 'f': ok = writeValue<float>(self, static_cast<float>(floatArg(v, 2))); break;
    case 'd': ok = writeValue<double>(self, static_cast<double>(floatArg(v, 2))); break;
    default:
        return sq_throwerror(v, _SC("invalid format"));
    }
    if (!ok)
        return sq_throwerror(v, _SC("io error"));
    return 0;
}

SQInteger streamSeek(HSQUIRRELVM v)
{
    SQStream* self;
    if (SQ_FAILED(getStream(v, &self)))
        return SQ_ERROR;
    // Without a third argument the offset counts from the beginning. 'b', 'c' and 'e' select the
    // beginning, the current position and the end.
    SQInteger offset = integerArg(v, 2);
    SQInteger origin = SQ_SEEK_SET;
    if (sq_gettop(v) > 2) {
        switch (integerArg(v, 3)) {
        case 'b': origin = SQ_SEEK_SET; break;
        case 'c': origin = SQ_SEEK_CUR; break;
        case 'e': origin = SQ_SEEK_END; break;
        default: return sq_throwerror(v, _SC("invalid origin"));
        }
    }
    sq_pushinteger(v, self->Seek(offset, origin));
    return 1;
}

SQInteger streamTell(HSQUIRRELVM v)
{
    SQStream* self;
    if (SQ_FAILED(getStream(v, &self)))
        return SQ_ERROR;
    sq_pushinteger(v, self->Tell());
    return 1;
}

SQInteger streamLen(HSQUIRRELVM v)
{
    SQStream* self;
    if (SQ_FAILED(getStream(v, &self)))
        return SQ_ERROR;
    sq_pushinteger(v, self->Len());
    return 1;
}

SQInteger streamFlush(HSQUIRRELVM v)
{
    SQStream* self;
    if (SQ_FAILED(getStream(v, &self)))
        return SQ_ERROR;
    // A Flush() result of 0 gives 1 to the script. Any other result gives null rather than an
    // error.
    if (self->Flush() == 0)
        sq_pushinteger(v, 1);
    else
        sq_pushnull(v);
    return 1;
}

SQInteger streamEos(HSQUIRRELVM v)
{
    SQStream* self;
    if (SQ_FAILED(getStream(v, &self)))
        return SQ_ERROR;
    if (self->EOS())
        sq_pushinteger(v, 1);
    else
        sq_pushnull(v);
    return 1;
}

// A negative count such as -2 lets seek take two or three arguments. "x" requires an instance as
// `this`, and "n" an integer or a float.
const StdFunction streamMethods[] = {
    {_SC("readblob"), streamReadblob, 2, _SC("xn")},
    {_SC("readn"), streamReadn, 2, _SC("xn")},
    {_SC("writeblob"), streamWriteblob, 2, _SC("xx")},
    {_SC("writen"), streamWriten, 3, _SC("xnn")},
    {_SC("seek"), streamSeek, -2, _SC("xnn")},
    {_SC("tell"), streamTell, 1, _SC("x")},
    {_SC("len"), streamLen, 1, _SC("x")},
    {_SC("eos"), streamEos, 1, _SC("x")},
    {_SC("flush"), streamFlush, 1, _SC("x")},
};

// Registry key of the shared base class. It is built once per virtual machine and found again by
// each later declareStream.
const SQChar* const kStreamBase = _SC("std_stream");

} // namespace

// After a hit the registry table is removed, leaving only the class on top. On a miss it is
// popped, so the stack is as before and SQ_ERROR returns.
SQRESULT pushRegistryClass(HSQUIRRELVM v, const SQChar* regName)
{
    sq_pushregistrytable(v);
    sq_pushstring(v, regName, -1);
    if (SQ_FAILED(sq_rawget(v, -2))) {
        sq_pop(v, 1);
        return SQ_ERROR;
    }
    sq_remove(v, -2);
    return SQ_OK;
}

SQRESULT declareStream(HSQUIRRELVM v, const SQChar* name, SQUserPointer typetag, const SQChar* regName,
                       const StdFunction* methods, size_t methodCount, const StdFunction* globals, size_t globalCount)
{
    // The target table must be on top. `top` is its absolute index, which stays right however much
    // is pushed above it.
    if (sq_gettype(v, -1) != OT_TABLE)
        return sq_throwerror(v, _SC("table expected"));
    SQInteger top = sq_gettop(v);
    // The first stream class declared creates the base class with the common methods. Later ones
    // reuse it, so all of them share one base tagged with streamTag.
    if (SQ_FAILED(pushRegistryClass(v, kStreamBase))) {
        sq_pushregistrytable(v);
        sq_pushstring(v, kStreamBase, -1);
        sq_newclass(v, SQFalse);
        sq_settypetag(v, -1, streamTag());
        registerFunctions(v, -1, streamMethods, sizeof(streamMethods) / sizeof(streamMethods[0]));
        // Here the stack holds registry, key and class, so -3 is the registry. The registry is
        // then popped and the class fetched again to serve as the base.
        sq_newslot(v, -3, SQFalse);
        sq_pop(v, 1);
        pushRegistryClass(v, kStreamBase);
    }
    sq_newclass(v, SQTrue); // pops the base class
    sq_settypetag(v, -1, typetag);
    registerFunctions(v, -1, methods, methodCount);
    // registry[regName] = class; table[name] = class
    sq_pushregistrytable(v);
    sq_pushstring(v, regName, -1);
    // Copies the new class so that one copy goes into the registry at -3. The other stays below
    // for the slot in the target table.
    sq_push(v, -3);
    sq_newslot(v, -3, SQFalse);
    sq_pop(v, 1);
    sq_pushstring(v, name, -1);
    sq_push(v, -2);
    sq_newslot(v, top, SQFalse);
    sq_settop(v, top);
    registerFunctions(v, top, globals, globalCount);
    return SQ_OK;
}

} // namespace QvSqStd
