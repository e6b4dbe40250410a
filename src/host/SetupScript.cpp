// The setup machine: pre-set keys, run setup.nut, read the keys back with their conversions.
// The machine has no print function and writes no error report; its two error handlers only
// note where a compile or run error happened, so that start-up can say why it stopped.
#include "host/SetupScript.h"

#include "host/HostState.h"
#include "io/Unicode.h"
#include "script/ScriptFile.h"
#include "script/ScriptString.h"
#include "script/Vm.h"

#include <cmath>

namespace Quorvantis {

namespace {

// Adds root-table slot key with the value that push leaves on the stack (root table at -1).
template <typename Push> void newSlot(HSQUIRRELVM vm, const SQChar* key, Push push)
{
    sq_pushstring(vm, key, -1);
    push();
    sq_newslot(vm, -3, SQFalse);
}

// Pushes the root table's slot; false (nothing pushed) when the script deleted it.
bool pushSlot(HSQUIRRELVM vm, const SQChar* key)
{
    sq_pushroottable(vm);
    sq_pushstring(vm, key, -1);
    if (SQ_FAILED(sq_rawget(vm, -2))) {
        sq_pop(vm, 1);
        return false;
    }
    sq_remove(vm, -2);
    return true;
}

void readText(HSQUIRRELVM vm, const SQChar* key, std::u16string& field)
{
    if (!pushSlot(vm, key))
        return;
    field = Script::toText(vm, -1);
    sq_pop(vm, 1);
}

// Integers wrap to 16 bits; floats are truncated first. A float outside the integer range
// (or not a number) has no integer value, so the default stays.
void readSize(HSQUIRRELVM vm, const SQChar* key, uint16_t& field)
{
    if (!pushSlot(vm, key))
        return;
    SQInteger value = 0;
    SQFloat real = 0;
    if (sq_gettype(vm, -1) == OT_INTEGER && SQ_SUCCEEDED(sq_getinteger(vm, -1, &value))) {
        field = static_cast<uint16_t>(value);
    } else if (sq_gettype(vm, -1) == OT_FLOAT && SQ_SUCCEEDED(sq_getfloat(vm, -1, &real))) {
        double truncated = std::trunc(static_cast<double>(real));
        if (std::isfinite(truncated) && truncated > -9.2e18 && truncated < 9.2e18)
            field = static_cast<uint16_t>(static_cast<int64_t>(truncated));
    }
    sq_pop(vm, 1);
}

void readFlag(HSQUIRRELVM vm, const SQChar* key, bool& field)
{
    if (!pushSlot(vm, key))
        return;
    SQBool value = SQFalse;
    if (sq_gettype(vm, -1) == OT_BOOL && SQ_SUCCEEDED(sq_getbool(vm, -1, &value)))
        field = value != SQFalse;
    sq_pop(vm, 1);
}

// Only an array counts; its string elements are appended in order, anything else is skipped.
void readList(HSQUIRRELVM vm, const SQChar* key, std::vector<std::u16string>& field)
{
    if (!pushSlot(vm, key))
        return;
    if (sq_gettype(vm, -1) == OT_ARRAY) {
        sq_pushnull(vm);
        while (SQ_SUCCEEDED(sq_next(vm, -2))) {
            std::u16string text;
            if (Script::getString(vm, -1, text))
                field.push_back(std::move(text));
            sq_pop(vm, 2);
        }
        sq_pop(vm, 1);
    }
    sq_pop(vm, 1);
}

// Where the first compile or run error happened; kept in the machine's foreign pointer.
struct SetupError {
    SQInteger line = 0;
    std::string message; // the compiler's description; a run error's text comes from the machine
};

void noteCompileError(HSQUIRRELVM vm, const SQChar* description, const SQChar*, SQInteger line, SQInteger)
{
    auto* error = static_cast<SetupError*>(sq_getforeignptr(vm));
    if (error && error->line == 0) {
        error->line = line;
        error->message = description ? QvIO::utf16ToUtf8(description) : std::string();
    }
}

// The error handler of a failed call: the innermost script frame with a line is where it broke.
SQInteger noteRunError(HSQUIRRELVM vm)
{
    auto* error = static_cast<SetupError*>(sq_getforeignptr(vm));
    SQStackInfos info;
    for (SQInteger level = 1; error && error->line == 0 && SQ_SUCCEEDED(sq_stackinfos(vm, level, &info)); ++level) {
        if (info.line > 0)
            error->line = info.line;
    }
    return 0;
}

void installErrorNotes(HSQUIRRELVM vm, SetupError& error)
{
    sq_setforeignptr(vm, &error);
    sq_setcompilererrorhandler(vm, noteCompileError);
    sq_newclosure(vm, noteRunError, 0);
    sq_seterrorhandler(vm);
}

std::string describe(const SetupError& error, const std::u16string& runError)
{
    std::string message = error.message.empty() ? QvIO::utf16ToUtf8(runError) : error.message;
    if (message.empty())
        message = "(no message)";
    return error.line > 0 ? "setup.nut line " + std::to_string(error.line) + ": " + message
                          : "setup.nut: " + message;
}

void presetKeys(HSQUIRRELVM vm)
{
    sq_pushroottable(vm);
    newSlot(vm, _SC("ID"), [&] { sq_pushstring(vm, _SC("Quorvantis"), -1); });
    newSlot(vm, _SC("title"), [&] { sq_pushstring(vm, _SC("Quorvantis"), -1); });
    newSlot(vm, _SC("width"), [&] { sq_pushinteger(vm, 640); });
    newSlot(vm, _SC("height"), [&] { sq_pushinteger(vm, 480); });
    newSlot(vm, _SC("single"), [&] { sq_pushbool(vm, SQFalse); });
    newSlot(vm, _SC("debug"), [&] { sq_pushbool(vm, SQFalse); });
    newSlot(vm, _SC("scripts"), [&] { sq_pushinteger(vm, 0); });
    newSlot(vm, _SC("plugins"), [&] { sq_pushinteger(vm, 0); });
    sq_pop(vm, 1);
}

} // namespace

bool readSetup(SetupConfig& config, std::string* failure)
{
    if (failure)
        failure->clear();
    HSQUIRRELVM vm = Script::openSetupMachine();
    if (!vm)
        return false;
    setCurrentVM(vm);
    SetupError error;
    installErrorNotes(vm, error);
    presetKeys(vm);

    const Script::ScriptSource source = Script::readScriptFile(u"setup.nut");
    std::u16string runError;
    bool ok = source.status == Script::ScriptSource::Status::Read && Script::runText(vm, source.text, &runError);
    if (source.status == Script::ScriptSource::Status::Undecodable) {
        error.line = source.line;
        error.message = QvIO::utf16ToUtf8(Script::UndecodableText) + " (column " + std::to_string(source.column) + ")";
    }
    if (source.status != Script::ScriptSource::Status::Missing && !ok && failure)
        *failure = describe(error, runError);
    if (ok) {
        SetupConfig read = config;
        readText(vm, _SC("ID"), read.id);
        readText(vm, _SC("title"), read.title);
        readSize(vm, _SC("width"), read.width);
        readSize(vm, _SC("height"), read.height);
        readFlag(vm, _SC("single"), read.single);
        readFlag(vm, _SC("debug"), read.debug);
        readList(vm, _SC("scripts"), read.scripts);
        readList(vm, _SC("plugins"), read.plugins);
        config = std::move(read);
    }
    Script::closeMachine(vm);
    // The handle is gone with the machine; nobody may use it any more.
    setCurrentVM(nullptr);
    return ok;
}

} // namespace Quorvantis
