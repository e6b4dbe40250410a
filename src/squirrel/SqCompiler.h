// The one-pass compiler: reads tokens and emits instructions straight into a function
// prototype; nested functions get prototypes of their own.
#pragma once

#include "SqState.h"

// Compiles a whole script into the prototype of its `main` function. On failure returns null
// and fills `error` (and `line`, `column`).
SQFunctionProto* sqCompile(SQVM* v, SQLEXREADFUNC read, SQUserPointer up, const SQChar* sourcename,
                           std::string& error, SQInteger& line, SQInteger& column);

// A source held in memory, read by `sqReadBuffer`. The lexer recognises this reader and scans
// the characters in place instead of calling it once per character.
struct SqBufferSource {
    const SQChar* s;
    SQInteger size;
    SQInteger pos;
};
SQInteger sqReadBuffer(SQUserPointer up);

// Compile-time limit on the nesting of expressions and statements, so a hostile script gets
// an error instead of overflowing the C stack.
constexpr int kMaxCompileNesting = 400;
