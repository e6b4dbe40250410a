// The regexp class of the string library.
#pragma once

#include "StdUtil.h"

namespace QvSqStd {

// Adds the class "regexp" to the table at `table`.
void registerRegexpClass(HSQUIRRELVM v, SQInteger table);

} // namespace QvSqStd
