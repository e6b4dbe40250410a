// The one-pass compiler: reads tokens and emits instructions straight into a function
// prototype; nested functions get prototypes of their own.
#pragma once

#include "SqState.h"

// Compiles a whole script into the prototype of its `main` function. On failure returns null
// and fills `error` (and `line`, `column`).
SQFunctionProto* sqCompile(SQVM* v, SQLEXREADFUNC read, SQUserPointer up, const SQChar* sourcename,
                           std::string& error, SQInteger& line, SQInteger& column);

// Compile-time limit on the nesting of expressions and statements, so a hostile script gets
// an error instead of overflowing the C stack.
constexpr int kMaxCompileNesting = 400;
