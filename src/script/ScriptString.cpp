// UTF-8 <-> UTF-16 at the machine boundary, through the runtime's whole-string conversions.
#include "script/ScriptString.h"

#include "io/Unicode.h"

namespace Quorvantis::Script {

bool getString(HSQUIRRELVM v, SQInteger idx, std::u16string& out)
{
    const SQChar* s = nullptr;
    if (sq_gettype(v, idx) != OT_STRING || SQ_FAILED(sq_getstring(v, idx, &s)))
        return false;
    // Script strings may hold NULs and bytes that are not UTF-8; the size is the real length.
    out = QvIO::utf8ToUtf16(std::string_view(s, static_cast<size_t>(sq_getsize(v, idx))));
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
    const std::string bytes = QvIO::utf16ToUtf8(text);
    sq_pushstring(v, bytes.data(), static_cast<SQInteger>(bytes.size()));
}

} // namespace Quorvantis::Script
