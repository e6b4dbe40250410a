// Strings between the runtime and the machine: both are UTF-16, so these only copy.
#include "script/ScriptString.h"

#include "io/Unicode.h"

namespace Quorvantis::Script {

bool getString(HSQUIRRELVM v, SQInteger idx, std::u16string& out)
{
    const SQChar* s = nullptr;
    if (sq_gettype(v, idx) != OT_STRING || SQ_FAILED(sq_getstring(v, idx, &s)))
        return false;
    // Script strings may hold NULs: the size is the real length.
    out.assign(s, static_cast<size_t>(sq_getsize(v, idx)));
    return true;
}

std::u16string toText(HSQUIRRELVM v, SQInteger idx)
{
    std::u16string text;
    if (SQ_FAILED(sq_tostring(v, idx)))
        return text;
    getString(v, -1, text);
    sq_poptop(v);
    return text;
}

void pushString(HSQUIRRELVM v, std::u16string_view text)
{
    sq_pushstring(v, text.data(), static_cast<SQInteger>(text.size()));
}

std::u16string widen(std::string_view utf8)
{
    std::u16string text;
    text.reserve(utf8.size());
    for (char c : utf8) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return QvIO::utf8ToUtf16(utf8);
        text += static_cast<char16_t>(c);
    }
    return text;
}

void pushUtf8(HSQUIRRELVM v, std::string_view utf8)
{
    pushString(v, widen(utf8));
}

} // namespace Quorvantis::Script
