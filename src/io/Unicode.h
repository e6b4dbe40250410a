// Whole-string conversions between the runtime's UTF-16 text and byte encodings, for the
// places that convert a complete text at once: disk paths (UTF-8), archive entry names and
// error reports (Shift_JIS, code page 932), and the script machine's 8-bit strings (UTF-8).
// The unit-by-unit converters that text readers use are the IDecoder/IEncoder classes.
#pragma once

#include <string>
#include <string_view>

namespace QvIO {

// Invalid or truncated sequences become U+FFFD.
std::u16string utf8ToUtf16(std::string_view text);
// Unpaired surrogates become U+FFFD, so the result is always valid UTF-8.
std::string utf16ToUtf8(std::u16string_view text);
// Code page 932 (Shift_JIS with the NEC and IBM extensions); invalid bytes become U+FFFD.
std::u16string cp932ToUtf16(std::string_view bytes);
// Characters without a code page 932 form become "?".
std::string utf16ToCp932(std::u16string_view text);

// Strict whole-text decoding, for texts that must not be altered (script sources): false at
// the first invalid or truncated sequence, whose byte offset goes to `bad`; `out` then holds
// the text before it.
enum class StrictSource { Utf8, Cp932 };
bool decodeStrict(std::string_view bytes, StrictSource source, std::u16string& out, size_t& bad);

} // namespace QvIO
