// The Log library's registration: the writing is script (it needs the caller's stack
// information and the IO library's text files), so the native side only makes the table.
#include "script/LibLog.h"

#include "script/BuiltinScripts.h"
#include "script/TableBuilder.h"

namespace Quorvantis {

bool LogLibrary::onLoad(HSQUIRRELVM v)
{
    Script::TableBuilder(v).storeInRoot("Log");
    return runBuiltinScript(v, BuiltinScript::Log);
}

std::shared_ptr<Library> createLogLibrary()
{
    return std::make_shared<LogLibrary>();
}

} // namespace Quorvantis
