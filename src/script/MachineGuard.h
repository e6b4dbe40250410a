// Limits that keep a runaway script from taking the process down with it. The machine itself
// ends runaway recursion with a catchable "stack overflow" (past 20,000 script frames or 90
// re-entries through native code); here the host sets the memory all machines together may
// hold, past which the process ends with a report instead of crashing.
#pragma once

#include <cstddef>

namespace Quorvantis::Script {

// Puts the limits in force: the memory limit (the default one unless set) and the fatal
// report for exhausted memory. Called before a machine is opened; calling it again is cheap.
void installMachineGuard();

// The memory all machines together may hold. The default is three quarters of the physical
// memory, so a runaway script ends with a report before the system has to kill it.
void setMemoryLimit(size_t bytes);
size_t memoryLimit();
// Bytes the machines hold now.
size_t memoryInUse();

} // namespace Quorvantis::Script
