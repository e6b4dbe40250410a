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

void appendAscii(std::u16string& out, const char* text, size_t length)
{
    for (size_t i = 0; i < length; ++i)
        out += static_cast<char16_t>(text[i]);
}

void appendInteger(std::u16string& out, SQInteger value)
{
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    appendAscii(out, buffer, static_cast<size_t>(end - buffer));
}

// The machine's own float text: printf %g, six significant digits. The infinities have no
// such text that reads back; 1e999 does, as the nearest float is infinite.
void appendFloat(std::u16string& out, SQFloat value)
{
    if (std::isinf(value)) {
        out += value > 0 ? u"1e999" : u"-1e999";
        return;
    }
    char buffer[64];
    const int length = std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    appendAscii(out, buffer, length > 0 ? static_cast<size_t>(length) : 0);
}

bool isHexDigit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// A string literal: the characters as they are where that reads back and survives conversions
// between UTF-16 and UTF-8, escapes everywhere else.
void appendQuoted(std::u16string& out, std::u16string_view units)
{
    static const char hex[] = "0123456789abcdef";
    out += u'"';
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t c = units[i];
        if (c == u'"' || c == u'\\') {
            out += u'\\';
            out += c;
        } else if (c == u'\n') {
            out += u"\\n";
        } else if (c < 0x20 || c == 0x7F) {
            // The machine's own \x reads up to four digits: before a hex digit the text says
            // \u00HH instead, so it stays the same Squirrel literal whatever follows.
            out += i + 1 < units.size() && isHexDigit(units[i + 1]) ? u"\\u00" : u"\\x";
            out += static_cast<char16_t>(hex[c >> 4]);
            out += static_cast<char16_t>(hex[c & 15]);
        } else if ((c >= 0xD800 && c <= 0xDFFF) || c >= 0xFFFE) {
            // Surrogates, paired or not, as four digits each: a surrogate on its own has no
            // UTF-8 form, and text writers encode a pair's halves one by one. So are U+FFFE and
            // U+FFFF, which text readers take for the end of the text.
            out += u"\\u";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += static_cast<char16_t>(hex[(c >> shift) & 15]);
        } else {
            out += c;
        }
    }
    out += u'"';
}

std::u16string_view stringAt(HSQUIRRELVM v, SQInteger idx)
{
    const SQChar* chars = nullptr;
    if (SQ_FAILED(sq_getstring(v, idx, &chars)))
        return {};
    return std::u16string_view(chars, static_cast<size_t>(sq_getsize(v, idx)));
}

// Key text: "[n]=" for an integer, the quoted string and ":" for a string.
bool appendKey(HSQUIRRELVM v, SQInteger idx, std::u16string& out)
{
    switch (sq_gettype(v, idx)) {
    case OT_INTEGER: {
        SQInteger key = 0;
        sq_getinteger(v, idx, &key);
        out += u'[';
        appendInteger(out, key);
        out += u"]=";
        return true;
    }
    case OT_STRING:
        appendQuoted(out, stringAt(v, idx));
        out += u':';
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
            m_text += u"null";
            break;
        case OT_BOOL: {
            SQBool b = SQFalse;
            sq_getbool(v, -1, &b);
            m_text += b ? u"true" : u"false";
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
            m_text += type == OT_TABLE ? u'{' : u'[';
            return Result::Written;
        }
        default:
            // Closures, classes, instances, native objects: no text at all.
            break;
        }
        if (!open.empty())
            m_text += u',';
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
            m_text += current.isTable ? u'}' : u']';
            openIds.erase(identity(current.object));
            open.pop_back();
            if (!open.empty())
                m_text += u',';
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
