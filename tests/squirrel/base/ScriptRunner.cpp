// Runs snippets on a new virtual machine per case. Built against our machine (8 or 16-bit
// characters) or, with QV_SQBASE_ON_PACKAGED, against the packaged machine's core with our base
// library installed over its own, which checks the library against the reference core.
#include "ScriptRunner.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "SqHooks.h"
#include "base/CoreExtras.h"

#ifdef QV_SQBASE_ON_PACKAGED
// The packaged core keeps its own default delegates: ours are copied over them, slot by slot.
SQRESULT sqSetDefaultDelegate(HSQUIRRELVM v, SQObjectType type)
{
    // The delegate table to copy sits on top on entry; top is the level below it, so both exits
    // drop that table along with everything this pushes.
    SQInteger top = sq_gettop(v) - 1;
    if (SQ_FAILED(sq_getdefaultdelegate(v, type))) {
        sq_settop(v, top);
        return SQ_ERROR;
    }
    // With the stack as ours, theirs, iterator, sq_next at -3 walks ours and pushes each key and
    // value. Theirs is then at -4, where sq_rawset stores the pair and pops it; slots both tables
    // share take our value, and the rest of theirs stays.
    sq_pushnull(v);
    while (SQ_SUCCEEDED(sq_next(v, -3)))
        sq_rawset(v, -4);
    sq_settop(v, top);
    return SQ_OK;
}

SQRESULT sqPushCallee(HSQUIRRELVM)
{
    return SQ_ERROR;
}
#endif

namespace QvSqBaseTest {

namespace {

using SqText = std::basic_string<SQChar>;

// In 8-bit builds each byte becomes one character unchanged. Otherwise UTF-8 is decoded to UTF-16:
// for "日" (E6 97 A5) the lead E6 gives extra 2 and keeps E6 & 0x0F = 6, then the continuation
// bytes make (6 << 6 | 0x17) << 6 | 0x25 = 0x65E5.
SqText fromUtf8(const std::string& s)
{
    if constexpr (sizeof(SQChar) == 1) {
        return SqText(s.begin(), s.end());
    } else {
        SqText out;
        for (size_t i = 0; i < s.size();) {
            auto c = static_cast<unsigned char>(s[i]);
            char32_t cp = c;
            int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
            if (extra)
                cp = c & (0x3F >> extra);
            // Stops at the end of the text, so a cut-short sequence keeps the bits read so far and
            // i lands past the end, which ends the outer loop.
            for (int k = 1; k <= extra && i + k < s.size(); ++k)
                cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
            i += 1 + extra;
            // Code points above the 16-bit range become a surrogate pair: 0x1F600 leaves 0xF600,
            // giving 0xD83D then 0xDE00.
            if (cp >= 0x10000) {
                cp -= 0x10000;
                out.push_back(static_cast<SQChar>(0xD800 + (cp >> 10)));
                out.push_back(static_cast<SQChar>(0xDC00 + (cp & 0x3FF)));
            } else {
                out.push_back(static_cast<SQChar>(cp));
            }
        }
        return out;
    }
}

std::string toUtf8(const SQChar* s)
{
    std::string out;
    if constexpr (sizeof(SQChar) == 1) {
        out = reinterpret_cast<const char*>(s);
    } else {
        for (; *s; ++s) {
            char32_t cp = static_cast<char16_t>(*s);
            // At the last unit s[1] is the terminator, which fails the low-surrogate test; a lone
            // surrogate is then written as three bytes of its own value.
            char32_t next = static_cast<char16_t>(s[1]);
            if (cp >= 0xD800 && cp < 0xDC00 && next >= 0xDC00 && next < 0xE000) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (next - 0xDC00);
                ++s;
            }
            if (cp < 0x80) {
                out.push_back(static_cast<char>(cp));
            } else if (cp < 0x800) {
                out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
                out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
            } else if (cp < 0x10000) {
                out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
                out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
                out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
            } else {
                out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
                out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
                out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
                out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
            }
        }
    }
    return out;
}

// One buffer for every machine: runScript clears it before each snippet, and collect appends to
// it.
std::string output;

// The base library prints with the format "%s"; anything else is kept as it is.
void collect(HSQUIRRELVM, const SQChar* fmt, ...)
{
    if (fmt[0] == '%' && fmt[1] == 's' && fmt[2] == 0) {
        va_list args;
        va_start(args, fmt);
        output += toUtf8(va_arg(args, const SQChar*));
        va_end(args);
    } else {
        output += toUtf8(fmt);
    }
}

// Defines p: vargv joined by single spaces, each value turned to text by string concatenation,
// then one newline.
const char* const prelude =
    "function p(...) { local s = \"\"; foreach (i, x in vargv) s += (i ? \" \" : \"\") + x; "
    "::print(s + \"\\n\"); }";

// A compile failure pushes nothing and leaves its message as the last error for runScript. On
// success the closure is called with the root table as this, no result is kept, and the closure is
// popped.
bool runText(HSQUIRRELVM v, const std::string& text, const char* name)
{
    SqText src = fromUtf8(text);
    SqText srcName = fromUtf8(name);
    if (SQ_FAILED(sq_compilebuffer(v, src.c_str(), static_cast<SQInteger>(src.size()), srcName.c_str(), SQFalse)))
        return false;
    sq_pushroottable(v);
    bool ok = SQ_SUCCEEDED(sq_call(v, 1, SQFalse, SQFalse));
    sq_poptop(v);
    return ok;
}

HSQUIRRELVM openMachine()
{
    HSQUIRRELVM v = sq_open(1024);
#ifdef QV_SQBASE_ON_PACKAGED
    if (v) {
        sqRegisterBaseLib(v);
        sqCreateDefaultDelegates(v);
    }
#endif
    return v;
}

} // namespace

bool machineAvailable()
{
    HSQUIRRELVM v = openMachine();
    if (!v)
        return false;
    sq_close(v);
    return true;
}

std::string runScript(const std::string& script)
{
    HSQUIRRELVM v = openMachine();
    if (!v)
        return "NO MACHINE";
    output.clear();
    // Both print and error go to collect, so error() text lands in the same buffer with no marker.
    sq_setprintfunc(v, collect, collect);
    // A failing prelude skips the snippet. Either failure appends "ERR: " and the last error's
    // text after whatever was already printed, with no newline.
    if (!runText(v, prelude, "prelude") || !runText(v, script, "case")) {
        sq_getlasterror(v);
        const SQChar* msg = nullptr;
        if (SQ_SUCCEEDED(sq_tostring(v, -1)) && SQ_SUCCEEDED(sq_getstring(v, -1, &msg)))
            output += "ERR: " + toUtf8(msg);
        else
            output += "ERR: ?";
    }
    sq_close(v);
    return output;
}

namespace {

struct CoreGap {
    const char* name;
    const char* reason;
};

// Cases our machine does not pass yet because of its core, not of the base library (they pass
// on the packaged core, where the same base library runs). Each entry goes as soon as the core
// passes its case.
const CoreGap coreGaps[] = {
    {nullptr, nullptr},
};

const CoreGap* coreGap(const char* name)
{
#ifndef QV_SQBASE_ON_PACKAGED
    // The null-named entry only keeps the array from being empty; the name test skips it, so with
    // no other entry no case counts as a gap.
    for (const CoreGap& gap : coreGaps)
        if (gap.name && std::strcmp(gap.name, name) == 0)
            return &gap;
#else
    (void)name;
#endif
    return nullptr;
}

} // namespace

void expectCases(const ScriptCase* cases, size_t count)
{
    if (!machineAvailable())
        GTEST_SKIP() << "the machine does not open a virtual machine yet";
    for (size_t i = 0; i < count; ++i) {
        // Names the case in any failure it reports; a gap is printed and its case left unchecked.
        SCOPED_TRACE(cases[i].name);
        if (const CoreGap* gap = coreGap(cases[i].name)) {
            std::printf("[ CORE GAP ] %s: %s\n", gap->name, gap->reason);
            continue;
        }
        EXPECT_EQ(runScript(cases[i].script), cases[i].expected);
    }
}

bool hasClosureInfos()
{
    return sqPushClosureInfos != nullptr;
}

bool hasGeneratorStatus()
{
    return sqGeneratorStatus != nullptr;
}

bool hasCallee()
{
#ifdef QV_SQBASE_ON_PACKAGED
    return false;
#else
    return true;
#endif
}

} // namespace QvSqBaseTest
