// Reading a script's text: opened through the file manager and decoded by one rule for every
// script (start, setup, include, exec and the built-in ones). The single place that knows where
// script files come from and which encoding they are in.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Quorvantis::Script {

// A script's text as read, or why there is none.
struct ScriptSource {
    enum class Status { Read, Missing, Undecodable };
    Status status = Status::Missing;
    std::u16string text; // CR LF reads as LF
    // Where an undecodable text breaks: 1-based line, and column in characters.
    uint32_t line = 0;
    uint32_t column = 0;
};

// The compile error given for a script whose bytes are neither encoding.
inline constexpr std::u16string_view UndecodableText = u"invalid character: the script is neither UTF-8 nor Shift_JIS text";

// UTF-8 when the bytes begin with a UTF-8 byte-order mark (which is dropped), or when they are
// valid UTF-8 and hold at least one non-ASCII byte; Shift_JIS (code page 932) otherwise. Text
// is never cut: bytes that break the encoding they are read in (the one that reads further
// when neither fits), or a NUL byte, make the text undecodable at that byte.
ScriptSource decodeScript(std::string_view bytes);

// The file through the file manager, decoded as above; Missing when it cannot be opened.
ScriptSource readScriptFile(std::u16string_view path);

} // namespace Quorvantis::Script
