// A small parser for the serializer's text form. Containers under construction are held in a
// list of references on the heap, and every value is added to its container as soon as it
// is complete, so the machine's stack only ever holds a few values.
#include "script/SuDeserializer.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace Quorvantis {

namespace {

int hexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

struct Container {
    HSQOBJECT object;
    bool isTable;
    HSQOBJECT key;  // the key read for the next slot of a table
    bool hasKey;
};

class Parser {
public:
    Parser(HSQUIRRELVM v, std::u16string_view text) : m_v(v), m_text(text) {}
    ~Parser()
    {
        for (Container& c : m_open) {
            sq_release(m_v, &c.object);
            if (c.hasKey)
                sq_release(m_v, &c.key);
        }
    }
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    // Pushes the value and returns true, or returns false with m_pos at the fault.
    bool parse();
    size_t position() const { return m_pos; }

private:
    bool atEnd() const { return m_pos >= m_text.size(); }
    char16_t peek() const { return atEnd() ? u'\0' : m_text[m_pos]; }
    void skipBlanks();
    bool take(char16_t c);
    bool word(std::u16string_view w);

    // Pushes one scalar, or opens a container; false on a fault.
    bool value();
    bool number();
    bool string();
    // Adds the value on top of the stack to the innermost container (or keeps it as the
    // result when there is none) and pops it.
    void deliver();
    // Closes the innermost container, which then goes to its parent.
    void close();
    // After a value inside a container: ",", or the container's end.
    bool separator();
    // A table key: [n]= or "name":
    bool key();

    HSQUIRRELVM m_v;
    std::u16string_view m_text;
    size_t m_pos = 0;
    std::vector<Container> m_open;
    bool m_done = false;
};

void Parser::skipBlanks()
{
    while (!atEnd() && (peek() == ' ' || peek() == '\t' || peek() == '\r' || peek() == '\n'))
        ++m_pos;
}

bool Parser::take(char16_t c)
{
    skipBlanks();
    if (peek() != c)
        return false;
    ++m_pos;
    return true;
}

bool Parser::word(std::u16string_view w)
{
    if (m_text.substr(m_pos, w.size()) != w)
        return false;
    m_pos += w.size();
    return true;
}

bool Parser::number()
{
    const size_t start = m_pos;
    if (peek() == '-')
        ++m_pos;
    // The forms %g writes for the infinities and NaN, which earlier versions wrote as they were.
    const bool negative = m_pos > start;
    if (word(u"inf")) {
        sq_pushfloat(m_v, negative ? -std::numeric_limits<SQFloat>::infinity() : std::numeric_limits<SQFloat>::infinity());
        return true;
    }
    if (word(u"nan")) {
        sq_pushfloat(m_v, std::numeric_limits<SQFloat>::quiet_NaN());
        return true;
    }
    const size_t digits = m_pos;
    while (!atEnd() && peek() >= '0' && peek() <= '9')
        ++m_pos;
    if (m_pos == digits) {
        m_pos = start;
        return false;
    }
    bool isFloat = false;
    if (peek() == '.') {
        isFloat = true;
        ++m_pos;
        while (!atEnd() && peek() >= '0' && peek() <= '9')
            ++m_pos;
    }
    if (peek() == 'e' || peek() == 'E') {
        isFloat = true;
        ++m_pos;
        if (peek() == '+' || peek() == '-')
            ++m_pos;
        const size_t exponent = m_pos;
        while (!atEnd() && peek() >= '0' && peek() <= '9')
            ++m_pos;
        if (m_pos == exponent)
            return false;
    }
    // Everything from start to here is ASCII: digits, signs, '.', 'e'.
    std::string ascii(m_pos - start, '\0');
    for (size_t i = start; i < m_pos; ++i)
        ascii[i - start] = static_cast<char>(m_text[i]);
    const char* first = ascii.data();
    const char* last = ascii.data() + ascii.size();
    if (!isFloat) {
        SQInteger i = 0;
        const auto [end, error] = std::from_chars(first, last, i);
        if (error != std::errc() || end != last) {
            m_pos = start;
            return false;
        }
        sq_pushinteger(m_v, i);
        return true;
    }
    double d = 0;
    const auto [end, error] = std::from_chars(first, last, d);
    if (end != last) {
        m_pos = start;
        return false;
    }
    // Out of range: too large reads as an infinity (1e999 is how they are written), too small
    // as zero, as the machine's own reading of such a literal gives.
    if (error == std::errc::result_out_of_range) {
        const size_t e = ascii.find_first_of("eE");
        const bool large = e != std::string_view::npos && first[e + 1] != '-';
        d = large ? std::numeric_limits<double>::infinity() : 0.0;
        if (*first == '-')
            d = -d;
    } else if (error != std::errc()) {
        m_pos = start;
        return false;
    }
    sq_pushfloat(m_v, static_cast<SQFloat>(d));
    return true;
}

bool Parser::string()
{
    ++m_pos;  // the opening quote
    std::u16string units;
    for (;;) {
        if (atEnd())
            return false;
        const char16_t c = m_text[m_pos];
        if (c == '"') {
            ++m_pos;
            break;
        }
        if (c != u'\\') {
            units += c;
            ++m_pos;
            continue;
        }
        const char16_t escape = m_pos + 1 < m_text.size() ? m_text[m_pos + 1] : u'\0';
        if (escape == u'"' || escape == u'\\') {
            units += escape;
            m_pos += 2;
        } else if (escape == u'n') {
            units += u'\n';
            m_pos += 2;
        } else if (escape == u'x' || escape == u'u') {
            // \xHH or \uHHHH: exactly that many hex digits.
            const size_t count = escape == u'x' ? 2 : 4;
            if (m_pos + 2 + count > m_text.size())
                return false;
            unsigned int unit = 0;
            for (size_t i = 0; i < count; ++i) {
                const int digit = hexDigit(m_text[m_pos + 2 + i]);
                if (digit < 0)
                    return false;
                unit = unit * 16 + static_cast<unsigned int>(digit);
            }
            units += static_cast<char16_t>(unit);
            m_pos += 2 + count;
        } else {
            return false;
        }
    }
    sq_pushstring(m_v, units.data(), static_cast<SQInteger>(units.size()));
    return true;
}

bool Parser::value()
{
    skipBlanks();
    const char16_t c = peek();
    if (c == '[' || c == '{') {
        ++m_pos;
        Container container{};
        container.isTable = c == '{';
        if (container.isTable)
            sq_newtable(m_v);
        else
            sq_newarray(m_v, 0);
        sq_resetobject(&container.object);
        sq_getstackobj(m_v, -1, &container.object);
        sq_addref(m_v, &container.object);
        sq_poptop(m_v);
        sq_resetobject(&container.key);
        m_open.push_back(container);
        return true;
    }
    if (c == '"')
        return string();
    if (c == '-' || (c >= '0' && c <= '9') || c == 'i' || c == 'n') {
        if (word(u"null")) {
            sq_pushnull(m_v);
            return true;
        }
        return number();
    }
    if (word(u"true")) {
        sq_pushbool(m_v, SQTrue);
        return true;
    }
    if (word(u"false")) {
        sq_pushbool(m_v, SQFalse);
        return true;
    }
    return false;
}

void Parser::deliver()
{
    if (m_open.empty()) {
        m_done = true;  // the result stays on the stack
        return;
    }
    Container& c = m_open.back();
    sq_pushobject(m_v, c.object);
    if (c.isTable) {
        sq_pushobject(m_v, c.key);
        sq_push(m_v, -3);
        sq_newslot(m_v, -3, SQFalse);
        sq_release(m_v, &c.key);
        sq_resetobject(&c.key);
        c.hasKey = false;
    } else {
        sq_push(m_v, -2);
        sq_arrayappend(m_v, -2);
    }
    sq_pop(m_v, 2);
}

void Parser::close()
{
    Container c = m_open.back();
    m_open.pop_back();
    sq_pushobject(m_v, c.object);
    sq_release(m_v, &c.object);
    deliver();
}

bool Parser::key()
{
    skipBlanks();
    if (peek() == '[') {
        ++m_pos;
        skipBlanks();
        const size_t start = m_pos;
        if (!number())
            return false;
        if (sq_gettype(m_v, -1) != OT_INTEGER) {
            sq_poptop(m_v);
            m_pos = start;
            return false;
        }
        if (!take(']') || !take('=')) {
            sq_poptop(m_v);
            return false;
        }
    } else if (peek() == '"') {
        if (!string())
            return false;
        if (!take(':')) {
            sq_poptop(m_v);
            return false;
        }
    } else {
        return false;
    }
    Container& c = m_open.back();
    sq_getstackobj(m_v, -1, &c.key);
    sq_addref(m_v, &c.key);
    c.hasKey = true;
    sq_poptop(m_v);
    return true;
}

bool Parser::separator()
{
    skipBlanks();
    const char16_t end = m_open.back().isTable ? u'}' : u']';
    if (take(','))
        return true;
    if (peek() == end)
        return true;
    return false;
}

bool Parser::parse()
{
    // Each turn reads one value, or closes containers that end here.
    for (;;) {
        if (!m_open.empty()) {
            skipBlanks();
            const char16_t end = m_open.back().isTable ? u'}' : u']';
            if (peek() == end) {
                ++m_pos;
                close();
                if (m_done)
                    break;
                if (!separator())
                    return false;
                continue;
            }
            if (m_open.back().isTable && !key())
                return false;
        }
        const size_t before = m_open.size();
        if (!value())
            return false;
        if (m_open.size() > before)
            continue;  // a container opened; its elements follow
        deliver();
        if (m_done)
            break;
        if (!separator()) {
            return false;
        }
    }
    skipBlanks();
    if (!atEnd()) {
        sq_poptop(m_v);
        return false;
    }
    return true;
}

} // namespace

bool SuDeserializer::read(HSQUIRRELVM v, std::u16string_view text)
{
    const SQInteger top = sq_gettop(v);
    Parser parser(v, text);
    if (parser.parse())
        return true;
    m_errorOffset = parser.position();
    sq_settop(v, top);
    return false;
}

} // namespace Quorvantis
