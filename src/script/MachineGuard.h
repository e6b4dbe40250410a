// Limits that keep a runaway script from taking the process down with it: the depth of
// script calls, which ends in a catchable "stack overflow" error, and the memory that the
// machines hold, past which (or when the system has no more) the process ends with a report
// instead of crashing. The Squirrel library's own allocator and call set-up are replaced at
// link time; only the shared Code::Blocks build offers both, so other builds go unguarded.
#pragma once

#include <squirrel.h>

#include <cstddef>

namespace Quorvantis::Script {

// A script function's frame may begin at most this many value slots deep on a machine's
// stack (16 MiB of values): a few hundred thousand nested calls, far beyond real programs.
inline constexpr SQInteger kMaxStackSlots = SQInteger(1) << 20;

// True when this build enforces the limits (see above).
bool machineGuardActive();

// The memory all machines together may hold. The default is three quarters of the physical
// memory, so a runaway script ends with a report before the system has to kill it.
void setMemoryLimit(size_t bytes);
size_t memoryLimit();
// Bytes the machines hold now.
size_t memoryInUse();

} // namespace Quorvantis::Script
