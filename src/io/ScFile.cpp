// IO.File: path parts, attribute questions, the factories of the other IO classes, children,
// and its script surface.
#include "io/ScFile.h"

#include "io/Encoding.h"
#include "io/FileManagerSetup.h"
#include "io/Path.h"
#include "io/ScBlob.h"
#include "io/SuIO.h"
#include "script/ScriptString.h"

#include <limits>

namespace Quorvantis {

// Asks the process-wide file manager for the file at the normalised path. It returns null when
// there is no manager or the manager gives no file, so no instance is made.
std::unique_ptr<ScFile> ScFile::create(const std::u16string& path)
{
    const std::shared_ptr<QvIO::IFileManager> manager = QvIO::getFileManager();
    std::shared_ptr<QvIO::IFile> file = manager ? manager->getFile(QvIO::Path::normalise(path)) : nullptr;
    if (!file)
        return nullptr;
    return std::make_unique<ScFile>(std::move(file));
}

std::u16string ScFile::getAbsolutePath()
{
    return QvIO::Path::fullPath(getPath());
}

// Cuts the stored path at its last backslash. For example, "data\img\a.png" gives "data\img". A
// path with no backslash, such as "a.png", gives an empty string.
std::u16string ScFile::getParentPath()
{
    const std::u16string path = getPath();
    const size_t slash = path.rfind(u'\\');
    return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash);
}

// The parent path is normalised before its last part is taken. For example, "data\img\a.png" has
// the parent "data\img", which gives "img".
std::u16string ScFile::getParentName()
{
    return QvIO::Path::fileName(QvIO::Path::normalise(getParentPath()));
}

// The name, stem and extension all come from the stored path through Path, with no manager lookup.
std::u16string ScFile::getName()
{
    return QvIO::Path::fileName(getPath());
}

std::u16string ScFile::getNameWithoutExtension()
{
    return QvIO::Path::nameWithoutExtension(getPath());
}

std::u16string ScFile::getExtension()
{
    return QvIO::Path::extension(getPath());
}

// Builds IO.<className> with the path, then the script arguments given, then only the defaults for
// the positions left unfilled. The result, or the constructor's error, is the return value.
SQInteger ScFile::createForPath(HSQUIRRELVM v, const char* className, std::initializer_list<SQInteger> defaults)
{
    // Stack index 1 holds `this`, so this is the count of script arguments. It has to be read
    // before prepareCall pushes anything.
    const SQInteger given = sq_gettop(v) - 1;
    if (!IOSupport::prepareCall(v, className))
        return SQ_ERROR;
    Script::pushString(v, getPath());
    SQInteger nargs = 2;  // `this` and the path
    // The given arguments sit at stack indices 2 and up. They are pushed again, in order, above
    // the prepared call.
    for (SQInteger i = 0; i < given; ++i, ++nargs)
        sq_push(v, 2 + i);
    // Defaults start after the last given argument. With the defaults {0, SJIS} and one given
    // argument, only SJIS is pushed. When at least as many arguments are given as there are
    // defaults, the start is the end and nothing is pushed.
    for (auto it = defaults.begin() + std::min<size_t>(given, defaults.size()); it != defaults.end(); ++it, ++nargs)
        sq_pushinteger(v, *it);
    // nargs counts `this`, but callPrepared takes only the number of arguments after it. For
    // example, one given argument plus one default gives nargs 4, so the call passes 3.
    return IOSupport::callPrepared(v, nargs - 1);
}

// The binary factories fill only the option, with 0, when it is not given.
SQInteger ScFile::createBinaryReader(HSQUIRRELVM v)
{
    return createForPath(v, "BinaryReader", {0});
}

SQInteger ScFile::createBinaryWriter(HSQUIRRELVM v)
{
    return createForPath(v, "BinaryWriter", {0});
}

// The text factories default the option to 0 and the encoding to Shift_JIS. So createTextReader()
// reads Shift_JIS.
SQInteger ScFile::createTextReader(HSQUIRRELVM v)
{
    return createForPath(v, "TextReader", {0, QvIO::Encoding::SJIS});
}

SQInteger ScFile::createTextWriter(HSQUIRRELVM v)
{
    return createForPath(v, "TextWriter", {0, QvIO::Encoding::SJIS});
}

// Reads the whole file into a new IO.Blob of exactly its size. A file that cannot be opened and an
// empty file both give null instead of an empty blob.
SQInteger ScFile::createBlob(HSQUIRRELVM v)
{
    std::shared_ptr<QvIO::IInputStream> stream = m_file->openInputStream(0);
    // The size is the stream's remaining byte count, taken before anything is read.
    const uint32_t n = stream ? stream->remaining() : 0;
    if (n == 0) {
        sq_pushnull(v);
        return 1;
    }
    // The blob is built through IO, so a script replacement of IO.Blob is the one called, and its
    // error reaches the caller.
    if (!IOSupport::prepareCall(v, "Blob"))
        return SQ_ERROR;
    sq_pushinteger(v, n);
    if (IOSupport::callPrepared(v, 1) < 0)
        return SQ_ERROR;
    // The new instance is on top of the stack. Its type and byte count are checked before n bytes
    // are written into its storage.
    ScBlob* blob = Script::instanceAs<ScBlob>(v, -1);
    if (!blob || blob->bytes().size() != n) {
        // IO.Blob was replaced by something that is not a blob of that size.
        sq_poptop(v);
        sq_pushnull(v);
        return 1;
    }
    // The stream is still at its start, and the blob stays on the stack as the single return
    // value.
    stream->read(blob->bytes().data(), n);
    return 1;
}

// Builds IO.File over the parent path through IO. A top-level name therefore gives File with an
// empty path.
SQInteger ScFile::getParent(HSQUIRRELVM v)
{
    if (!IOSupport::prepareCall(v, "File"))
        return SQ_ERROR;
    Script::pushString(v, getParentPath());
    return IOSupport::callPrepared(v, 1);
}

// Returns a script array with one new File per child that the underlying file reports. A child
// whose instance cannot be pushed is left out.
Script::Object ScFile::getChildren(HSQUIRRELVM v)
{
    // The array stays below each pushed instance, so -2 addresses it when appending.
    sq_newarray(v, 0);
    for (std::shared_ptr<QvIO::IFile>& child : m_file->getChildren()) {
        if (Script::pushInstance(v, Script::typeOf<ScFile>(), new ScFile(std::move(child))))
            sq_arrayappend(v, -2);
    }
    // The array is held as an Object before it is popped, which leaves the stack as it was on
    // entry.
    Script::Object children(v, -1);
    sq_poptop(v);
    return children;
}

namespace {

using namespace Script;

// A script name listed more than once registers one method per argument pattern. For example,
// createTextReader accepts no arguments, an option, or an option and an encoding. The constructor
// takes exactly one string.
const Member kMembers[] = {
    constructor<&ScFile::create>("s"),
    method<&ScFile::exists>("exists"),
    method<&ScFile::isFile>("isFile"),
    method<&ScFile::isDirectory>("isDirectory"),
    method<&ScFile::isHidden>("isHidden"),
    method<&ScFile::isReadOnly>("isReadOnry"),
    method<&ScFile::getPath>("getPath"),
    method<&ScFile::getAbsolutePath>("getAbsolutePath"),
    method<&ScFile::getParentPath>("getParentPath"),
    method<&ScFile::getParentName>("getParentName"),
    method<&ScFile::getName>("getName"),
    method<&ScFile::getNameWithoutExtension>("getNameWithoutExtension"),
    method<&ScFile::getExtension>("getExtension"),
    method<&ScFile::getSize>("getSize"),
    method<&ScFile::remove>("remove"),
    method<&ScFile::makeFile>("makeFile"),
    method<&ScFile::makeDirectory>("makeDirectory"),
    method<&ScFile::createBlob>("createBlob", ""),
    method<&ScFile::createBinaryReader>("createBinaryReader", ""),
    method<&ScFile::createBinaryReader>("createBinaryReader", "i"),
    method<&ScFile::createBinaryWriter>("createBinaryWriter", ""),
    method<&ScFile::createBinaryWriter>("createBinaryWriter", "i"),
    method<&ScFile::createTextReader>("createTextReader", ""),
    method<&ScFile::createTextReader>("createTextReader", "i"),
    method<&ScFile::createTextReader>("createTextReader", "ii"),
    method<&ScFile::createTextWriter>("createTextWriter", ""),
    method<&ScFile::createTextWriter>("createTextWriter", "i"),
    method<&ScFile::createTextWriter>("createTextWriter", "ii"),
    method<&ScFile::getParent>("getParent", ""),
    method<&ScFile::getChildren>("getChildren"),
};

const ClassSpec kClass = classSpec<ScFile>("File", kMembers);

} // namespace

// Every call returns the same static spec built from the table above.
const Script::ClassSpec& ScFile::scriptClass()
{
    return kClass;
}

} // namespace Quorvantis
