// A shared object loaded into the process (dlopen), with lookup of the symbols it defines
// itself. The only file pair of the host that includes <dlfcn.h>.
#pragma once

#include <memory>
#include <string>

namespace Quorvantis {

class SharedModule {
public:
    // Loads the file at `path` (a name without a slash is searched on the system's library
    // path) with every symbol bound at once; empty when it does not load.
    static std::shared_ptr<SharedModule> open(const std::string& path);
    // Releases the module (dlclose); its code is gone once no other loader holds it.
    ~SharedModule();
    SharedModule(const SharedModule&) = delete;
    SharedModule& operator=(const SharedModule&) = delete;

    // The address of `name` when this module defines it; null when it is missing or comes
    // from one of the libraries the module depends on.
    void* symbol(const char* name) const;

private:
    SharedModule(void* handle, const void* linkMap) : handle_(handle), linkMap_(linkMap) {}

    void* handle_;
    const void* linkMap_; // identifies the module among the loaded objects
};

} // namespace Quorvantis
