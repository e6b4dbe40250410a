// The io library: the file class (a stream over a C FILE), stdin/stdout/stderr, the
// sqstd_f* wrappers, and loading, running and serializing scripts from files.
#include "StdStream.h"
#include "sqstdio.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace QvSqStd {

namespace {

// A stream over a C file handle; only an owning stream closes the handle, and after close() every
// operation reaches the null handle, which the sqstd_f* wrappers answer with 0, -1 or end of
// stream.
class StdFile : public SQStream {
public:
    StdFile(SQFILE file, bool owns) : m_file(file), m_owns(owns) {}
    ~StdFile() override { close(); }

    void close()
    {
        if (m_file && m_owns)
            sqstd_fclose(m_file);
        m_file = nullptr;
    }
    SQFILE handle() const { return m_file; }

    SQInteger Read(void* buffer, SQInteger size) override { return sqstd_fread(buffer, 1, size, m_file); }
    SQInteger Write(void* buffer, SQInteger size) override { return sqstd_fwrite(buffer, 1, size, m_file); }
    SQInteger Flush() override { return sqstd_fflush(m_file); }
    SQInteger Tell() override { return sqstd_ftell(m_file); }
    // Measures by seeking to the end and back: at position 5 of a 12-byte file it returns 12 and
    // leaves the position at 5; a failed tell or seek gives -1.
    SQInteger Len() override
    {
        SQInteger prev = Tell();
        if (prev < 0 || Seek(0, SQ_SEEK_END) != 0)
            return -1;
        SQInteger size = Tell();
        Seek(prev, SQ_SEEK_SET);
        return size;
    }
    SQInteger Seek(SQInteger offset, SQInteger origin) override { return sqstd_fseek(m_file, offset, origin); }
    bool IsValid() override { return m_file != nullptr; }
    // At the end when nothing is left to read, whether or not a read has hit it yet.
    bool EOS() override
    {
        // A closed file counts as ended, since sqstd_feof answers 1 for a null handle.
        if (sqstd_feof(m_file))
            return true;
        SQInteger len = Len();
        return len >= 0 && Tell() >= len;
    }

private:
    SQFILE m_file;
    bool m_owns;
};

SQInteger releaseFile(SQUserPointer p, SQInteger)
{
    delete static_cast<StdFile*>(p);
    return 1;
}

// Two forms: a path and a mode open a file the instance owns; a user pointer wraps an existing
// handle, owned unless the second argument is null or false, so the integer 1 from
// sqstd_createfile means owned.
SQInteger fileConstructor(HSQUIRRELVM v)
{
    SQFILE handle = nullptr;
    bool owns = true;
    if (sq_gettype(v, 2) == OT_STRING && sq_gettype(v, 3) == OT_STRING) {
        const SQChar* path = nullptr;
        const SQChar* mode = nullptr;
        sq_getstring(v, 2, &path);
        sq_getstring(v, 3, &mode);
        handle = sqstd_fopen(path, mode);
        if (!handle)
            return sq_throwerror(v, _SC("cannot open file"));
    } else if (sq_gettype(v, 2) == OT_USERPOINTER) {
        SQUserPointer up = nullptr;
        sq_getuserpointer(v, 2, &up);
        handle = up;
        owns = sq_gettype(v, 3) != OT_NULL;
        if (owns && sq_gettype(v, 3) == OT_BOOL) {
            SQBool b = SQFalse;
            sq_getbool(v, 3, &b);
            owns = b != SQFalse;
        }
    } else {
        return sq_throwerror(v, _SC("wrong parameter"));
    }
    // Calling the constructor again on a made file closes the file it had.
    if (!adoptInstance(v, new StdFile(handle, owns), releaseFile))
        return sq_throwerror(v, _SC("cannot create file instance"));
    return 0;
}

SQInteger fileClose(HSQUIRRELVM v)
{
    SQUserPointer up = nullptr;
    // Does nothing for a value that is not a file; closing twice is harmless because close()
    // clears the handle.
    if (SQ_SUCCEEDED(sq_getinstanceup(v, 1, &up, fileTag())) && up)
        static_cast<StdFile*>(up)->close();
    return 0;
}

const StdFunction fileMethods[] = {
    {_SC("constructor"), fileConstructor, 3, _SC("x")},
    {_SC("close"), fileClose, 1, _SC("x")},
    {_SC("_typeof"), [](HSQUIRRELVM v) -> SQInteger { sq_pushstring(v, _SC("file"), -1); return 1; }, 1, _SC("x")},
};

// The optional boolean is passed on as printerror; on success the compiled closure is left on the
// stack and returned.
SQInteger ioLoadfile(HSQUIRRELVM v)
{
    const SQChar* path = nullptr;
    sq_getstring(v, 2, &path);
    SQBool raise = SQFalse;
    if (sq_gettop(v) >= 3)
        sq_getbool(v, 3, &raise);
    return SQ_SUCCEEDED(sqstd_loadfile(v, path, raise)) ? 1 : SQ_ERROR;
}

SQInteger ioDofile(HSQUIRRELVM v)
{
    const SQChar* path = nullptr;
    sq_getstring(v, 2, &path);
    SQBool raise = SQFalse;
    if (sq_gettop(v) >= 3)
        sq_getbool(v, 3, &raise);
    sq_push(v, 1); // the caller's environment runs the file
    return SQ_SUCCEEDED(sqstd_dofile(v, path, SQTrue, raise)) ? 1 : SQ_ERROR;
}

SQInteger ioWriteclosuretofile(HSQUIRRELVM v)
{
    const SQChar* path = nullptr;
    sq_getstring(v, 2, &path);
    return SQ_SUCCEEDED(sqstd_writeclosuretofile(v, path)) ? 1 : SQ_ERROR; // hands back the closure
}

const StdFunction ioGlobals[] = {
    {_SC("loadfile"), ioLoadfile, -2, _SC(".sb")},
    {_SC("dofile"), ioDofile, -2, _SC(".sb")},
    {_SC("writeclosuretofile"), ioWriteclosuretofile, 3, _SC(".sc")},
};

// Reads in 64 KiB chunks until fread returns nothing; the ferror check then separates a read
// failure from an ordinary end of file.
bool readWholeFile(const SQChar* filename, std::string& out)
{
    SQFILE f = sqstd_fopen(filename, _SC("rb"));
    if (!f)
        return false;
    char chunk[65536];
    SQInteger n;
    while ((n = sqstd_fread(chunk, 1, sizeof chunk, f)) > 0)
        out.append(chunk, static_cast<size_t>(n));
    bool ok = !std::ferror(static_cast<FILE*>(f)); // a directory opens but cannot be read
    sqstd_fclose(f);
    return ok;
}

// Script text in UTF-16 (either byte order), told by its byte order mark, as SQChar text.
SqString fromUtf16(const std::string& bytes, size_t start, bool bigEndian)
{
    std::basic_string<char16_t> units;
    // Pairs bytes into 16-bit units from start, dropping an odd trailing byte: FF FE 41 00 with
    // start 2, little-endian, gives the unit 0x0041.
    for (size_t i = start; i + 1 < bytes.size(); i += 2) {
        auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        units.push_back(static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a));
    }
    if constexpr (sizeof(SQChar) == 2) {
        return SqString(units.begin(), units.end());
    } else {
        // With a 1-byte SQChar the units become UTF-8 text instead of being copied one by one.
        std::string out = utf16ToUtf8(units.data(), units.size());
        return SqString(out.begin(), out.end());
    }
}

// Points at bytes it does not own; the string must outlive the sq_readclosure call.
struct MemoryReader {
    const std::string* bytes;
    size_t pos;
};

SQInteger readMemory(SQUserPointer user, SQUserPointer buffer, SQInteger size)
{
    auto* r = static_cast<MemoryReader*>(user);
    size_t left = r->bytes->size() - r->pos;
    // All or nothing: with 10 bytes, pos 8 and size 4 it returns -1, copies nothing and leaves pos
    // alone.
    if (size <= 0 || left < static_cast<size_t>(size))
        return -1;
    std::memcpy(buffer, r->bytes->data() + r->pos, static_cast<size_t>(size));
    r->pos += static_cast<size_t>(size);
    return size;
}

SQInteger writeFile(SQUserPointer file, SQUserPointer buffer, SQInteger size)
{
    // Adapter with the signature sq_writeclosure expects; the user pointer is the open SQFILE.
    return sqstd_fwrite(buffer, 1, size, file);
}

} // namespace

} // namespace QvSqStd

using namespace QvSqStd;

SQFILE sqstd_fopen(const SQChar* filename, const SQChar* mode)
{
    if (!filename || !mode)
        return nullptr;
    // The mode is checked as UTF-8: "rb+" and "r+b" pass, while "rt", "x" or an empty mode return
    // null without calling fopen.
    std::string m = toUtf8(mode);
    // Only the modes fopen defines: r, w or a, then any of '+' and 'b'.
    if (m.empty() || m.find_first_not_of("+b", 1) != std::string::npos || (m[0] != 'r' && m[0] != 'w' && m[0] != 'a'))
        return nullptr;
    return std::fopen(toUtf8(filename).c_str(), m.c_str());
}

SQInteger sqstd_fread(SQUserPointer buffer, SQInteger size, SQInteger count, SQFILE file)
{
    if (!file || size <= 0 || count <= 0)
        return 0;
    // Returns the count of whole items read, or 0 for a null file or a non-positive size or count.
    return static_cast<SQInteger>(std::fread(buffer, static_cast<size_t>(size), static_cast<size_t>(count), static_cast<FILE*>(file)));
}

SQInteger sqstd_fwrite(const SQUserPointer buffer, SQInteger size, SQInteger count, SQFILE file)
{
    if (!file || size <= 0 || count <= 0)
        return 0;
    return static_cast<SQInteger>(std::fwrite(buffer, static_cast<size_t>(size), static_cast<size_t>(count), static_cast<FILE*>(file)));
}

SQInteger sqstd_fseek(SQFILE file, SQInteger offset, SQInteger origin)
{
    int whence;
    // Maps the SQ_SEEK_* numbering onto C's whence; any other origin returns -1 without touching
    // the file.
    switch (origin) {
    case SQ_SEEK_CUR: whence = SEEK_CUR; break;
    case SQ_SEEK_END: whence = SEEK_END; break;
    case SQ_SEEK_SET: whence = SEEK_SET; break;
    default: return -1;
    }
    // fseeko and ftello take off_t, so offsets beyond the range of long stay reachable where off_t
    // is wider.
    return file ? fseeko(static_cast<FILE*>(file), static_cast<off_t>(offset), whence) : -1;
}

SQInteger sqstd_ftell(SQFILE file) { return file ? static_cast<SQInteger>(ftello(static_cast<FILE*>(file))) : -1; }
SQInteger sqstd_fflush(SQFILE file) { return file ? std::fflush(static_cast<FILE*>(file)) : -1; }
SQInteger sqstd_fclose(SQFILE file) { return file ? std::fclose(static_cast<FILE*>(file)) : -1; }
SQInteger sqstd_feof(SQFILE file) { return file ? std::feof(static_cast<FILE*>(file)) : 1; }

SQRESULT sqstd_createfile(HSQUIRRELVM v, SQFILE file, SQBool owns)
{
    SQInteger top = sq_gettop(v);
    if (SQ_FAILED(pushRegistryClass(v, _SC("std_file"))))
        return sq_throwerror(v, _SC("the io library is not registered"));
    sq_pushroottable(v);
    sq_pushuserpointer(v, file);
    // The constructor takes any non-null second argument that is not a boolean as owning, so 1
    // marks an owned file and null a borrowed one.
    if (owns)
        sq_pushinteger(v, 1);
    else
        sq_pushnull(v);
    if (SQ_FAILED(sq_call(v, 3, SQTrue, SQFalse))) {
        sq_settop(v, top);
        return SQ_ERROR;
    }
    // Removes the class, leaving the new file instance on the stack top.
    sq_remove(v, -2);
    return SQ_OK;
}

SQRESULT sqstd_getfile(HSQUIRRELVM v, SQInteger idx, SQFILE* file)
{
    SQUserPointer up = nullptr;
    // The handle is null once the script has closed the file.
    if (SQ_FAILED(sq_getinstanceup(v, idx, &up, fileTag())) || !up)
        return sq_throwerror(v, _SC("not a file"));
    *file = static_cast<StdFile*>(up)->handle();
    return SQ_OK;
}

SQRESULT sqstd_loadfile(HSQUIRRELVM v, const SQChar* filename, SQBool printerror)
{
    std::string bytes;
    if (!filename || !readWholeFile(filename, bytes))
        return sq_throwerror(v, _SC("cannot open the file"));
    const auto* u = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t n = bytes.size();
    // Compiled scripts: this machine's start with "QVSQ"; the classic stream tag is handed to the
    // reader too, which refuses what it did not write with a clear error.
    bool ours = n >= 4 && std::memcmp(u, "QVSQ", 4) == 0;
    // The classic tag is compared low byte first, then high byte.
    bool classic = n >= 2 && u[0] == (SQ_BYTECODE_STREAM_TAG & 0xFF) && u[1] == (SQ_BYTECODE_STREAM_TAG >> 8);
    if (ours || classic) {
        MemoryReader reader{&bytes, 0}; // the closure reader checks the mark itself
        return sq_readclosure(v, readMemory, &reader);
    }
    // Text is decoded by its byte order mark: FF FE little-endian UTF-16, FE FF big-endian UTF-16,
    // EF BB BF UTF-8 with the mark skipped, and no mark UTF-8 from the first byte.
    SqString text;
    if (n >= 2 && u[0] == 0xFF && u[1] == 0xFE)
        text = fromUtf16(bytes, 2, false);
    else if (n >= 2 && u[0] == 0xFE && u[1] == 0xFF)
        text = fromUtf16(bytes, 2, true);
    else if (n >= 3 && u[0] == 0xEF && u[1] == 0xBB && u[2] == 0xBF)
        text = fromUtf8(bytes.data() + 3, n - 3);
    else
        text = fromUtf8(bytes.data(), n);
    // The file name becomes the source name in compile errors and stack dumps; on success the
    // closure is on the stack top.
    return sq_compilebuffer(v, text.data(), static_cast<SQInteger>(text.size()), filename, printerror);
}

// Expects the script's environment on the stack top; on success the closure gives way to the
// result when retval is set, or is simply removed; on failure the closure is popped.
SQRESULT sqstd_dofile(HSQUIRRELVM v, const SQChar* filename, SQBool retval, SQBool printerror)
{
    if (SQ_FAILED(sqstd_loadfile(v, filename, printerror)))
        return SQ_ERROR;
    // Copies the environment above the closure as its one argument: [env, closure, env] becomes
    // [env, closure, result] after the call, and removing -2 leaves [env, result].
    sq_push(v, -2);
    if (SQ_FAILED(sq_call(v, 1, retval, SQTrue))) {
        sq_pop(v, 1);
        return SQ_ERROR;
    }
    sq_remove(v, retval ? -2 : -1);
    return SQ_OK;
}

SQRESULT sqstd_writeclosuretofile(HSQUIRRELVM v, const SQChar* filename)
{
    // wb+ creates the file or truncates an existing one before anything is written.
    SQFILE file = sqstd_fopen(filename, _SC("wb+"));
    if (!file)
        return sq_throwerror(v, _SC("cannot open the file"));
    // Writes the closure on the stack top; the file is closed whether or not writing succeeded.
    SQRESULT r = sq_writeclosure(v, writeFile, file);
    sqstd_fclose(file);
    return r;
}

SQRESULT sqstd_register_iolib(HSQUIRRELVM v)
{
    // The library goes into the table at the stack top, whose index top is reused by the
    // sq_newslot calls below.
    SQInteger top = sq_gettop(v);
    if (SQ_FAILED(declareStream(v, _SC("file"), fileTag(), _SC("std_file"), fileMethods, sizeof(fileMethods) / sizeof(fileMethods[0]),
                                ioGlobals, sizeof(ioGlobals) / sizeof(ioGlobals[0]))))
        return SQ_ERROR;
    const struct {
        const SQChar* name;
        FILE* handle;
    } standard[] = {{_SC("stdout"), stdout}, {_SC("stdin"), stdin}, {_SC("stderr"), stderr}};
    for (const auto& s : standard) {
        sq_pushstring(v, s.name, -1);
        // The standard streams are wrapped without ownership, so closing or collecting them never
        // closes the process's own stdin, stdout or stderr.
        if (SQ_FAILED(sqstd_createfile(v, s.handle, SQFalse))) {
            sq_settop(v, top);
            return SQ_ERROR;
        }
        // sq_newslot pops the name and the instance and adds them to the table at index top.
        sq_newslot(v, top, SQFalse);
    }
    sq_settop(v, top);
    return SQ_OK;
}
