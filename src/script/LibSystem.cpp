// The System library: the root table's import, include, exec, eval, sleep and quit. The sets
// of imported plug-ins and included scripts and the include directory stack are process-wide
// and never shrink, so a name once recorded is never loaded or run again.
#include "script/LibSystem.h"

#include "frame/IWindow.h"
#include "host/HostState.h"
#include "io/Path.h"
#include "script/BuiltinScripts.h"
#include "script/ScriptError.h"
#include "script/ScriptFile.h"
#include "script/ScriptString.h"
#include "script/SystemPlugin.h"
#include "script/TableBuilder.h"
#include "script/Vm.h"
#include "timer/IClock.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Quorvantis {

namespace {

struct SystemState {
    std::set<std::u16string> importedPlugins;
    std::set<std::u16string> includedScripts;
    // Top: the directory of the script that include is running at the moment.
    std::vector<std::u16string> includeDirectoryStack;
    // Loaded plug-ins in load order.
    std::vector<std::shared_ptr<IPlugin>> plugins;
};

SystemState& state()
{
    static SystemState instance;
    return instance;
}

std::u16string quoted(std::u16string_view prefix, const std::u16string& name, std::u16string_view suffix)
{
    std::u16string message(prefix);
    message += name;
    message += suffix;
    return message;
}

// Compiles text under sourceName and calls it with the root table as `this`, leaving its
// return value on the stack. The machine's handlers have reported a failure before the
// fixed text is thrown to the calling script.
SQInteger runScript(HSQUIRRELVM v, const std::u16string& text, const std::u16string& sourceName)
{
    const SQInteger top = sq_gettop(v);
    if (!Script::compileText(v, text, sourceName))
        return Script::throwError(v, quoted(u"'", sourceName, u"' compile error"));
    sq_pushroottable(v);
    if (SQ_FAILED(sq_call(v, 1, SQTrue, SQTrue))) {
        sq_settop(v, top);
        return Script::throwError(v, quoted(u"'", sourceName, u"' execute error"));
    }
    sq_remove(v, -2);
    return 1;
}

// runScript for a file's text; one that could not be decoded fails as a compile error.
SQInteger runScript(HSQUIRRELVM v, const Script::ScriptSource& source, const std::u16string& sourceName)
{
    if (source.status == Script::ScriptSource::Status::Undecodable) {
        Script::reportUndecodable(v, source, sourceName);
        return Script::throwError(v, quoted(u"'", sourceName, u"' compile error"));
    }
    return runScript(v, source.text, sourceName);
}

// A name that must not be joined to the including script's directory: drive-qualified, or
// absolute on this platform.
bool isRooted(const std::u16string& name)
{
    return name.find(u':') != std::u16string::npos ||
           (!name.empty() && (name.front() == u'\\' || name.front() == u'/'));
}

// import, include, exec and eval are reached only after their type pattern matched.

SQInteger importPlugin(HSQUIRRELVM v)
{
    std::u16string name;
    Script::getString(v, 2, name);
    SystemState& s = state();
    if (s.importedPlugins.count(name))
        return 0;
    std::shared_ptr<IPlugin> plugin = loadPlugin(name);
    if (!plugin)
        return Script::throwError(v, quoted(u"plugin '", name, u"' load error"));
    // A plug-in whose onLoad fails is dropped unrecorded, so it can be imported again.
    if (!plugin->onLoad())
        return 0;
    s.plugins.push_back(plugin);
    s.importedPlugins.insert(name);
    // Begin the current frame for it, since the frame's end hook will reach it.
    plugin->onBeginFrame();
    return 0;
}

SQInteger includeScript(HSQUIRRELVM v, const std::u16string& name, bool relative)
{
    SystemState& s = state();
    std::u16string resolved = name;
    if (relative && !isRooted(name) && !s.includeDirectoryStack.empty() &&
        !s.includeDirectoryStack.back().empty())
        resolved = QvIO::Path::combine(s.includeDirectoryStack.back(), name);
    if (s.includedScripts.count(resolved))
        return 0;

    s.includeDirectoryStack.push_back(QvIO::Path::parent(QvIO::Path::normalise(resolved)));
    const Script::ScriptSource source = Script::readScriptFile(resolved);
    if (source.status == Script::ScriptSource::Status::Missing) {
        s.includeDirectoryStack.pop_back();
        return Script::throwError(v, quoted(u"script '", resolved, u"' is not found"));
    }
    const SQInteger result = runScript(v, source, resolved);
    // A script that failed counts as included all the same.
    s.includeDirectoryStack.pop_back();
    s.includedScripts.insert(resolved);
    return result;
}

SQInteger include(HSQUIRRELVM v)
{
    std::u16string name;
    Script::getString(v, 2, name);
    return includeScript(v, name, true);
}

SQInteger includeRelative(HSQUIRRELVM v)
{
    std::u16string name;
    Script::getString(v, 2, name);
    SQBool relative = SQTrue;
    sq_getbool(v, 3, &relative);
    return includeScript(v, name, relative != SQFalse);
}

SQInteger exec(HSQUIRRELVM v)
{
    std::u16string name;
    Script::getString(v, 2, name);
    const Script::ScriptSource source = Script::readScriptFile(QvIO::Path::normalise(name));
    if (source.status == Script::ScriptSource::Status::Missing)
        return Script::throwError(v, quoted(u"script '", name, u"' is not found"));
    return runScript(v, source, name);
}

SQInteger eval(HSQUIRRELVM v)
{
    std::u16string text;
    Script::getString(v, 2, text);
    return runScript(v, text, u"unknown");
}

void sleep(SQInteger milliseconds)
{
    // A negative time would be a wait of weeks once made unsigned; it waits for nothing.
    // Through the system clock, so that a run without waiting (--fast) skips it too.
    const std::shared_ptr<QvTimer::IClock> clock = QvTimer::systemClock();
    for (SQInteger left = milliseconds; left > 0; left -= UINT32_MAX)
        clock->sleep(static_cast<uint32_t>(std::min<SQInteger>(left, UINT32_MAX)));
}

// The close request goes through the window's close handlers, so the exit confirmation
// applies; the script runs on until its next halt().
void quit()
{
    if (std::shared_ptr<QvFrame::IWindow> window = getCurrentWindow())
        window->close();
}

// The script surface: functions put straight into the root table. The two rows of include
// are tried in turn.
const Script::Member kSystemFunctions[] = {
    Script::function<importPlugin>("import", "s"),
    Script::function<include>("include", "s"),
    Script::function<includeRelative>("include", "sb"),
    Script::function<exec>("exec", "s"),
    Script::function<eval>("eval", "s"),
    Script::function<sleep>("sleep"),
    Script::function<quit>("quit"),
};

} // namespace

bool SystemLibrary::onLoad(HSQUIRRELVM v)
{
    if (!Script::TableBuilder::root(v).addFunctions(kSystemFunctions))
        return false;
    return runBuiltinScript(v, BuiltinScript::System);
}

void SystemLibrary::onUnload(HSQUIRRELVM)
{
    SystemState& s = state();
    for (size_t i = 0; i < s.plugins.size(); ++i)
        s.plugins[i]->onUnload();
    s.plugins.clear();
}

void SystemLibrary::onBeginFrame(HSQUIRRELVM)
{
    SystemState& s = state();
    for (size_t i = 0; i < s.plugins.size(); ++i)
        s.plugins[i]->onBeginFrame();
}

void SystemLibrary::onEndFrame(HSQUIRRELVM)
{
    SystemState& s = state();
    for (size_t i = 0; i < s.plugins.size(); ++i)
        s.plugins[i]->onEndFrame();
}

std::shared_ptr<Library> createSystemLibrary()
{
    return std::make_shared<SystemLibrary>();
}

} // namespace Quorvantis
