// Machine set-up in the fixed order, the bootstrap text, and compiling and running texts.
// sq_reseterror comes before every call the host makes, and the last error is read only
// after a call failed, so a stale error never reaches the caller.
#include "script/Vm.h"

#include "io/Unicode.h"
#include "script/MachineGuard.h"
#include "script/Output.h"
#include "script/ScriptFile.h"
#include "script/ScriptString.h"

#include <sqstdaux.h>
#include <sqstdblob.h>
#include <sqstdio.h>
#include <sqstdmath.h>
#include <sqstdstring.h>
#include <sqstdsystem.h>

#include <string>

namespace Quorvantis::Script {

namespace {

constexpr SQInteger kInitialStack = 1024;

void setError(std::u16string* error, HSQUIRRELVM v)
{
    if (error)
        *error = lastError(v);
}

// Opens a machine under the guard's limits.
HSQUIRRELVM openGuarded()
{
    installMachineGuard();
    return sq_open(kInitialStack);
}

// The base library's setroottable also takes null, after which every new closure would have
// no root table. Only a table is taken, as the language's manual describes; the previous root
// table is returned.
SQInteger setRootTable(HSQUIRRELVM v)
{
    if (sq_gettop(v) != 2)
        return sq_throwerror(v, _SC("wrong number of parameters"));
    if (sq_gettype(v, 2) != OT_TABLE)
        return sq_throwerror(v, _SC("setroottable: the root table must be a table"));
    sq_pushroottable(v);
    sq_push(v, 2);
    sq_setroottable(v);
    return 1;
}

void replaceSetRootTable(HSQUIRRELVM v)
{
    sq_pushroottable(v);
    sq_pushstring(v, _SC("setroottable"), -1);
    sq_newclosure(v, setRootTable, 0);
    sq_setnativeclosurename(v, -1, _SC("setroottable"));
    sq_newslot(v, -3, SQFalse);
    sq_poptop(v);
}

// Scripts have always seen the base class of `file` and `blob` as the root's `stream` (for
// `instanceof stream`); the io library keeps it in the registry only.
void exposeStreamClass(HSQUIRRELVM v)
{
    const SQInteger top = sq_gettop(v);
    sq_pushroottable(v);
    sq_pushstring(v, _SC("stream"), -1);
    sq_pushregistrytable(v);
    sq_pushstring(v, _SC("std_stream"), -1);
    if (SQ_SUCCEEDED(sq_rawget(v, -2)) && sq_gettype(v, -1) == OT_CLASS) {
        sq_remove(v, -2);  // the registry
        sq_newslot(v, -3, SQFalse);
    }
    sq_settop(v, top);
}

} // namespace

HSQUIRRELVM openSetupMachine()
{
    HSQUIRRELVM v = openGuarded();
    if (v)
        replaceSetRootTable(v);
    return v;
}

HSQUIRRELVM openMainMachine()
{
    HSQUIRRELVM v = openGuarded();
    if (!v)
        return nullptr;
    sqstd_seterrorhandlers(v);
    sq_setprintfunc(v, printFunction, errorFunction);
    const SQInteger top = sq_gettop(v);
    sq_pushroottable(v);
    sqstd_register_iolib(v);
    sqstd_register_bloblib(v);
    sqstd_register_mathlib(v);
    sqstd_register_systemlib(v);
    sqstd_register_stringlib(v);
    sq_settop(v, top);
    exposeStreamClass(v);
    replaceSetRootTable(v);
    return v;
}

void closeMachine(HSQUIRRELVM v)
{
    if (v)
        sq_close(v);
}

std::u16string bootstrapText(const Bootstrap& bootstrap)
{
    std::u16string text = u"const QUORVANTIS_VERSION = 10107;const SQUIRREL_VERSION = 30004;";
    text += bootstrap.debug ? u"DEBUG <- true;" : u"DEBUG <- false;";
    text += u"CONSOLE <- false;";
    return text;
}

bool runBootstrap(HSQUIRRELVM v, const Bootstrap& bootstrap)
{
    if (!runText(v, bootstrapText(bootstrap)))
        return false;
    if (!bootstrap.cmdline)
        return true;
    // The arguments go in as string values, never as source text.
    const SQInteger top = sq_gettop(v);
    sq_pushroottable(v);
    sq_pushstring(v, _SC("cmdline"), -1);
    sq_newarray(v, 0);
    for (const std::u16string& argument : *bootstrap.cmdline) {
        pushString(v, argument);
        sq_arrayappend(v, -2);
    }
    const bool ok = SQ_SUCCEEDED(sq_newslot(v, -3, SQFalse));
    sq_settop(v, top);
    return ok;
}

std::vector<std::u16string> argumentsFromArgv(int argc, const char* const* argv)
{
    std::vector<std::u16string> arguments;
    for (int i = 0; i < argc; ++i)
        arguments.push_back(QvIO::utf8ToUtf16(argv[i] ? argv[i] : ""));
    return arguments;
}

bool compileText(HSQUIRRELVM v, std::u16string_view text, std::u16string_view sourceName,
                 std::u16string* error)
{
    const std::u16string name(sourceName);  // the machine takes a terminated name
    sq_reseterror(v);
    if (SQ_FAILED(sq_compilebuffer(v, text.data(), static_cast<SQInteger>(text.size()), name.c_str(), SQTrue))) {
        setError(error, v);
        return false;
    }
    return true;
}

FileCompile compileFile(HSQUIRRELVM v, std::u16string_view path, std::u16string_view sourceName,
                        std::u16string* error)
{
    const ScriptSource source = readScriptFile(path);
    if (error)
        error->clear();
    switch (source.status) {
    case ScriptSource::Status::Missing:
        return FileCompile::Missing;
    case ScriptSource::Status::Undecodable:
        reportUndecodable(v, source, sourceName, error);
        return FileCompile::Failed;
    case ScriptSource::Status::Read:
        break;
    }
    return compileText(v, source.text, sourceName, error) ? FileCompile::Compiled : FileCompile::Failed;
}

void reportUndecodable(HSQUIRRELVM v, const ScriptSource& source, std::u16string_view sourceName,
                       std::u16string* error)
{
    const std::u16string description(UndecodableText);
    const std::u16string name(sourceName);
    if (SQPRINTFUNCTION report = sq_geterrorfunc(v))
        report(v, _SC("%s line = (%d) column = (%d) : error %s\n"), name.c_str(), static_cast<int>(source.line),
               static_cast<int>(source.column), description.c_str());
    sq_throwerror(v, description.c_str());
    if (error)
        *error = std::u16string(UndecodableText);
}

bool runClosure(HSQUIRRELVM v, std::u16string* error)
{
    // A strong reference keeps the closure alive while it runs, even if it drops its slot.
    HSQOBJECT closure;
    sq_resetobject(&closure);
    sq_getstackobj(v, -1, &closure);
    sq_addref(v, &closure);
    sq_pushroottable(v);
    sq_reseterror(v);
    const bool ok = SQ_SUCCEEDED(sq_call(v, 1, SQFalse, SQTrue));
    if (!ok)
        setError(error, v);
    sq_poptop(v);
    sq_release(v, &closure);
    return ok;
}

bool runText(HSQUIRRELVM v, std::u16string_view text, std::u16string* error)
{
    if (!compileText(v, text, u"", error))
        return false;
    return runClosure(v, error);
}

bool runTextWith(HSQUIRRELVM v, std::u16string_view text, const std::vector<std::u16string>& values,
                 std::u16string* error)
{
    if (values.empty())
        return true;
    if (!compileText(v, text, u"", error))
        return false;
    HSQOBJECT closure;
    sq_resetobject(&closure);
    sq_getstackobj(v, -1, &closure);
    sq_addref(v, &closure);
    sq_poptop(v);
    bool ok = true;
    for (const std::u16string& value : values) {
        sq_pushobject(v, closure);
        sq_pushroottable(v);
        pushString(v, value);
        sq_reseterror(v);
        ok = SQ_SUCCEEDED(sq_call(v, 2, SQFalse, SQTrue));
        if (!ok)
            setError(error, v);
        sq_poptop(v);
        if (!ok)
            break;
    }
    sq_release(v, &closure);
    return ok;
}

std::u16string lastError(HSQUIRRELVM v)
{
    sq_getlasterror(v);
    std::u16string text;
    if (sq_gettype(v, -1) != OT_NULL)
        text = toText(v, -1);
    sq_poptop(v);
    return text;
}

void enableDebugInfo(HSQUIRRELVM v, bool enable)
{
    sq_enabledebuginfo(v, enable ? SQTrue : SQFalse);
}

} // namespace Quorvantis::Script
