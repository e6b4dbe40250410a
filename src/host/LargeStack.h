// The stack the host runs on. The script machine frees a nested value (an array in an array
// in ...) by recursion, and compiles nested source the same way, so the depth it can handle
// is set by the native stack. The host therefore runs on a thread whose stack is as large as
// the machine's memory: a value small enough to build is small enough to free. What scripts
// see does not change; only the native stack is larger.
#pragma once

#include <functional>

namespace Quorvantis {

// Runs body on its own thread with the large stack and ends the process there with its
// result, so that what the thread set up lives until the end, as on the main thread. When no
// such stack can be had, runs body on the calling thread and returns its result. Overflowing
// even the large stack ends the process with the fatal report "stack overflow" instead of a
// crash without a word.
int runOnLargeStack(const std::function<int()>& body);

} // namespace Quorvantis
