// Library list: registration order is the order of every hook call.
#include "script/Library.h"

namespace Quorvantis {

bool LibraryList::load(std::shared_ptr<Library> library)
{
    if (!library || !library->onLoad(m_vm))
        return false;
    m_libraries.push_back(std::move(library));
    return true;
}

void LibraryList::beginFrame()
{
    for (const auto& library : m_libraries)
        library->onBeginFrame(m_vm);
}

void LibraryList::endFrame()
{
    for (const auto& library : m_libraries)
        library->onEndFrame(m_vm);
}

void LibraryList::unload()
{
    for (const auto& library : m_libraries)
        library->onUnload(m_vm);
    m_libraries.clear();
}

} // namespace Quorvantis
