// The stack check run on compiled code read from a file before it may run.
#pragma once

#include "SqObject.h"

// True when every path through `p` (not its nested functions) uses the value stack soundly.
bool sqCheckStackUse(const SQFunctionProto* p);
