// The process-wide plug-in loader used by `import`. Until the host installs the module-backed
// one, every name fails to load.
#include "script/SystemPlugin.h"

#include <utility>

namespace Quorvantis {

namespace {

PluginLoader& currentLoader()
{
    static PluginLoader loader;
    return loader;
}

} // namespace

void setPluginLoader(PluginLoader loader)
{
    currentLoader() = std::move(loader);
}

std::shared_ptr<IPlugin> loadPlugin(const std::u16string& name)
{
    const PluginLoader& loader = currentLoader();
    return loader ? loader(name) : nullptr;
}

} // namespace Quorvantis
