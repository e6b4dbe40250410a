// The compiled form of a regular expression, shared by its parser (StdRegexParse.cpp) and its
// matcher (StdRegex.cpp): a tree of nodes, each a character test, an anchor or a group of
// alternatives, with its repetition.
#pragma once

#include "StdUtil.h"
#include "sqstdstring.h"

#include <utility>
#include <vector>

namespace QvSqStd::Rex {

// Recursion deeper than this fails the path that needs it (a long repeated group matches
// fewer times); a search taking more steps than the base plus so many per subject character
// gives up and reports no match.
constexpr int kMaxDepth = 3000;
// The same bound in bytes of native stack, for builds whose frames are large (sanitizers).
constexpr long kMaxStackBytes = 4L << 20;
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

bool predefMatches(SQChar cls, SQChar c);

} // namespace QvSqStd::Rex

struct SQRex {
    std::vector<QvSqStd::Rex::Node> nodes;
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
    const char* stackBase = nullptr; // the native stack where matching began
    long steps = 0;
    long maxSteps = 0;
    bool aborted = false;
};

namespace QvSqStd::Rex {

// Parses r->p into r->nodes and r->root; false with r->error set on a bad pattern.
bool parsePattern(SQRex* r);

} // namespace QvSqStd::Rex
