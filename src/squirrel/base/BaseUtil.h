// Helpers shared by the base functions and the default delegates: registration tables,
// argument reading, the language's equality for `find`, index ranges for `slice`-like calls.
// Everything here works through the public API only, for both character widths.
#pragma once

#include "SqHooks.h"

#include <string>

namespace QvSqBase {

using SqText = std::basic_string<SQChar>;

// Creates a native closure for every entry (up to the one with a null name) and adds it as a
// slot of the table on top of the stack.
void registerFunctions(HSQUIRRELVM v, const SQRegFunction* fns);

// Pushes `fns` as a new table and makes it the default delegate of each listed type.
void installDelegate(HSQUIRRELVM v, const SQRegFunction* fns, const SQObjectType* types, int ntypes);

// Reads an integer or a float argument as an integer (the `n` type mask lets both through).
SQInteger intArg(HSQUIRRELVM v, SQInteger idx);

// Float to integer as the hardware does it: out-of-range values and NaN give the most negative
// integer instead of undefined behaviour.
SQInteger floatToInt(SQFloat f);

// The raw type name `type()` and `typeof` without metamethods print.
const SQChar* rawTypeName(SQObjectType t);

// The language's `==` for `find`: numbers across integer and float, strings by content,
// everything else (class instances included) by identity.
bool sameValue(HSQUIRRELVM v, SQInteger a, SQInteger b);

// Turns `start`/`end` arguments at `startIdx`/`startIdx+1` (negative counts from the end, end
// defaulting to `len`) into a range; on failure raises the script error and returns false.
bool sliceRange(HSQUIRRELVM v, SQInteger startIdx, SQInteger len, SQInteger& start, SQInteger& end);

// Pushes the table `getstackinfos` returns for `level` of `target`'s call stack onto `v`, or null.
void pushStackInfos(HSQUIRRELVM v, HSQUIRRELVM target, SQInteger level);

// `tostring` and `weakref`, shared by the delegates of every type.
SQInteger delegateToString(HSQUIRRELVM v);
SQInteger delegateWeakRef(HSQUIRRELVM v);

// Raw slot access (no delegation, no metamethods) shared by tables, classes and instances.
SQInteger rawGet(HSQUIRRELVM v);
SQInteger rawSet(HSQUIRRELVM v);
SQInteger rawIn(HSQUIRRELVM v);

// The default delegates, one registration table per type (each file holds one).
extern const SQRegFunction numberDelegate[];
extern const SQRegFunction stringDelegate[];
extern const SQRegFunction tableDelegate[];
extern const SQRegFunction arrayDelegate[];
extern const SQRegFunction functionDelegate[];
extern const SQRegFunction generatorDelegate[];
extern const SQRegFunction threadDelegate[];
extern const SQRegFunction classDelegate[];
extern const SQRegFunction instanceDelegate[];
extern const SQRegFunction weakrefDelegate[];

} // namespace QvSqBase
