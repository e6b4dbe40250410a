// The regular expression engine behind the regexp class and sqstd_rex_*: a pattern compiled
// to a small tree, matched by backtracking. Recursion depth and total steps are bounded, so a
// hostile pattern or subject fails to match instead of overflowing the C stack or hanging.
#include "StdUtil.h"
#include "sqstdstring.h"

#include <new>
#include <utility>
#include <vector>

using namespace QvSqStd;

namespace {

// Recursion deeper than this fails the path that needs it (a long repeated group matches
// fewer times); a search taking more steps than the base plus so many per subject character
// gives up and reports no match.
constexpr int kMaxDepth = 3000;
constexpr long kBaseSteps = 2000000;
constexpr long kStepsPerChar = 50;
constexpr int kMaxRepeat = 0xFFFFFF;

enum class Kind { Char, Any, Class, Predef, Bol, Eol, WordBoundary, NotWordBoundary, Balanced, Group };

struct Range {
    SQChar lo, hi;
    SQChar predef; // nonzero: a predefined class letter instead of a range
};

struct Node {
    Kind kind = Kind::Char;
    SQChar ch = 0;              // Char; Predef letter; Balanced opening character
    SQChar close = 0;           // Balanced closing character
    bool negated = false;       // Class
    std::vector<Range> ranges;  // Class
    int capture = -1;           // Group: capture index, -1 for (?:)
    std::vector<std::vector<int>> alternatives; // Group: sequences of node indices
    int min = 1, max = 1;       // repetition; max -1 is unbounded
    bool lazy = false;          // a '?' after the repetition: as few times as will do
};

bool predefMatches(SQChar cls, SQChar c)
{
    switch (cls) {
    case 'a': return isAlpha(c);
    case 'A': return !isAlpha(c);
    case 'w': return isAlnum(c) || c == '_';
    case 'W': return !(isAlnum(c) || c == '_');
    case 's': return isSpace(c);
    case 'S': return !isSpace(c);
    case 'd': return isDigit(c);
    case 'D': return !isDigit(c);
    case 'x': return isXDigit(c);
    case 'X': return !isXDigit(c);
    case 'c': return isCntrl(c);
    case 'C': return !isCntrl(c);
    case 'p': return isPunct(c);
    case 'P': return !isPunct(c);
    case 'l': return isLower(c);
    case 'u': return isUpper(c);
    default: return false;
    }
}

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

bool isWordChar(SQChar c) { return isAlnum(c) || c == '_'; }

} // namespace

struct SQRex {
    std::vector<Node> nodes;
    int root = -1;
    int captures = 1;
    std::vector<std::pair<const SQChar*, const SQChar*>> matches;

    // Compilation state.
    const SQChar* p = nullptr;
    const SQChar* error = nullptr;
    int parseDepth = 0;

    // Matching state.
    const SQChar* bol = nullptr;
    const SQChar* eol = nullptr;
    const SQChar* end = nullptr;
    bool mustReachEnd = false;
    int depth = 0;
    long steps = 0;
    long maxSteps = 0;
    bool aborted = false;
};

namespace {

int addNode(SQRex* r, Node n)
{
    r->nodes.push_back(std::move(n));
    return static_cast<int>(r->nodes.size()) - 1;
}

bool fail(SQRex* r, const SQChar* message)
{
    if (!r->error)
        r->error = message;
    return false;
}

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
    ++r->p;
    return true;
}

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
            n.capture = r->captures++;
        }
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

// What to do once a sequence has matched up to a position.
struct Cont {
    enum Type { Seq, GroupIter } type;
    const std::vector<int>* seq; // Seq: where to go on
    size_t index;
    int node;                    // GroupIter: the repeated group
    int count;                   // GroupIter: iterations done before this one
    const SQChar* start;         // GroupIter: where this iteration began
    const Cont* next;
};

bool matchSeq(SQRex* r, const std::vector<int>& seq, size_t index, const SQChar* pos, const Cont* k);
bool repeatGroup(SQRex* r, int node, int count, const SQChar* pos, const Cont* k);

bool runCont(SQRex* r, const Cont* k, const SQChar* pos)
{
    if (!k) {
        if (r->mustReachEnd && pos != r->end)
            return false;
        r->matches[0].second = pos;
        return true;
    }
    if (k->type == Cont::Seq)
        return matchSeq(r, *k->seq, k->index, pos, k->next);
    const Node& n = r->nodes[static_cast<size_t>(k->node)];
    if (pos == k->start && k->count + 1 > n.min)
        return false; // an empty iteration beyond the minimum would loop forever
    // A repeated group reports what its first iteration captured.
    if (n.capture < 0 || k->count > 0)
        return repeatGroup(r, k->node, k->count + 1, pos, k->next);
    auto saved = r->matches[static_cast<size_t>(n.capture)];
    r->matches[static_cast<size_t>(n.capture)] = {k->start, pos};
    if (repeatGroup(r, k->node, k->count + 1, pos, k->next))
        return true;
    r->matches[static_cast<size_t>(n.capture)] = saved;
    return false;
}

// Too many steps abandons the whole search; too deep only this path, so a long repetition
// of a group ends early (and the match is shorter) instead of failing outright.
bool stepOk(SQRex* r)
{
    if (r->aborted)
        return false;
    if (++r->steps > r->maxSteps) {
        r->aborted = true;
        return false;
    }
    return r->depth < kMaxDepth;
}

struct DepthGuard {
    SQRex* r;
    explicit DepthGuard(SQRex* rex) : r(rex) { ++r->depth; }
    ~DepthGuard() { --r->depth; }
};

bool repeatGroup(SQRex* r, int node, int count, const SQChar* pos, const Cont* k)
{
    if (!stepOk(r))
        return false;
    DepthGuard guard(r);
    const Node& n = r->nodes[static_cast<size_t>(node)];
    if (n.lazy && count >= n.min) {
        if (runCont(r, k, pos))
            return true;
        if (r->aborted)
            return false;
    }
    if (n.max < 0 || count < n.max) {
        for (const auto& alt : n.alternatives) {
            Cont iter{Cont::GroupIter, nullptr, 0, node, count, pos, k};
            if (matchSeq(r, alt, 0, pos, &iter))
                return true;
            if (r->aborted)
                return false;
        }
    }
    if (!n.lazy && count >= n.min)
        return runCont(r, k, pos);
    return false;
}

bool singleMatches(const Node& n, SQChar c)
{
    switch (n.kind) {
    case Kind::Char: return c == n.ch;
    case Kind::Any: return true;
    case Kind::Predef: return predefMatches(n.ch, c);
    case Kind::Class: {
        bool in = false;
        for (const auto& range : n.ranges) {
            if (range.predef ? predefMatches(range.predef, c) : (c >= range.lo && c <= range.hi)) {
                in = true;
                break;
            }
        }
        return in != n.negated;
    }
    default: return false;
    }
}

bool matchSeq(SQRex* r, const std::vector<int>& seq, size_t index, const SQChar* pos, const Cont* k)
{
    if (!stepOk(r))
        return false;
    DepthGuard guard(r);
    for (;;) {
        if (index == seq.size())
            return runCont(r, k, pos);
        const Node& n = r->nodes[static_cast<size_t>(seq[index])];
        switch (n.kind) {
        case Kind::Bol:
            if (pos != r->bol)
                return false;
            ++index;
            continue;
        case Kind::Eol:
            if (pos != r->eol)
                return false;
            ++index;
            continue;
        case Kind::WordBoundary:
        case Kind::NotWordBoundary: {
            bool before = pos > r->bol && isWordChar(pos[-1]);
            bool after = pos < r->eol && isWordChar(*pos);
            if ((before != after) != (n.kind == Kind::WordBoundary))
                return false;
            ++index;
            continue;
        }
        case Kind::Balanced: {
            if (pos >= r->eol || *pos != n.ch)
                return false;
            long open = 1;
            const SQChar* p = pos + 1;
            for (; p < r->eol && open > 0; ++p) {
                if (*p == n.close)
                    --open;
                else if (*p == n.ch)
                    ++open;
            }
            r->steps += p - pos;
            if (open > 0 || !stepOk(r))
                return false;
            pos = p;
            ++index;
            continue;
        }
        case Kind::Group: {
            Cont rest{Cont::Seq, &seq, index + 1, 0, 0, nullptr, k};
            return repeatGroup(r, seq[index], 0, pos, &rest);
        }
        default:
            break;
        }
        // A single-character element: take as many as allowed, then give back one at a time.
        if (n.min == 1 && n.max == 1) {
            if (pos >= r->eol || !singleMatches(n, *pos))
                return false;
            ++pos;
            ++index;
            continue;
        }
        if (n.lazy) {
            // As few as allowed first, then one more at a time.
            for (long c = 0;; ++c) {
                if (c >= n.min) {
                    if (matchSeq(r, seq, index + 1, pos + c, k))
                        return true;
                    if (r->aborted || (n.max >= 0 && c >= n.max))
                        return false;
                }
                if (pos + c >= r->eol || !singleMatches(n, pos[c]) || !stepOk(r))
                    return false;
            }
        }
        long count = 0;
        while (pos + count < r->eol && (n.max < 0 || count < n.max) && singleMatches(n, pos[count]))
            ++count;
        r->steps += count; // scanning counts too, or a search could rescan the subject forever
        if (!stepOk(r))
            return false;
        if (count < n.min)
            return false;
        for (long c = count; c >= n.min; --c) {
            if (matchSeq(r, seq, index + 1, pos + c, k))
                return true;
            if (r->aborted)
                return false;
        }
        return false;
    }
}

bool matchAt(SQRex* r, const SQChar* at)
{
    for (auto& m : r->matches)
        m = {nullptr, nullptr};
    r->matches[0].first = at;
    r->depth = 0;
    const Node& root = r->nodes[static_cast<size_t>(r->root)];
    for (const auto& alt : root.alternatives) {
        if (matchSeq(r, alt, 0, at, nullptr))
            return true;
        if (r->aborted)
            return false;
    }
    r->matches[0] = {nullptr, nullptr};
    return false;
}

} // namespace

SQRex* sqstd_rex_compile(const SQChar* pattern, const SQChar** error)
{
    auto* r = new (std::nothrow) SQRex;
    if (!r) {
        if (error)
            *error = _SC("out of memory");
        return nullptr;
    }
    r->p = pattern ? pattern : _SC("");
    Node root;
    root.kind = Kind::Group;
    root.capture = 0;
    bool ok = parseAlternatives(r, &root.alternatives);
    if (ok && *r->p == ')')
        ok = fail(r, _SC("unexpected character"));
    if (!ok) {
        if (error)
            *error = r->error;
        delete r;
        return nullptr;
    }
    r->root = addNode(r, std::move(root));
    r->matches.assign(static_cast<size_t>(r->captures), {nullptr, nullptr});
    return r;
}

void sqstd_rex_free(SQRex* exp) { delete exp; }

bool QvSqStd::rexMatchRange(SQRex* exp, const SQChar* text, const SQChar* end)
{
    exp->bol = text;
    exp->eol = exp->end = end;
    exp->mustReachEnd = true;
    exp->steps = 0;
    exp->maxSteps = kBaseSteps + kStepsPerChar * (end - text);
    exp->aborted = false;
    bool ok = matchAt(exp, text);
    exp->mustReachEnd = false;
    return ok;
}

SQBool sqstd_rex_match(SQRex* exp, const SQChar* text)
{
    return QvSqStd::rexMatchRange(exp, text, text + sqLength(text)) ? SQTrue : SQFalse;
}

SQBool sqstd_rex_searchrange(SQRex* exp, const SQChar* text_begin, const SQChar* text_end, const SQChar** out_begin, const SQChar** out_end)
{
    exp->bol = text_begin;
    exp->eol = exp->end = text_end;
    exp->mustReachEnd = false;
    exp->steps = 0;
    exp->maxSteps = kBaseSteps + kStepsPerChar * (text_end - text_begin);
    exp->aborted = false;
    for (const SQChar* at = text_begin; at <= text_end; ++at) {
        if (matchAt(exp, at)) {
            if (out_begin)
                *out_begin = exp->matches[0].first;
            if (out_end)
                *out_end = exp->matches[0].second;
            return SQTrue;
        }
        if (exp->aborted)
            break;
    }
    return SQFalse;
}

SQBool sqstd_rex_search(SQRex* exp, const SQChar* text, const SQChar** out_begin, const SQChar** out_end)
{
    return sqstd_rex_searchrange(exp, text, text + sqLength(text), out_begin, out_end);
}

SQInteger sqstd_rex_getsubexpcount(SQRex* exp) { return exp->captures; }

SQBool sqstd_rex_getsubexp(SQRex* exp, SQInteger n, SQRexMatch* subexp)
{
    if (n < 0 || n >= exp->captures)
        return SQFalse;
    const auto& m = exp->matches[static_cast<size_t>(n)];
    subexp->begin = m.first;
    subexp->len = m.first && m.second ? m.second - m.first : 0;
    return SQTrue;
}
