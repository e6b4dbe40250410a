// Shared support of the IO classes: file messages, manager streams, calls into the IO table.
#include "io/SuIO.h"

#include "io/FileManagerSetup.h"
#include "io/Path.h"
#include "script/ScriptError.h"
#include "script/ScriptString.h"
#include "script/ScriptValue.h"

namespace Quorvantis::IOSupport {

OpenArguments openArguments(HSQUIRRELVM v, SQInteger nargs)
{
    OpenArguments arguments;
    // Stack slot 1 holds `this`, so the path is in slot 2. Options and encoding are read only when
    // that many arguments were passed; otherwise the struct's defaults stay.
    Script::getString(v, 2, arguments.path);
    if (nargs >= 2)
        Script::get<int64_t>(v, 3, arguments.options);
    if (nargs >= 3)
        Script::get<int64_t>(v, 4, arguments.encoding);
    return arguments;
}

std::u16string readFailedMessage(const std::u16string& path)
{
    // The message shows the path as the script passed it, not the normalised one.
    return u"ファイル '" + path + u"' の読み込みに失敗しました。";
}

std::u16string createFailedMessage(const std::u16string& path)
{
    return u"ファイル '" + path + u"' の生成に失敗しました。";
}

std::shared_ptr<QvIO::IInputStream> openInput(const std::u16string& path, int64_t options)
{
    const std::shared_ptr<QvIO::IFileManager> manager = QvIO::getFileManager();
    if (!manager)
        return nullptr;
    // The options are narrowed to int for the manager, and the path is normalised only here.
    return manager->openInputStream(QvIO::Path::normalise(path), static_cast<int>(options));
}

std::shared_ptr<QvIO::IOutputStream> openOutput(const std::u16string& path, int64_t options)
{
    const std::shared_ptr<QvIO::IFileManager> manager = QvIO::getFileManager();
    if (!manager)
        return nullptr;
    return manager->openOutputStream(QvIO::Path::normalise(path), static_cast<int>(options));
}

bool prepareCall(HSQUIRRELVM v, const char* className)
{
    // The top is saved so that a failed lookup can restore the stack before raising the error.
    const SQInteger top = sq_gettop(v);
    sq_pushroottable(v);
    sq_pushstring(v, _SC("IO"), -1);
    if (SQ_SUCCEEDED(sq_get(v, -2))) {
        Script::pushUtf8(v, className);
        if (SQ_SUCCEEDED(sq_get(v, -2))) {
            sq_remove(v, -2);  // the IO table
            sq_remove(v, -2);  // the root table
            // The stack now ends with the class, then the root table as `this`, ready for the
            // caller's arguments.
            sq_pushroottable(v);
            return true;
        }
    }
    // The top is restored first, so whatever the lookups pushed is gone before the error is
    // raised.
    sq_settop(v, top);
    const std::string message = std::string("the index 'IO.") + className + "' does not exist";
    Script::throwError(v, message.c_str());
    return false;
}

SQInteger callPrepared(HSQUIRRELVM v, SQInteger nargs)
{
    // Not raised here: the calling script's frame reports the error once, or catches it.
    if (SQ_FAILED(sq_call(v, nargs + 1, SQTrue, SQFalse)))
        return SQ_ERROR;
    // This removes the class below the result, so the call adds exactly one value to the caller's
    // stack.
    sq_remove(v, -2);  // the class
    return 1;
}

} // namespace Quorvantis::IOSupport
