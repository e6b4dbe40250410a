// The host's side of the machine's limits (sqlimits.h): the allocation limit and the handler
// that runs when an allocation would pass it or the system has no more memory. The machine
// cannot go on after a refused allocation, so the handler ends the process with its report.
#include "script/MachineGuard.h"

#include "script/Output.h"

#include <sqlimits.h>
#include <unistd.h>

#include <cstdint>

namespace Quorvantis::Script {

namespace {

bool g_limitSet = false;

size_t defaultLimit()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return SIZE_MAX;
    return static_cast<size_t>(pages) / 4 * 3 * static_cast<size_t>(pageSize);
}

[[noreturn]] void outOfMemory(SQUnsignedInteger)
{
    endWithFatalError("out of memory");
}

// The machine's own "no limit" is 0; the host's is SIZE_MAX.
void applyLimit(size_t bytes)
{
    sq_setallocationlimit(bytes == SIZE_MAX ? 0 : static_cast<SQUnsignedInteger>(bytes));
    g_limitSet = true;
}

} // namespace

void installMachineGuard()
{
    sq_setoutofmemoryhandler(outOfMemory);
    if (!g_limitSet)
        applyLimit(defaultLimit());
}

void setMemoryLimit(size_t bytes)
{
    sq_setoutofmemoryhandler(outOfMemory);
    applyLimit(bytes ? bytes : SIZE_MAX);
}

size_t memoryLimit()
{
    if (!g_limitSet)
        installMachineGuard();
    const SQUnsignedInteger limit = sq_getallocationlimit();
    return limit == 0 ? SIZE_MAX : static_cast<size_t>(limit);
}

size_t memoryInUse()
{
    return static_cast<size_t>(sq_getallocatedbytes());
}

} // namespace Quorvantis::Script
