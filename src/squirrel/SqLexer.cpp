// The lexer: keywords, numbers (decimal, hexadecimal, octal, character constants, floats),
// strings with escapes, verbatim strings and the three comment forms.
#include "SqLexer.h"
#include "SqCompiler.h"
#include "SqState.h"

#include <array>
#include <cstdlib>

namespace {
// Pairs a keyword's spelling with its token code; readId builds its hashed lookup from kKeywords
// once, and tokenText scans it to name a keyword token in messages.
struct Keyword {
    const char* text;
    SQInteger token;
};
// Each entry must land, under readId's slot formula, in a bucket that holds at most one other
// keyword, or building the lookup table aborts on the first call to readId.
const Keyword kKeywords[] = {
    {"while", TK_WHILE}, {"do", TK_DO}, {"if", TK_IF}, {"else", TK_ELSE}, {"break", TK_BREAK},
    {"continue", TK_CONTINUE}, {"return", TK_RETURN}, {"null", TK_NULL}, {"function", TK_FUNCTION},
    {"local", TK_LOCAL}, {"for", TK_FOR}, {"foreach", TK_FOREACH}, {"in", TK_IN},
    {"typeof", TK_TYPEOF}, {"base", TK_BASE}, {"delete", TK_DELETE}, {"try", TK_TRY},
    {"catch", TK_CATCH}, {"throw", TK_THROW}, {"clone", TK_CLONE}, {"yield", TK_YIELD},
    {"resume", TK_RESUME}, {"switch", TK_SWITCH}, {"case", TK_CASE}, {"default", TK_DEFAULT},
    {"this", TK_THIS}, {"class", TK_CLASS}, {"extends", TK_EXTENDS},
    {"constructor", TK_CONSTRUCTOR}, {"instanceof", TK_INSTANCEOF}, {"true", TK_TRUE},
    {"false", TK_FALSE}, {"static", TK_STATIC}, {"enum", TK_ENUM}, {"const", TK_CONST},
    {"__LINE__", TK___LINE__}, {"__FILE__", TK___FILE__},
};

// ASCII-only tests that do not depend on the locale, unlike <cctype>: any code outside ASCII,
// including wide characters, is neither letter nor digit. This sends such characters to the
// default branch of lex.
constexpr bool isAlpha(SQInteger c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool isDigit(SQInteger c) { return c >= '0' && c <= '9'; }
bool isXDigit(SQInteger c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
constexpr bool isAlnum(SQInteger c) { return isAlpha(c) || isDigit(c); }

// Characters that continue a name, by code.
constexpr auto kNameChar = [] {
    // Built at compile time; 256 entries cover every unsigned byte value.
    std::array<bool, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[static_cast<size_t>(c)] = isAlnum(c) || c == '_';
    return t;
}();
// The range check lets negative codes and wide codes above 255 read as non-name characters without
// indexing past the table.
bool isNameChar(SQInteger c) { return c >= 0 && c < 256 && kNameChar[static_cast<size_t>(c)]; }
} // namespace

// Returns the next character widened through the unsigned type, so a byte such as 0xE9 gives 233
// and not a negative number. Returns 0 at the end, and the lexer also takes a NUL in the buffer as
// the end.
SQInteger sqReadBuffer(SQUserPointer up)
{
    SqBufferSource* r = static_cast<SqBufferSource*>(up);
    if (r->pos >= r->size)
        return 0;
    return static_cast<std::make_unsigned_t<SQChar>>(r->s[r->pos++]);
}

SqLexer::SqLexer(SQSharedState* ss, SQLEXREADFUNC rg, SQUserPointer up) : _ss(ss), _readf(rg), _up(up)
{
    // Only a source read by this exact function gets the in-place scan; any other reader is called
    // once per character through _readf.
    if (rg == sqReadBuffer) {
        // Scanned in place; the source's position is not advanced.
        const SqBufferSource* r = static_cast<const SqBufferSource*>(up);
        // Clamps the start so _bp never passes _be: with pos 10 and size 4, _bp equals _be and the
        // first next() reads the end.
        _bp = r->s + (r->pos < r->size ? r->pos : r->size);
        // A negative size gives an empty range.
        _be = r->s + (r->size > 0 ? r->size : 0);
    }
    // Primes _cur with the first character, because lex() always looks at _cur before reading. On
    // the in-place path this also sets the invariant used by readId and readString: _cur is the
    // character just before _bp.
    next();
}

// Keeps only the first message, so a later failure cannot replace the original cause. Setting
// token to TK_EOF stops a parser that ignores the result. Callers write `return fail(...)`, or
// `return fail(...), -1` where the result is a token code.
bool SqLexer::fail(const char* msg)
{
    if (_error.empty())
        _error = msg;
    token = TK_EOF;
    return false;
}

// A linear scan that finds only keywords; operators and single characters give null, so callers
// need their own text for those.
const char* SqLexer::tokenText(SQInteger tok)
{
    for (const auto& k : kKeywords)
        if (k.token == tok)
            return k.text;
    return nullptr;
}

// Stops on the newline without consuming it, so that lex's newline case counts the line.
void SqLexer::lineComment()
{
    while (_cur != '\n' && _cur != 0)
        next();
}

bool SqLexer::blockComment()
{
    for (;;) {
        if (_cur == 0)
            return fail("missing \"*/\" in comment");
        if (_cur == '*') {
            next();
            if (_cur == '/') {
                next();
                return true;
            }
            continue;
        }
        // The newline case of lex never sees newlines inside a comment, so the line is counted
        // here.
        if (_cur == '\n') {
            // Inside a comment or a string a newline counts as a column and the column runs
            // on, so later reports on that line give the packaged compiler's columns.
            ++currentline;
            ++currentcolumn;
        }
        next();
    }
}

// Skips whitespace, newlines and comments, then returns one token. Each return first moves the old
// token into prevtoken. lasttokenline is taken before any newline is consumed, so it is the line
// of the previous token.
bool SqLexer::lex()
{
    lasttokenline = currentline;
    while (_cur != 0) {
        switch (_cur) {
        case '\t': case '\r': case ' ':
            next();
            continue;
        // A newline is never returned as a token. It is stored in token so that the next return
        // sets prevtoken to '\n', which tells the parser that a line break came before the current
        // token.
        case '\n':
            ++currentline;
            prevtoken = token;
            token = '\n';
            currentcolumn = 1;
            next();
            continue;
        case '#':
            lineComment();
            continue;
        case '/':
            next();
            if (_cur == '*') {
                next();
                if (!blockComment())
                    return false;
                continue;
            }
            if (_cur == '/') {
                lineComment();
                continue;
            }
            if (_cur == '=') {
                next();
                // The comma expression sets both fields and then yields true.
                return (prevtoken = token, token = TK_DIVEQ, true);
            }
            if (_cur == '>') {
                next();
                return (prevtoken = token, token = TK_ATTR_CLOSE, true);
            }
            return (prevtoken = token, token = '/', true);
        case '=':
            next();
            if (_cur == '=') {
                next();
                return (prevtoken = token, token = TK_EQ, true);
            }
            return (prevtoken = token, token = '=', true);
        // Longest match first: "<=>" is tested before "<=". For "<=x" the result is TK_LE, with
        // _cur left on 'x'.
        case '<':
            next();
            if (_cur == '=') {
                next();
                if (_cur == '>') {
                    next();
                    return (prevtoken = token, token = TK_3WAYSCMP, true);
                }
                return (prevtoken = token, token = TK_LE, true);
            }
            if (_cur == '-') {
                next();
                return (prevtoken = token, token = TK_NEWSLOT, true);
            }
            if (_cur == '<') {
                next();
                return (prevtoken = token, token = TK_SHIFTL, true);
            }
            if (_cur == '/') {
                next();
                return (prevtoken = token, token = TK_ATTR_OPEN, true);
            }
            return (prevtoken = token, token = '<', true);
        case '>':
            next();
            if (_cur == '=') {
                next();
                return (prevtoken = token, token = TK_GE, true);
            }
            // After ">>", a third '>' makes TK_USHIFTR.
            if (_cur == '>') {
                next();
                if (_cur == '>') {
                    next();
                    return (prevtoken = token, token = TK_USHIFTR, true);
                }
                return (prevtoken = token, token = TK_SHIFTR, true);
            }
            return (prevtoken = token, token = '>', true);
        case '!':
            next();
            if (_cur == '=') {
                next();
                return (prevtoken = token, token = TK_NE, true);
            }
            return (prevtoken = token, token = '!', true);
        // Only '@' followed directly by '"' starts a verbatim string; otherwise '@' is a token of
        // its own.
        case '@': {
            next();
            if (_cur != '"')
                return (prevtoken = token, token = '@', true);
            // _cur is the opening quote here; readString skips it.
            SQInteger r = readString('"', true);
            if (r < 0)
                return false;
            return (prevtoken = token, token = r, true);
        }
        case '"':
        case '\'': {
            // The opening quote becomes the delimiter; a single quote makes a character constant
            // that comes back as TK_INTEGER.
            SQInteger r = readString(static_cast<SQChar>(_cur), false);
            if (r < 0)
                return false;
            return (prevtoken = token, token = r, true);
        }
        // Characters that begin no longer token come back as their own code.
        case '{': case '}': case '(': case ')': case '[': case ']': case ';': case ',': case '?':
        case '^': case '~': {
            SQInteger c = _cur;
            next();
            return (prevtoken = token, token = c, true);
        }
        // One point is '.', three are TK_VARPARAMS, and exactly two are an error: "a..b" fails.
        case '.':
            next();
            if (_cur != '.')
                return (prevtoken = token, token = '.', true);
            next();
            if (_cur != '.')
                return fail("invalid token '..'");
            next();
            return (prevtoken = token, token = TK_VARPARAMS, true);
        case '&':
            next();
            if (_cur == '&') {
                next();
                return (prevtoken = token, token = TK_AND, true);
            }
            return (prevtoken = token, token = '&', true);
        case '|':
            next();
            if (_cur == '|') {
                next();
                return (prevtoken = token, token = TK_OR, true);
            }
            return (prevtoken = token, token = '|', true);
        case ':':
            next();
            if (_cur == ':') {
                next();
                return (prevtoken = token, token = TK_DOUBLE_COLON, true);
            }
            return (prevtoken = token, token = ':', true);
        case '*':
            next();
            if (_cur == '=') {
                next();
                return (prevtoken = token, token = TK_MULEQ, true);
            }
            return (prevtoken = token, token = '*', true);
        case '%':
            next();
            if (_cur == '=') {
                next();
                return (prevtoken = token, token = TK_MODEQ, true);
            }
            return (prevtoken = token, token = '%', true);
        case '-':
            next();
            if (_cur == '=') {
                next();
                return (prevtoken = token, token = TK_MINUSEQ, true);
            }
            if (_cur == '-') {
                next();
                return (prevtoken = token, token = TK_MINUSMINUS, true);
            }
            return (prevtoken = token, token = '-', true);
        case '+':
            next();
            if (_cur == '=') {
                next();
                return (prevtoken = token, token = TK_PLUSEQ, true);
            }
            if (_cur == '+') {
                next();
                return (prevtoken = token, token = TK_PLUSPLUS, true);
            }
            return (prevtoken = token, token = '+', true);
        // Numbers and names are recognised here; codes 1–31 and 127 fail. NUL never reaches this
        // branch, because the loop ends on 0.
        default:
            if (isDigit(_cur)) {
                SQInteger r = readNumber();
                if (r < 0)
                    return false;
                return (prevtoken = token, token = r, true);
            }
            if (isAlpha(_cur) || _cur == '_') {
                SQInteger r = readId();
                return (prevtoken = token, token = r, true);
            }
            if (_cur < 32 || _cur == 127)
                return fail("unexpected character(control)");
            // Any other character is a token of its own that no rule takes, so the parser
            // reports where it stands ("expression expected"), as the packaged compiler does.
            SQInteger c = _cur < 256 ? static_cast<SQInteger>(_cur) : static_cast<SQInteger>(TK_OTHER);
            next();
            return (prevtoken = token, token = c, true);
        }
    }
    // The loop also ends when next() meets an invalid wide character: next() sets _error and reads
    // 0 without calling fail. This check turns that case into an error instead of an end of input.
    if (!_error.empty())
        return false;
    // Once at the end, every further call returns TK_EOF again.
    prevtoken = token;
    token = TK_EOF;
    return true;
}

// Entered with _cur on the first character, a letter or '_'.
SQInteger SqLexer::readId()
{
    if (_bp) {
        // In place: _cur is the character just before _bp; every character of a name counts
        // as a column.
        const SQChar* start = _bp - 1;
        // Scanning starts at _bp, the character after _cur.
        const SQChar* p = _bp;
        while (p < _be && isNameChar(static_cast<std::make_unsigned_t<SQChar>>(*p)))
            ++p;
        svalue.assign(start, p);
        // Counts the columns of the characters skipped without next(). The following next() reads
        // the character after the name, as the per-character loop's last call does. For "abc;"
        // both paths add 3 columns and leave _cur on ';'.
        currentcolumn += p - _bp;
        _bp = p;
        next();
    } else {
        // Callback source: one character per call.
        svalue.clear();
        do {
            svalue.push_back(static_cast<SQChar>(_cur));
            next();
        } while (isAlnum(_cur) || _cur == '_');
    }
    // Keywords hashed by length, first and last character: an identifier is compared with
    // at most a couple of them.
    struct Entry {
        // A keyword's spelling, its length and its token code.
        const char* text = nullptr;
        size_t len = 0;
        SQInteger token = 0;
    };
    struct Keywords {
        // 128 buckets of two entries each.
        Entry bucket[128][2];
        // For "if": 2*5 + 'i'(105)*3 + 'f'(102) = 427, and 427 & 127 = 43. The mask keeps every
        // index below 128.
        static size_t slot(size_t len, SQInteger first, SQInteger last) { return (len * 5 + first * 3 + last) & 127; }
    };
    // A function-local static, so the table is built on the first call only.
    static const Keywords keywords = [] {
        Keywords k;
        for (const auto& kw : kKeywords) {
            size_t len = std::char_traits<char>::length(kw.text);
            Entry* e = k.bucket[Keywords::slot(len, static_cast<unsigned char>(kw.text[0]), static_cast<unsigned char>(kw.text[len - 1]))];
            // The second entry of the bucket is used when the first is taken.
            if (e[0].text)
                ++e;
            if (e->text)
                std::abort(); // the table is too crowded: a new keyword needs a wider one
            *e = {kw.text, len, kw.token};
        }
        return k;
    }();
    // svalue always holds at least one character here, so id[0] and id[n-1] exist.
    size_t n = svalue.size();
    const SQChar* id = svalue.data();
    // Both entries of the bucket are tried; the length test rejects most of them before any
    // character is compared.
    for (const Entry& e : keywords.bucket[Keywords::slot(n, id[0], id[n - 1])]) {
        if (e.len != n)
            continue;
        size_t i = 0;
        while (i < n && static_cast<SQChar>(e.text[i]) == id[i])
            ++i;
        if (i == n)
            return e.token;
    }
    // A name that matches no keyword in its bucket is an identifier.
    return TK_IDENTIFIER;
}

// Entered with _cur on the opening delimiter. Returns a token code, or -1 after fail.
SQInteger SqLexer::readString(SQChar ndelim, bool verbatim)
{
    svalue.clear();
    next();
    if (_cur == 0)
        return fail("unfinished string"), -1;
    for (;;) {
        // The inner loop reads up to the delimiter; the outer loop repeats only for a doubled
        // quote in a verbatim string.
        while (_cur != ndelim) {
            switch (_cur) {
            case 0:
                return fail("unfinished string"), -1;
            case '\n':
                if (!verbatim)
                    return fail("newline in a constant"), -1;
                svalue.push_back(static_cast<SQChar>(_cur));
                next();
                ++currentline;
                ++currentcolumn; // as in a comment
                break;
            case '\\':
                // In a verbatim string a backslash is kept as written and the character after it
                // is read normally. So in @"a\"" the quote after the backslash ends the string.
                if (verbatim) {
                    svalue.push_back('\\');
                    next();
                    break;
                }
                next();
                switch (_cur) {
                case 'x': case 'u': case 'U': {
                    SQInteger maxdigits = _cur == 'x' ? (sizeof(SQChar) == 1 ? 2 : 4) : (_cur == 'u' ? 4 : 8);
                    next();
                    if (!isXDigit(_cur))
                        return fail("hexadecimal number expected"), -1;
                    uint32_t v = 0;
                    for (SQInteger n = 0; isXDigit(_cur) && n < maxdigits; ++n) {
                        // OR-ing 0x20 lowercases 'A'–'F', so both cases map to 10–15.
                        SQInteger d = isDigit(_cur) ? _cur - '0' : ((_cur | 0x20) - 'a' + 10);
                        v = v * 16 + static_cast<uint32_t>(d);
                        next();
                    }
#ifdef SQUNICODE
                    // Code points beyond 16 bits become a UTF-16 surrogate pair: 0x10000 gives
                    // 0xD800 followed by 0xDC00.
                    if (v >= 0x10000) {
                        v -= 0x10000;
                        svalue.push_back(static_cast<SQChar>(0xD800 + (v >> 10)));
                        svalue.push_back(static_cast<SQChar>(0xDC00 + (v & 0x3FF)));
                    } else
                        svalue.push_back(static_cast<SQChar>(v));
#else
                    if (maxdigits > 2 && v >= 0x80) {
                        // \u and \U write the character in UTF-8
                        if (v < 0x800) {
                            svalue.push_back(static_cast<SQChar>(0xC0 | (v >> 6)));
                        } else if (v < 0x10000) {
                            svalue.push_back(static_cast<SQChar>(0xE0 | (v >> 12)));
                            svalue.push_back(static_cast<SQChar>(0x80 | ((v >> 6) & 0x3F)));
                        } else {
                            svalue.push_back(static_cast<SQChar>(0xF0 | (v >> 18)));
                            svalue.push_back(static_cast<SQChar>(0x80 | ((v >> 12) & 0x3F)));
                            svalue.push_back(static_cast<SQChar>(0x80 | ((v >> 6) & 0x3F)));
                        }
                        // The final continuation byte is shared by every encoded length.
                        svalue.push_back(static_cast<SQChar>(0x80 | (v & 0x3F)));
                    } else
                        svalue.push_back(static_cast<SQChar>(v));
#endif
                    break;
                }
                case 't': svalue.push_back('\t'); next(); break;
                case 'a': svalue.push_back('\a'); next(); break;
                case 'b': svalue.push_back('\b'); next(); break;
                case 'n': svalue.push_back('\n'); next(); break;
                case 'r': svalue.push_back('\r'); next(); break;
                case 'v': svalue.push_back('\v'); next(); break;
                case 'f': svalue.push_back('\f'); next(); break;
                // Through this escape a string can hold a NUL, since a raw NUL ends the input.
                case '0': svalue.push_back('\0'); next(); break;
                case '\\': svalue.push_back('\\'); next(); break;
                case '"': svalue.push_back('"'); next(); break;
                case '\'': svalue.push_back('\''); next(); break;
                default:
                    return fail("unrecognised escaper char"), -1;
                }
                break;
            default:
                if (_bp) {
                    // In place: the run of plain characters up to the next one that needs care.
                    const SQChar* start = _bp - 1;
                    const SQChar* p = _bp;
                    // The run stops at any character the switch must handle: the delimiter, a
                    // backslash, a newline or a NUL.
                    while (p < _be && *p != ndelim && *p != '\\' && *p != '\n' && *p != 0)
                        ++p;
                    svalue.append(start, p);
                    // Column accounting as in readId: the run is counted here, and the next()
                    // below counts the character after it.
                    currentcolumn += p - _bp;
                    _bp = p;
                } else
                    svalue.push_back(static_cast<SQChar>(_cur));
                next();
            }
        }
        // Consumes the closing delimiter.
        next();
        // @"a""b" gives a"b.
        if (verbatim && _cur == '"') { // a doubled quote inside a verbatim string
            svalue.push_back('"');
            next();
            continue;
        }
        break;
    }
    // A character constant must hold exactly one character after escapes; its value is the
    // unsigned code, so 'A' gives 65 and '\n' gives 10.
    if (ndelim == '\'') {
        if (svalue.empty())
            return fail("empty constant"), -1;
        if (svalue.size() > 1)
            return fail("constant too long"), -1;
        nvalue = static_cast<std::make_unsigned_t<SQChar>>(svalue[0]);
        return TK_INTEGER;
    }
    return TK_STRING_LITERAL;
}

// Entered with _cur on the first digit. Sets nvalue or fvalue and returns the token, or returns -1
// after fail.
SQInteger SqLexer::readNumber()
{
    enum { INT, FLOAT, HEX, SCIENTIFIC, OCTAL } type = INT;
    SQInteger first = _cur;
    // The fast path needs a first digit from 1 to 9, because a leading 0 may start a hexadecimal
    // or octal number.
    if (_bp && first >= '1' && first <= '9') {
        // In place, the common case: decimal digits not followed by a point or an exponent.
        const SQChar* p = _bp;
        uint64_t v = static_cast<uint64_t>(first - '0');
        bool over = false;
        for (; p < _be && *p >= '0' && *p <= '9'; ++p) {
            uint64_t d = static_cast<uint64_t>(*p - '0');
            // Marks overflow before it wraps; the result then saturates at UINT64_MAX, as it does
            // for "18446744073709551616".
            if (v > (UINT64_MAX - d) / 10)
                over = true;
            v = v * 10 + d;
        }
        // Before a point or an exponent nothing has been changed (v and p are local), so the slow
        // path below reads the number again from _cur.
        if (p == _be || (*p != '.' && *p != 'e' && *p != 'E')) {
            currentcolumn += p - _bp;
            _bp = p;
            next();
            nvalue = static_cast<SQInteger>(over ? UINT64_MAX : v);
            return TK_INTEGER;
        }
    }
    std::string buf;
    next();
    if (first == '0' && (_cur == 'x' || _cur == 'X')) {
        next();
        type = HEX;
        while (isXDigit(_cur)) {
            buf.push_back(static_cast<char>(_cur));
            next();
        }
        // More than 16 digits cannot fit in 64 bits, and leading zeros count toward the limit.
        if (buf.size() > 16)
            return fail("too many digits for an Hex number"), -1;
        if (buf.empty())
            buf = "0"; // "0x" alone is 0 for the packaged compiler
    } else if (first == '0' && _cur >= '0' && _cur <= '7') {
        // Only an octal digit after the 0 makes an octal number: "08" is 8.
        type = OCTAL;
        // "017" collects "17", which base 8 turns into 15.
        while (_cur >= '0' && _cur <= '7') {
            buf.push_back(static_cast<char>(_cur));
            next();
        }
        // An 8 or 9 among octal digits fails: "019" is an error.
        if (isDigit(_cur))
            return fail("invalid octal number"), -1;
    } else {
        // Decimal integers and floats. The slow path handles every number from a callback source,
        // and in-place numbers that start with 0 or carry a point or an exponent.
        buf.push_back(static_cast<char>(first));
        while (_cur == '.' || isDigit(_cur) || _cur == 'e' || _cur == 'E') {
            if (_cur == '.') {
                // Further points are read into the number and ignored ("1.2.3" is 1.2,
                // "1e5.3" is 1e5), as the packaged compiler does.
                if (type == INT)
                    type = FLOAT;
            }
            if (_cur == 'e' || _cur == 'E') {
                // A second exponent is read and ignored too, but must have its digits.
                type = SCIENTIFIC;
                buf.push_back(static_cast<char>(_cur));
                next();
                if (_cur == '+' || _cur == '-') {
                    buf.push_back(static_cast<char>(_cur));
                    next();
                }
                // `continue` skips the generic push; the loop condition then reads the exponent
                // digits.
                if (!isDigit(_cur))
                    return fail("exponent expected"), -1;
                continue;
            }
            buf.push_back(static_cast<char>(_cur));
            next();
        }
    }
    // The slow path gives a plain integer for a callback source, and for "0" or "08" in memory.
    if (type == INT) {
        // As strtoull: decimal digits, saturating at the largest unsigned value.
        uint64_t v = 0;
        bool over = false;
        for (char c : buf) {
            uint64_t d = static_cast<uint64_t>(c - '0');
            if (v > (UINT64_MAX - d) / 10)
                over = true;
            v = v * 10 + d;
        }
        nvalue = static_cast<SQInteger>(over ? UINT64_MAX : v);
        return TK_INTEGER;
    }
    switch (type) {
    case SCIENTIFIC:
    case FLOAT:
        fvalue = static_cast<SQFloat>(std::strtod(buf.c_str(), nullptr));
        return TK_FLOAT;
    case INT:
        nvalue = static_cast<SQInteger>(std::strtoull(buf.c_str(), nullptr, 10));
        return TK_INTEGER;
    case HEX:
        // At most 16 hex digits, so strtoull cannot overflow here.
        nvalue = static_cast<SQInteger>(std::strtoull(buf.c_str(), nullptr, 16));
        return TK_INTEGER;
    case OCTAL:
        // strtoull returns its largest value if the octal digits exceed 64 bits.
        nvalue = static_cast<SQInteger>(std::strtoull(buf.c_str(), nullptr, 8));
        return TK_INTEGER;
    }
    return TK_INTEGER;
}
