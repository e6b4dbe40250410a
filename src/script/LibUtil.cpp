// The Util library's registration, Util.serialize_, which turns a value into its text form
// and refuses, with a script error, values that the text form cannot bring back, and
// Util.deserialize_, which reads that form back and refuses everything else.
#include "script/LibUtil.h"

#include "script/BuiltinScripts.h"
#include "script/ScriptError.h"
#include "script/ScriptString.h"
#include "script/SuDeserializer.h"
#include "script/SuSerializer.h"
#include "script/TableBuilder.h"
#include "timer/ScFps.h"
#include "timer/ScTimer.h"

namespace Quorvantis {

namespace {

// Takes exactly one argument after `this`, at stack index 2. On success it pushes the text and
// returns 1, so the script gets the text as the call's result.
SQInteger serialize(HSQUIRRELVM v)
{
    if (sq_gettop(v) != 2)
        return Script::throwWrongParameters(v);
    SuSerializer serializer;
    // Each refusal maps to its own script error, so no text is pushed for a value the text form
    // could not bring back.
    switch (serializer.write(v, 2)) {
    case SuSerializer::Result::Written:
        break;
    case SuSerializer::Result::ContainsItself:
        return Script::throwError(v, "Util.serialize_: value contains itself");
    case SuSerializer::Result::BadKey:
        return Script::throwError(v, "Util.serialize_: table key cannot be written");
    case SuSerializer::Result::NotANumber:
        return Script::throwError(v, "Util.serialize_: NaN cannot be written");
    }
    Script::pushString(v, serializer.text());
    return 1;
}

SQInteger deserialize(HSQUIRRELVM v)
{
    const SQChar* chars = nullptr;
    // Only one string argument is accepted. Any other count or type is a wrong-parameters error,
    // raised before reading begins.
    if (sq_gettop(v) != 2 || sq_gettype(v, 2) != OT_STRING || SQ_FAILED(sq_getstring(v, 2, &chars)))
        return Script::throwWrongParameters(v);
    SuDeserializer deserializer;
    // The length comes from sq_getsize, not from a terminator, so the whole string is read. On
    // success, returning 1 hands back the value that read produced.
    if (deserializer.read(v, std::u16string_view(chars, static_cast<size_t>(sq_getsize(v, 2)))))
        return 1;
    // The error gives errorOffset as a character position, for example "... not a serialized value
    // at character 12".
    const std::string message =
        "Util.deserialize_: not a serialized value at character " + std::to_string(deserializer.errorOffset());
    return Script::throwError(v, message.c_str());
}

const Script::Member kFunctions[] = {
    Script::function<&serialize>("serialize_"),
    Script::function<&deserialize>("deserialize_"),
};

} // namespace

bool UtilLibrary::onLoad(HSQUIRRELVM v)
{
    // Registration stops at the first failure, before storeInRoot, so a failed load does not store
    // the Util table. The built-in script runs last, once the table is in the root for it to
    // extend.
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
