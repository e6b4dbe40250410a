// The base of every native library and the list that holds the loaded libraries in
// registration order: load once, frame hooks each frame, unload in the same order.
#pragma once

#include <squirrel.h>

#include <memory>
#include <vector>

namespace Quorvantis {

class Library {
public:
    virtual ~Library() = default;
    // Registers the library in the machine; false if the library is not usable.
    virtual bool onLoad(HSQUIRRELVM v) { return true; }
    virtual void onUnload(HSQUIRRELVM v) {}
    virtual void onBeginFrame(HSQUIRRELVM v) {}
    virtual void onEndFrame(HSQUIRRELVM v) {}
};

// The loaded libraries of one machine, in registration order.
class LibraryList {
public:
    explicit LibraryList(HSQUIRRELVM v) : m_vm(v) {}
    LibraryList(const LibraryList&) = delete;
    LibraryList& operator=(const LibraryList&) = delete;

    HSQUIRRELVM vm() const { return m_vm; }
    // Calls onLoad; keeps the library when it returns true. An empty handle is refused.
    bool load(std::shared_ptr<Library> library);
    void beginFrame();
    void endFrame();
    // onUnload on every library, first registered first, then drops them all.
    void unload();
    const std::vector<std::shared_ptr<Library>>& libraries() const { return m_libraries; }

private:
    HSQUIRRELVM m_vm;
    std::vector<std::shared_ptr<Library>> m_libraries;
};

} // namespace Quorvantis
