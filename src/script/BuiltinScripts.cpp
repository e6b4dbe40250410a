// Reading and running the built-in scripts: the compiled-in code page 932 bytes are read
// through a memory stream and the Shift_JIS stream reader, like a script file, and run in the
// root table like any other text of the host.
#include "script/BuiltinScripts.h"

#include "io/Encoding.h"
#include "io/TextFactory.h"
#include "script/Vm.h"

namespace Quorvantis {

namespace {

// The one place that turns a script's bytes into text.
bool decodeScript(std::span<const unsigned char> bytes, std::u16string& text)
{
    const std::shared_ptr<QvIO::IStreamReader> reader = QvIO::createStreamReader(
        bytes.data(), static_cast<uint32_t>(bytes.size()), QvIO::createDecoder(QvIO::Encoding::SJIS));
    if (!reader)
        return false;
    text = reader->readAll();
    return true;
}

} // namespace

bool readBuiltinScript(int id, std::u16string& text)
{
    const std::span<const unsigned char> bytes = findBuiltinScript(id);
    if (bytes.empty()) {
        return false;
    }
    return decodeScript(bytes, text);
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
