// The regular expression parser: the syntax of the string library's regexp (classes, predefined
// classes, anchors, groups, alternation, greedy and lazy repetition, \mXY) into the node tree,
// with the error texts the packaged machine gives. Nesting depth is bounded.
#include "StdRegex.h"

namespace QvSqStd::Rex {

namespace {

// These are exactly the letters predefMatches gives a meaning to.
bool isPredefLetter(SQChar c)
{
    switch (c) {
    case 'a': case 'A': case 'w': case 'W': case 's': case 'S': case 'd': case 'D':
    case 'x': case 'X': case 'c': case 'C': case 'p': case 'P': case 'l': case 'u':
        return true;
    default:
        return false;
    }
}

SQChar escapedChar(SQChar c)
{
    switch (c) {
    case 't': return '\t';
    case 'n': return '\n';
    case 'r': return '\r';
    case 'f': return '\f';
    case 'v': return '\v';
    default: return c;
    }
}

// Nodes refer to each other by index, which stays valid when the vector grows.
int addNode(SQRex* r, Node n)
{
    r->nodes.push_back(std::move(n));
    return static_cast<int>(r->nodes.size()) - 1;
}

// Only the first message is kept. It returns false so callers can return its result directly.
bool fail(SQRex* r, const SQChar* message)
{
    if (!r->error)
        r->error = message;
    return false;
}

// The limit is checked after each digit, so n never grows much beyond kMaxRepeat and cannot
// overflow.
bool parseNumber(SQRex* r, int* out)
{
    if (!isDigit(*r->p))
        return fail(r, _SC("number expected"));
    long n = 0;
    while (isDigit(*r->p)) {
        n = n * 10 + (*r->p - '0');
        if (n > kMaxRepeat)
            return fail(r, _SC("number too big"));
        ++r->p;
    }
    *out = static_cast<int>(n);
    return true;
}

bool parseAlternatives(SQRex* r, std::vector<std::vector<int>>* alternatives);

// The class holds predefined letters, escaped or plain single characters, and lo-hi ranges. A
// leading '-' is an ordinary character, "[a-]" is an invalid range, and "[z-a]" fails because hi
// is less than lo.
bool parseClass(SQRex* r, Node* n)
{
    // r->p is just past '['
    n->kind = Kind::Class;
    if (*r->p == '^') {
        n->negated = true;
        ++r->p;
    }
    if (*r->p == ']')
        return fail(r, _SC("empty class"));
    while (*r->p != ']') {
        if (*r->p == 0)
            return fail(r, _SC("letter expected"));
        SQChar lo;
        if (*r->p == '\\') {
            ++r->p;
            if (*r->p == 0)
                return fail(r, _SC("letter expected"));
            if (isPredefLetter(*r->p)) {
                // Predefined entries are stored with a zero range and the letter in predef.
                n->ranges.push_back({0, 0, *r->p++});
                continue;
            }
            lo = escapedChar(*r->p++);
        } else {
            lo = *r->p++;
        }
        if (*r->p == '-') {
            ++r->p;
            if (*r->p == ']' || *r->p == 0)
                return fail(r, _SC("invalid range"));
            SQChar hi;
            if (*r->p == '\\') {
                ++r->p;
                hi = escapedChar(*r->p++);
            } else {
                hi = *r->p++;
            }
            if (hi < lo)
                return fail(r, _SC("invalid range"));
            n->ranges.push_back({lo, hi, 0});
        } else {
            n->ranges.push_back({lo, lo, 0});
        }
    }
    // This steps past the closing ']'.
    ++r->p;
    return true;
}

// Without a quantifier, the node keeps min and max at 1. {n} means exactly n, {n,} means n or
// more, and {n,m} means n to m.
bool parseQuantifier(SQRex* r, Node* n)
{
    switch (*r->p) {
    case '*': n->min = 0, n->max = -1, ++r->p; return true;
    case '+': n->min = 1, n->max = -1, ++r->p; return true;
    case '?': n->min = 0, n->max = 1, ++r->p; return true;
    case '{': {
        ++r->p;
        int lo;
        if (!parseNumber(r, &lo))
            return false;
        int hi = lo;
        if (*r->p == ',') {
            ++r->p;
            hi = -1;
            if (isDigit(*r->p) && !parseNumber(r, &hi))
                return false;
        }
        if (*r->p != '}')
            return fail(r, _SC(", or } expected"));
        ++r->p;
        n->min = lo, n->max = hi;
        return true;
    }
    default:
        return true;
    }
}

// Reads one element and any quantifier after it, then appends the node to seq. ^, $, \m and \b
// take no quantifier, so a '*' right after them is read as the next element, a literal.
bool parseElement(SQRex* r, std::vector<int>* seq)
{
    Node n;
    SQChar c = *r->p;
    switch (c) {
    case '(': {
        ++r->p;
        n.kind = Kind::Group;
        if (r->p[0] == 0)
            return fail(r, _SC("letter expected"));
        if (r->p[0] == '?') {
            if (r->p[1] != ':')
                return fail(r, _SC("expected paren"));
            r->p += 2;
        } else {
            // Captures are numbered in the order their parentheses open, from 1, because 0 is the
            // whole match.
            n.capture = r->captures++;
        }
        // Nesting deeper than kMaxDepth / 4 (750 groups) is refused.
        if (++r->parseDepth > kMaxDepth / 4)
            return fail(r, _SC("expression too complex"));
        if (!parseAlternatives(r, &n.alternatives))
            return false;
        --r->parseDepth;
        if (*r->p != ')')
            return fail(r, _SC("expected paren"));
        ++r->p;
        break;
    }
    case '[':
        ++r->p;
        if (!parseClass(r, &n))
            return false;
        break;
    case '.':
        ++r->p;
        n.kind = Kind::Any;
        break;
    case '^':
        ++r->p;
        n.kind = Kind::Bol;
        seq->push_back(addNode(r, std::move(n)));
        return true;
    case '$':
        ++r->p;
        n.kind = Kind::Eol;
        seq->push_back(addNode(r, std::move(n)));
        return true;
    case '\\':
        ++r->p;
        if (*r->p == 0)
            return fail(r, _SC("letter expected"));
        if (*r->p == 'm') {
            // \mXY: from an X to the Y that balances it, as in "\m()".
            if (r->p[1] == 0 || r->p[2] == 0)
                return fail(r, _SC("balanced chars expected"));
            n.kind = Kind::Balanced;
            n.ch = r->p[1];
            n.close = r->p[2];
            r->p += 3;
            seq->push_back(addNode(r, std::move(n)));
            return true;
        }
        if (*r->p == 'b' || *r->p == 'B') {
            n.kind = *r->p == 'b' ? Kind::WordBoundary : Kind::NotWordBoundary;
            ++r->p;
            seq->push_back(addNode(r, std::move(n)));
            return true;
        }
        if (isPredefLetter(*r->p)) {
            n.kind = Kind::Predef;
            n.ch = *r->p++;
        } else {
            n.ch = escapedChar(*r->p++);
        }
        break;
    case 0:
        return fail(r, _SC("letter expected"));
    default:
        ++r->p;
        n.ch = c;
        break;
    }
    const SQChar* before = r->p;
    if (!parseQuantifier(r, &n))
        return false;
    if (r->p != before && *r->p == '?') {
        n.lazy = true;
        ++r->p;
    }
    if (r->p != before && (*r->p == '*' || *r->p == '+' || *r->p == '?' || *r->p == '{'))
        return fail(r, _SC("unexpected character"));
    seq->push_back(addNode(r, std::move(n)));
    return true;
}

// The sequences separated by '|' become the alternatives, and an empty one is allowed, so "a|" can
// match empty. Parsing stops at ')' or at the end without consuming it, leaving the check to the
// caller.
bool parseAlternatives(SQRex* r, std::vector<std::vector<int>>* alternatives)
{
    alternatives->emplace_back();
    for (;;) {
        SQChar c = *r->p;
        // Outside any group, a ')' that starts an alternative stands for itself.
        if (c == ')' && r->parseDepth == 0 && alternatives->back().empty()) {
            Node n;
            n.ch = *r->p++;
            alternatives->back().push_back(addNode(r, std::move(n)));
            continue;
        }
        if (c == 0 || c == ')')
            return true;
        if (c == '|') {
            ++r->p;
            alternatives->emplace_back();
            continue;
        }
        if (!parseElement(r, &alternatives->back()))
            return false;
    }
}

} // namespace

// The root is a group with capture 0 and is added last, after every node inside it. A ')' left
// over at the top level, as in "a)", is an error, while ")a" reads the ')' as a literal.
bool parsePattern(SQRex* r)
{
    Node root;
    root.kind = Kind::Group;
    root.capture = 0;
    bool ok = parseAlternatives(r, &root.alternatives);
    if (ok && *r->p == ')')
        ok = fail(r, _SC("unexpected character"));
    if (!ok)
        return false;
    r->root = addNode(r, std::move(root));
    return true;
}

} // namespace QvSqStd::Rex
