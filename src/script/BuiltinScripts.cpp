// Reading and running the built-in scripts: the compiled-in code page 932 bytes are decoded
// like a script file and run in the root table like any other text of the host.
#include "script/BuiltinScripts.h"

#include "script/ScriptFile.h"
#include "script/Vm.h"

namespace Quorvantis {

namespace {

// Decoded by the rule of every script; bytes that do not decode are no script.
bool decodeBuiltin(std::span<const unsigned char> bytes, std::u16string& text)
{
    Script::ScriptSource source =
        Script::decodeScript(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (source.status != Script::ScriptSource::Status::Read)
        return false;
    text = std::move(source.text);
    return true;
}

} // namespace

bool readBuiltinScript(int id, std::u16string& text)
{
    const std::span<const unsigned char> bytes = findBuiltinScript(id);
    if (bytes.empty()) {
        return false;
    }
    return decodeBuiltin(bytes, text);
}

bool runBuiltinScript(HSQUIRRELVM vm, int id)
{
    std::u16string text;
    if (!readBuiltinScript(id, text)) {
        return false;
    }
    return Script::runText(vm, text);
}

} // namespace Quorvantis
