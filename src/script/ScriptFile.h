// Reading a script file as text: opened through the file manager and decoded as Shift_JIS
// (no byte-order mark is looked for). The single place that knows where script files come from.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Quorvantis::Script {

// The whole file as text, or nothing when it cannot be opened.
std::optional<std::u16string> readScriptFile(std::u16string_view path);

} // namespace Quorvantis::Script
