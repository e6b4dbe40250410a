// Shared objects through the dynamic loader. Each module is opened with its own symbols kept
// local, so two plug-ins may define the same names without one seeing the other's.
#include "host/SharedModule.h"

#include <dlfcn.h>
#include <link.h>

namespace Quorvantis {

std::shared_ptr<SharedModule> SharedModule::open(const std::string& path)
{
    if (path.empty())
        return nullptr;
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return nullptr;
    link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map) {
        dlclose(handle);
        return nullptr;
    }
    return std::shared_ptr<SharedModule>(new SharedModule(handle, map));
}

SharedModule::~SharedModule()
{
    dlclose(handle_);
}

void* SharedModule::symbol(const char* name) const
{
    // dlsym also searches the module's dependencies; a hook found there is not the module's.
    void* address = dlsym(handle_, name);
    if (!address)
        return nullptr;
    Dl_info info;
    link_map* owner = nullptr;
    if (!dladdr1(address, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP) || owner != linkMap_)
        return nullptr;
    return address;
}

} // namespace Quorvantis
