// The text form of Util.serialize_. Arrays and tables are walked with an explicit stack of
// open containers instead of native recursion, so a deeply nested value cannot overflow the
// native stack, and a container met again while it is still open is reported, not followed.
#include "script/SuSerializer.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <unordered_set>
#include <vector>

namespace Quorvantis {

namespace {

struct OpenContainer {
    HSQOBJECT object;     // kept alive by the value being written; no script code runs meanwhile
    SQInteger iterator;   // sq_next position
    bool isTable;
};

const void* identity(const HSQOBJECT& object)
{
    return object._unVal.pRefCounted;
}

void appendInteger(std::string& out, SQInteger value)
{
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    out.append(buffer, static_cast<size_t>(end - buffer));
}

// The machine's own float text: printf %g, six significant digits. The infinities have no
// such text that reads back; 1e999 does, as the nearest float is infinite.
void appendFloat(std::string& out, SQFloat value)
{
    if (std::isinf(value)) {
        out += value > 0 ? "1e999" : "-1e999";
        return;
    }
    char buffer[64];
    const int length = std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    out.append(buffer, length > 0 ? static_cast<size_t>(length) : 0);
}

// Length of the valid UTF-8 sequence at the start of bytes, or 0 when there is none.
size_t utf8Sequence(std::string_view bytes)
{
    const auto b = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = b(0);
    size_t length = 0;
    unsigned int low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
    else return 0;
    // The second byte's range excludes overlong forms, surrogates and code points past U+10FFFF.
    if (lead == 0xE0) low = 0xA0;
    else if (lead == 0xED) high = 0x9F;
    else if (lead == 0xF0) low = 0x90;
    else if (lead == 0xF4) high = 0x8F;
    if (bytes.size() < length || b(1) < low || b(1) > high) return 0;
    for (size_t i = 2; i < length; ++i)
        if (b(i) < 0x80 || b(i) > 0xBF)
            return 0;
    return length;
}

// A string literal: the bytes as they are where that reads back and survives conversions
// between UTF-8 and UTF-16, escapes everywhere else.
void appendQuoted(std::string& out, std::string_view bytes)
{
    static const char hex[] = "0123456789abcdef";
    out += '"';
    for (size_t i = 0; i < bytes.size();) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else if (const size_t n = c >= 0x80 ? utf8Sequence(bytes.substr(i)) : 0) {
            out.append(bytes.substr(i, n));
            i += n;
            continue;
        } else {
            // Exactly two digits: the machine's own \x reads at most two, so this is also valid
            // Squirrel whatever follows.
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
        ++i;
    }
    out += '"';
}

std::string_view stringAt(HSQUIRRELVM v, SQInteger idx)
{
    const SQChar* chars = nullptr;
    if (SQ_FAILED(sq_getstring(v, idx, &chars)))
        return {};
    return std::string_view(chars, static_cast<size_t>(sq_getsize(v, idx)));
}

// Key text: "[n]=" for an integer, the quoted string and ":" for a string.
bool appendKey(HSQUIRRELVM v, SQInteger idx, std::string& out)
{
    switch (sq_gettype(v, idx)) {
    case OT_INTEGER: {
        SQInteger key = 0;
        sq_getinteger(v, idx, &key);
        out += '[';
        appendInteger(out, key);
        out += "]=";
        return true;
    }
    case OT_STRING:
        appendQuoted(out, stringAt(v, idx));
        out += ':';
        return true;
    default:
        return false;
    }
}

} // namespace

SuSerializer::SuSerializer()
{
    m_text.reserve(2048);
}

void SuSerializer::writeString(HSQUIRRELVM v, SQInteger idx)
{
    appendQuoted(m_text, stringAt(v, idx));
}

SuSerializer::Result SuSerializer::write(HSQUIRRELVM v, SQInteger idx)
{
    const SQInteger top = sq_gettop(v);
    std::vector<OpenContainer> open;
    std::unordered_set<const void*> openIds;

    // Writes the value on top of the stack. An array or table is only opened here: its
    // elements follow from the loop below, and its comma is written when it closes.
    auto writeTop = [&]() -> Result {
        const SQObjectType type = sq_gettype(v, -1);
        switch (type) {
        case OT_NULL:
            m_text += "null";
            break;
        case OT_BOOL: {
            SQBool b = SQFalse;
            sq_getbool(v, -1, &b);
            m_text += b ? "true" : "false";
            break;
        }
        case OT_INTEGER: {
            SQInteger i = 0;
            sq_getinteger(v, -1, &i);
            appendInteger(m_text, i);
            break;
        }
        case OT_FLOAT: {
            SQFloat f = 0;
            sq_getfloat(v, -1, &f);
            if (std::isnan(f))
                return Result::NotANumber;
            appendFloat(m_text, f);
            break;
        }
        case OT_STRING:
            writeString(v, -1);
            break;
        case OT_ARRAY:
        case OT_TABLE: {
            HSQOBJECT object;
            sq_getstackobj(v, -1, &object);
            if (!openIds.insert(identity(object)).second)
                return Result::ContainsItself;
            open.push_back({object, 0, type == OT_TABLE});
            m_text += type == OT_TABLE ? '{' : '[';
            return Result::Written;
        }
        default:
            // Closures, classes, instances, native objects: no text at all.
            break;
        }
        if (!open.empty())
            m_text += ',';
        return Result::Written;
    };

    sq_push(v, idx);
    Result result = writeTop();
    sq_settop(v, top);

    while (result == Result::Written && !open.empty()) {
        OpenContainer& current = open.back();
        sq_pushobject(v, current.object);
        sq_pushinteger(v, current.iterator);
        if (SQ_FAILED(sq_next(v, -2))) {
            sq_settop(v, top);
            m_text += current.isTable ? '}' : ']';
            openIds.erase(identity(current.object));
            open.pop_back();
            if (!open.empty())
                m_text += ',';
            continue;
        }
        // Stack: container, iterator, key, value.
        sq_getinteger(v, -3, &current.iterator);
        if (current.isTable && !appendKey(v, -2, m_text))
            result = Result::BadKey;
        else
            result = writeTop();
        sq_settop(v, top);
    }
    sq_settop(v, top);
    return result;
}

} // namespace Quorvantis
