// The regular expression matcher behind the regexp class and sqstd_rex_*: backtracking over
// the node tree with continuations. Recursion depth and total steps are bounded, so a hostile
// pattern or subject fails to match instead of overflowing the C stack or hanging.
#include "StdRegex.h"

#include <cstdlib>
#include <new>

using namespace QvSqStd;
using namespace QvSqStd::Rex;

// The letters come in pairs where the uppercase form negates; 'l' and 'u' have no negated form. An
// unknown letter matches nothing. The same test serves \d-style elements and entries inside
// classes.
bool QvSqStd::Rex::predefMatches(SQChar cls, SQChar c)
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

namespace {

// This is the same test as the 'w' class and decides \b and \B.
bool isWordChar(SQChar c) { return isAlnum(c) || c == '_'; }

// What to do once a sequence has matched up to a position.
struct Cont {
    enum Type { Seq, GroupIter } type;
    const std::vector<int>* seq; // Seq: where to go on
    // Seq: the position in seq at which matching resumes.
    size_t index;
    int node;                    // GroupIter: the repeated group
    int count;                   // GroupIter: iterations done before this one
    const SQChar* start;         // GroupIter: where this iteration began
    // The continuation after this one. Each Cont lives in the frame of the call that built it, so
    // the chain is valid only while those calls are active.
    const Cont* next;
};

bool matchSeq(SQRex* r, const std::vector<int>& seq, size_t index, const SQChar* pos, const Cont* k);
bool repeatGroup(SQRex* r, int node, int count, const SQChar* pos, const Cont* k);

// A null continuation means the whole pattern has matched: in full-match mode pos must be at the
// end, and match 0 records where the match stopped. A GroupIter continuation means one iteration
// of a group has just finished, and the group is offered another.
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
    // For example, in (a*)* on "b" the inner a* matches empty, and once the minimum is met that
    // iteration is refused. Empty iterations up to the minimum are still allowed, so ()\{3} can
    // succeed.
    if (pos == k->start && k->count + 1 > n.min)
        return false; // an empty iteration beyond the minimum would loop forever
    // A repeated group reports what its first iteration captured.
    if (n.capture < 0 || k->count > 0)
        return repeatGroup(r, k->node, k->count + 1, pos, k->next);
    // The earlier capture is saved and put back if the rest fails, so backtracking never leaves a
    // capture from an abandoned path. (a|b)+ on "ab" reports "a".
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
    // Once the step limit is hit, aborted stays set, and every later call fails at once until the
    // next match or search resets it.
    if (r->aborted)
        return false;
    if (++r->steps > r->maxSteps) {
        r->aborted = true;
        return false;
    }
    if (r->depth >= kMaxDepth)
        return false;
    // The frame address, not a local's: sanitizers may move locals off the native stack.
    const char* here = static_cast<const char*>(__builtin_frame_address(0));
    // The distance is taken in either direction from the frame where matchAt began, so the test
    // holds whichever way the stack grows.
    return r->stackBase == nullptr || std::labs(static_cast<long>(r->stackBase - here)) < kMaxStackBytes;
}

// The destructor undoes the increment on every return path of the function that holds the guard.
struct DepthGuard {
    SQRex* r;
    explicit DepthGuard(SQRex* rex) : r(rex) { ++r->depth; }
    ~DepthGuard() { --r->depth; }
};

// count is the number of iterations already finished. A lazy group first tries to stop once count
// reaches min, then tries one more iteration through each alternative in order. A greedy group
// tries the iterations first and stops last.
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
            // iter lives in this frame; matchSeq reaches it through runCont before this call
            // returns.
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

// For a class, the result is "found in a range" flipped by negated, so [^a-z] matches 'A'.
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

// Zero-width elements and fixed single characters advance inside the loop, so a literal run costs
// one stack frame. Recursion happens only for groups and repetitions, each of which hands the rest
// of the sequence on.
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
            // Only characters between bol and eol count, so the edges of the range act as non-word
            // characters.
            bool before = pos > r->bol && isWordChar(pos[-1]);
            bool after = pos < r->eol && isWordChar(*pos);
            // A boundary is where before and after differ; \B requires them to be equal.
            if ((before != after) != (n.kind == Kind::WordBoundary))
                return false;
            ++index;
            continue;
        }
        case Kind::Balanced: {
            // Nesting is counted from the opening character: \m() on "(a(b))c" stops just after
            // the last ')'. The closing character is tested first, so \m"" stops at the next
            // quote. Input that is never closed fails.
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
            // repeatGroup matches the group and then continues with the elements after it through
            // rest, so nothing remains to do in this loop.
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
                // Each count from min up to max tries the rest of the sequence; every extra
                // character is charged as a step.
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
        // Characters are given back one at a time: for a*a on "aaa", count is 3, the rest fails at
        // 3 and matches at 2.
        for (long c = count; c >= n.min; --c) {
            if (matchSeq(r, seq, index + 1, pos + c, k))
                return true;
            if (r->aborted)
                return false;
        }
        return false;
    }
}

// Clears all captures and tries the root alternatives in order. The first that succeeds wins, not
// the longest, and a failure leaves match 0 empty.
bool matchAt(SQRex* r, const SQChar* at)
{
    for (auto& m : r->matches)
        m = {nullptr, nullptr};
    r->matches[0].first = at;
    r->depth = 0;
    r->stackBase = static_cast<const char*>(__builtin_frame_address(0));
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

// A null pattern compiles as the empty pattern. On failure the error text comes from the parser
// and the object is freed, so the caller gets nullptr and owns nothing.
SQRex* sqstd_rex_compile(const SQChar* pattern, const SQChar** error)
{
    auto* r = new (std::nothrow) SQRex;
    if (!r) {
        if (error)
            *error = _SC("out of memory");
        return nullptr;
    }
    r->p = pattern ? pattern : _SC("");
    if (!parsePattern(r)) {
        if (error)
            *error = r->error;
        delete r;
        return nullptr;
    }
    // One slot per capture, including slot 0 for the whole match.
    r->matches.assign(static_cast<size_t>(r->captures), {nullptr, nullptr});
    return r;
}

void sqstd_rex_free(SQRex* exp) { delete exp; }

// The match is anchored at text and must end exactly at end. mustReachEnd is cleared afterwards so
// later searches are unaffected. The budget grows with the length: 1000 characters allow 2,050,000
// steps.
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
    // Every start from text_begin up to text_end is tried, the last allowing an empty match at the
    // end. All starts share one step budget, so an abort ends the search. bol stays at text_begin,
    // so ^ matches only at the first start.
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

// Index 0 is the whole match. A group that took part in no match gives a null begin and length 0.
SQBool sqstd_rex_getsubexp(SQRex* exp, SQInteger n, SQRexMatch* subexp)
{
    if (n < 0 || n >= exp->captures)
        return SQFalse;
    const auto& m = exp->matches[static_cast<size_t>(n)];
    subexp->begin = m.first;
    subexp->len = m.first && m.second ? m.second - m.first : 0;
    return SQTrue;
}
