// What the System library needs of a plug-in module: its four hooks, and the one loader that
// turns a module name into a loaded, set-up plug-in. The host installs the module-backed
// loader; until it does, no plug-in loads.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Quorvantis {

class IPlugin {
public:
    virtual ~IPlugin() = default;
    // True when the module has no onLoad or its onLoad succeeded.
    virtual bool onLoad() = 0;
    virtual void onUnload() = 0;
    virtual void onBeginFrame() = 0;
    virtual void onEndFrame() = 0;
};

// Loads and sets up the module `name`; an empty handle when it does not load or refuses.
using PluginLoader = std::function<std::shared_ptr<IPlugin>(const std::u16string& name)>;

// Replaces the loader that `import` uses; an empty loader restores the default (loads nothing).
void setPluginLoader(PluginLoader loader);
std::shared_ptr<IPlugin> loadPlugin(const std::u16string& name);

} // namespace Quorvantis
