// Built-in scripts carried inside the executable: their code page 932 bytes by id, and the
// run with which a library's onLoad ends. The bytes are compiled in by src/script/builtin/.
#pragma once

#include <span>
#include <string>

#include <squirrel.h>

namespace Quorvantis {

// Ids of the built-in scripts, one per library that has one.
namespace BuiltinScript {
constexpr int Util = 102;
constexpr int Audio = 104;
constexpr int Graphics = 105;
constexpr int Input = 106;
constexpr int IO = 107;
constexpr int Math = 108;
constexpr int System = 109;
constexpr int Collection = 110;
constexpr int Log = 113;
} // namespace BuiltinScript

// The script's bytes (code page 932, no byte-order mark); empty when no script has that id.
std::span<const unsigned char> findBuiltinScript(int id);

// The script's text; false when no script has that id or its bytes do not decode.
bool readBuiltinScript(int id, std::u16string& text);

// Runs the script in the root table of vm with an empty source name. False when the script
// is missing or fails; a failure has already been reported to error.txt by the machine.
bool runBuiltinScript(HSQUIRRELVM vm, int id);

} // namespace Quorvantis
