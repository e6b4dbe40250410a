// The IO library's registration and its disk functions. The classes register in a fixed
// order (Blob first: the others make blobs); the functions work on the disk directly and
// never see archives.
#include "io/LibIO.h"

#include "io/Encoding.h"
#include "io/File.h"
#include "io/IFile.h"
#include "io/Path.h"
#include "io/ScBinaryReader.h"
#include "io/ScBinaryWriter.h"
#include "io/ScBlob.h"
#include "io/ScFile.h"
#include "io/ScStringReader.h"
#include "io/ScStringWriter.h"
#include "io/ScTextReader.h"
#include "io/ScTextWriter.h"
#include "io/SuDiskOperations.h"
#include "script/BuiltinScripts.h"
#include "script/TableBuilder.h"

#include <array>
#include <iterator>

namespace Quorvantis {

namespace {

// Only this function normalises the path before using it. The other three hand their paths to
// DiskOperations as given.
bool makeDirectory(const std::u16string& path)
{
    return QvIO::Core::File(QvIO::Path::normalise(path)).makeDirectory();
}

bool removePath(const std::u16string& path)
{
    return DiskOperations::remove(path);
}

bool movePath(const std::u16string& source, const std::u16string& destination)
{
    return DiskOperations::move(source, destination);
}

bool copyPath(const std::u16string& source, const std::u16string& destination)
{
    return DiskOperations::copy(source, destination);
}

// Built at compile time: one script constant per entry of kEncodingNames, copying its name and
// value, so the array's size always follows that table.
constexpr auto kEncodingConstants = [] {
    std::array<Script::Constant, std::size(QvIO::Encoding::kEncodingNames)> constants{};
    for (size_t i = 0; i < constants.size(); ++i)
        constants[i] = {QvIO::Encoding::kEncodingNames[i].name, QvIO::Encoding::kEncodingNames[i].value};
    return constants;
}();

// Exposed to scripts under the table name OpenOption, with the same bit values that
// FileStream::modeFor tests.
constexpr Script::Constant kOpenOptionConstants[] = {
    {"TRUNCATE", QvIO::TRUNCATE},
    {"END", QvIO::END},
    {"APPEND", QvIO::APPEND},
};

// The script names are mkdir, remove, move and copy. Each one wraps the matching function above.
const Script::Member kFunctions[] = {
    Script::function<&makeDirectory>("mkdir"),
    Script::function<&removePath>("remove"),
    Script::function<&movePath>("move"),
    Script::function<&copyPath>("copy"),
};

} // namespace

std::span<const Script::Constant> ioEncodingConstants()
{
    return kEncodingConstants;
}

std::span<const Script::Constant> ioOpenOptionConstants()
{
    return kOpenOptionConstants;
}

bool IOLibrary::onLoad(HSQUIRRELVM v)
{
    Script::TableBuilder table(v);
    // Any failed class registration stops the load before the table is stored under IO, so scripts
    // never see a partial table.
    if (!table.addClass(ScBlob::scriptClass()) || !table.addClass(ScBinaryReader::scriptClass()) ||
        !table.addClass(ScBinaryWriter::scriptClass()) || !table.addClass(ScTextReader::scriptClass()) ||
        !table.addClass(ScTextWriter::scriptClass()) || !table.addClass(ScStringReader::scriptClass()) ||
        !table.addClass(ScStringWriter::scriptClass()) || !table.addClass(ScFile::scriptClass()))
        return false;
    if (!table.addFunctions(kFunctions))
        return false;
    // Unlike the classes and functions, the constants are added without checking a result.
    table.addConstants("Encoding", kEncodingConstants);
    table.addConstants("OpenOption", kOpenOptionConstants);
    table.storeInRoot("IO");
    // The built-in IO script runs only after the table is stored in the root as IO. Its result
    // becomes the result of the load.
    return runBuiltinScript(v, BuiltinScript::IO);
}

std::shared_ptr<Library> createIOLibrary()
{
    // Each call makes a new library object.
    return std::make_shared<IOLibrary>();
}

} // namespace Quorvantis
