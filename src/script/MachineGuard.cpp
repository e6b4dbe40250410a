// The guard over the Squirrel library: its memory functions (sq_vm_malloc, sq_vm_realloc,
// sq_vm_free), which the library lets its host provide, and its call set-up SQVM::StartCall,
// which it calls through its symbol table. Both are defined here, so the dynamic linker binds
// the library's calls to them; StartCall checks the depth and hands on to the library's own.
#include "script/MachineGuard.h"

#include "script/Output.h"

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

namespace Quorvantis::Script {

namespace {

std::atomic<size_t> g_inUse{0};
std::atomic<size_t> g_limit{0};  // 0 until set or first needed

size_t defaultLimit()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return SIZE_MAX;
    return static_cast<size_t>(pages) / 4 * 3 * static_cast<size_t>(pageSize);
}

} // namespace

void setMemoryLimit(size_t bytes)
{
    g_limit.store(bytes ? bytes : SIZE_MAX, std::memory_order_relaxed);
}

size_t memoryLimit()
{
    size_t limit = g_limit.load(std::memory_order_relaxed);
    if (limit == 0) {
        limit = defaultLimit();
        g_limit.store(limit, std::memory_order_relaxed);
    }
    return limit;
}

size_t memoryInUse()
{
    return g_inUse.load(std::memory_order_relaxed);
}

namespace {

// Counts bytes the machines take; false (and nothing counted) past the limit.
bool take(size_t bytes)
{
    const size_t before = g_inUse.fetch_add(bytes, std::memory_order_relaxed);
    if (before + bytes <= memoryLimit() && before + bytes >= before)
        return true;
    g_inUse.fetch_sub(bytes, std::memory_order_relaxed);
    return false;
}

void give(size_t bytes)
{
    g_inUse.fetch_sub(bytes, std::memory_order_relaxed);
}

[[noreturn]] void outOfMemory()
{
    endWithFatalError("out of memory");
}

} // namespace

} // namespace Quorvantis::Script

#if QV_SQUIRREL_CODEBLOCKS

using namespace Quorvantis::Script;

// The library calls these for every allocation of every machine, with the sizes it asked for.
// It cannot handle a failure, so there is none: past the limit, or when the system refuses,
// the process ends with its report.
void* sq_vm_malloc(SQUnsignedInteger size)
{
    if (!take(size))
        outOfMemory();
    void* p = std::malloc(size);
    if (!p && size)
        outOfMemory();
    return p;
}

namespace {

// The library grows a machine's stack to exactly what the next frame needs, one frame at a
// time, which copies the whole stack again and again as it deepens. A large block that grows
// is therefore given room to grow into (half again its size), and growth within that room
// costs nothing. Only blocks of this size or more have room, so small ones never look here.
constexpr size_t kRoomFrom = size_t(1) << 20;

struct Rooms {
    std::mutex mutex;
    std::unordered_map<void*, size_t> capacity;  // of blocks given room, by address
};

Rooms& rooms()
{
    static Rooms* r = new Rooms();  // never destroyed: machines may close during exit
    return *r;
}

} // namespace

void* sq_vm_realloc(void* p, SQUnsignedInteger oldsize, SQUnsignedInteger size)
{
    if (size > oldsize && !take(size - oldsize))
        outOfMemory();
    if (size < oldsize)
        give(oldsize - size);
    if (oldsize < kRoomFrom && size < kRoomFrom) {
        void* moved = std::realloc(p, size);
        if (!moved && size)
            outOfMemory();
        return moved;
    }
    Rooms& r = rooms();
    std::lock_guard<std::mutex> lock(r.mutex);
    const auto it = r.capacity.find(p);
    if (it != r.capacity.end() && size <= it->second && size >= kRoomFrom)
        return p;
    const size_t capacity = size >= kRoomFrom ? size + size / 2 : size;
    void* moved = std::realloc(p, capacity);
    if (!moved && capacity)
        outOfMemory();
    if (it != r.capacity.end())
        r.capacity.erase(it);
    if (capacity != size)
        r.capacity[moved] = capacity;
    return moved;
}

void sq_vm_free(void* p, SQUnsignedInteger size)
{
    give(size);
    if (size >= kRoomFrom) {
        Rooms& r = rooms();
        std::lock_guard<std::mutex> lock(r.mutex);
        r.capacity.erase(p);
    }
    std::free(p);
}

namespace {

// SQVM::StartCall(SQClosure*, SQInteger target, SQInteger args, SQInteger stackbase, bool tailcall),
// a member function, called as the platform's ABI calls one: `this` first.
using StartCall = bool (*)(HSQUIRRELVM, void*, SQInteger, SQInteger, SQInteger, bool);
constexpr char kStartCall[] = "_ZN4SQVM9StartCallEP9SQClosurexxxb";

// Found at the first call: a plain pointer keeps the path of every call a few instructions.
std::atomic<StartCall> g_libraryStartCall{nullptr};

StartCall libraryStartCall()
{
    StartCall call = g_libraryStartCall.load(std::memory_order_relaxed);
    if (!call) {
        call = reinterpret_cast<StartCall>(dlsym(RTLD_NEXT, kStartCall));
        g_libraryStartCall.store(call, std::memory_order_relaxed);
    }
    return call;
}

[[gnu::cold, gnu::noinline]] bool overflow(HSQUIRRELVM v)
{
    sq_throwerror(v, "stack overflow");
    return false;
}

[[gnu::cold, gnu::noinline]] bool firstStartCall(HSQUIRRELVM v, void* closure, SQInteger target, SQInteger args,
                                                 SQInteger stackbase, bool tailcall)
{
    const StartCall call = libraryStartCall();
    if (!call)
        endWithFatalError("the script library has no SQVM::StartCall");
    return call(v, closure, target, args, stackbase, tailcall);
}

} // namespace

bool guardedStartCall(HSQUIRRELVM v, void* closure, SQInteger target, SQInteger args, SQInteger stackbase,
                      bool tailcall) __asm__("_ZN4SQVM9StartCallEP9SQClosurexxxb");

// Every call of a script function starts here. A frame too deep fails before anything was
// set up, exactly as an error raised at the call itself: the caller's try catches it.
bool guardedStartCall(HSQUIRRELVM v, void* closure, SQInteger target, SQInteger args, SQInteger stackbase,
                      bool tailcall)
{
    if (stackbase > kMaxStackSlots) [[unlikely]]
        return overflow(v);
    const StartCall call = g_libraryStartCall.load(std::memory_order_relaxed);
    if (!call) [[unlikely]]
        return firstStartCall(v, closure, target, args, stackbase, tailcall);
    return call(v, closure, target, args, stackbase, tailcall);
}

bool Quorvantis::Script::machineGuardActive()
{
    return libraryStartCall() != nullptr;
}

#else

bool Quorvantis::Script::machineGuardActive()
{
    return false;
}

#endif
