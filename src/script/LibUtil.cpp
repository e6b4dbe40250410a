// The Util library's registration and Util.serialize_, which turns a value into its text
// form and refuses, with a script error, values that the text form cannot bring back.
#include "script/LibUtil.h"

#include "script/BuiltinScripts.h"
#include "script/ScriptError.h"
#include "script/ScriptString.h"
#include "script/SuSerializer.h"
#include "script/TableBuilder.h"
#include "timer/ScFps.h"
#include "timer/ScTimer.h"

namespace Quorvantis {

namespace {

SQInteger serialize(HSQUIRRELVM v)
{
    if (sq_gettop(v) != 2)
        return Script::throwWrongParameters(v);
    SuSerializer serializer;
    switch (serializer.write(v, 2)) {
    case SuSerializer::Result::Written:
        break;
    case SuSerializer::Result::ContainsItself:
        return Script::throwError(v, "Util.serialize_: value contains itself");
    case SuSerializer::Result::BadKey:
        return Script::throwError(v, "Util.serialize_: table key cannot be written");
    }
    Script::pushString(v, serializer.text());
    return 1;
}

const Script::Member kFunctions[] = {
    Script::function<&serialize>("serialize_"),
};

} // namespace

bool UtilLibrary::onLoad(HSQUIRRELVM v)
{
    Script::TableBuilder table(v);
    if (!table.addClass(ScTimer::scriptClass()) || !table.addClass(ScFps::scriptClass()))
        return false;
    if (!table.addFunctions(kFunctions))
        return false;
    table.storeInRoot("Util");
    return runBuiltinScript(v, BuiltinScript::Util);
}

std::shared_ptr<Library> createUtilLibrary()
{
    return std::make_shared<UtilLibrary>();
}

} // namespace Quorvantis
