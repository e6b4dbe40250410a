// The text form of Util.serialize_. Arrays and tables are walked with an explicit stack of
// open containers instead of native recursion, so a deeply nested value cannot overflow the
// native stack, and a container met again while it is still open is reported, not followed.
#include "script/SuSerializer.h"

#include "script/ScriptString.h"

#include <charconv>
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

void appendAscii(std::u16string& out, std::string_view text)
{
    for (char c : text)
        out += static_cast<char16_t>(c);
}

void appendInteger(std::u16string& out, SQInteger value)
{
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    appendAscii(out, std::string_view(buffer, static_cast<size_t>(end - buffer)));
}

// The machine's own float text: printf %g, six significant digits.
void appendFloat(std::u16string& out, SQFloat value)
{
    char buffer[64];
    const int length = std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    appendAscii(out, std::string_view(buffer, length > 0 ? static_cast<size_t>(length) : 0));
}

// Key text: "[n]=" for an integer, "\"name\":" for a string that needs no escape.
bool appendKey(HSQUIRRELVM v, SQInteger idx, std::u16string& out)
{
    if (sq_gettype(v, idx) == OT_INTEGER) {
        SQInteger key = 0;
        sq_getinteger(v, idx, &key);
        out += u'[';
        appendInteger(out, key);
        out += u"]=";
        return true;
    }
    std::u16string key;
    if (!Script::getString(v, idx, key) || key.find_first_of(u"\"\\\n") != std::u16string::npos)
        return false;
    out += u'"';
    out += key;
    out += u"\":";
    return true;
}

} // namespace

SuSerializer::SuSerializer()
{
    m_text.reserve(2048);
}

void SuSerializer::writeString(HSQUIRRELVM v, SQInteger idx)
{
    std::u16string value;
    Script::getString(v, idx, value);
    m_text += u'"';
    for (char16_t c : value) {
        switch (c) {
        case u'"': m_text += u"\\\""; break;
        case u'\n': m_text += u"\\n"; break;
        case u'\\': m_text += u"\\\\"; break;
        default: m_text += c; break;
        }
    }
    m_text += u'"';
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
            appendAscii(m_text, "null");
            break;
        case OT_BOOL: {
            SQBool b = SQFalse;
            sq_getbool(v, -1, &b);
            appendAscii(m_text, b ? "true" : "false");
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
