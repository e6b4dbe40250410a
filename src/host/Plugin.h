// A native plug-in module in the host: loading and set-up (onSetup), then its optional
// onLoad, frame hooks and onUnload, all called on the host thread.
#pragma once

#include "quorvantis/plugin.h"
#include "script/SystemPlugin.h"

#include <filesystem>
#include <memory>
#include <string>

namespace Quorvantis {

class GlobalTablesSnapshot;
class SharedModule;

class Plugin final : public IPlugin {
public:
    // Loads the module that `name` stands for (PluginModuleSearch, from `programFolder`),
    // and calls its onSetup with the current window and machine. Empty when the module does
    // not load, has no onSetup of its own, or refuses; whatever a refusing module put into the
    // root or constant table is taken out again before the module is released.
    static std::shared_ptr<Plugin> load(const std::u16string& name, const std::filesystem::path& programFolder);

    // Releases the module, unless onLoad accepted the plug-in: the machine may still hold its
    // functions and release hooks, so that module stays until releasePluginModules().
    ~Plugin() override;
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

    // True without an onLoad, else when it returned 0. On failure the global tables are put
    // back as they were before onSetup.
    bool onLoad() override;
    void onUnload() override;
    void onBeginFrame() override;
    void onEndFrame() override;

private:
    Plugin(std::shared_ptr<SharedModule> module, HSQUIRRELVM vm);
    // Calls a hook, dropping whatever it left on the machine's stack.
    void call(QvPluginHook hook) const;
    // Puts the global tables back as they were before onSetup.
    void undoSetup();

    std::shared_ptr<SharedModule> module_;
    HSQUIRRELVM vm_;
    QvPluginSetup setup_{};
    std::unique_ptr<GlobalTablesSnapshot> beforeSetup_; // until onLoad has answered
    bool accepted_ = false;
    QvPluginOnLoad onLoad_ = nullptr;
    QvPluginHook onUnload_ = nullptr;
    QvPluginHook onBeginFrame_ = nullptr;
    QvPluginHook onEndFrame_ = nullptr;
};

// Makes import load plug-ins with Plugin::load, looking first in this program folder.
void installPluginLoader(const std::filesystem::path& programFolder);

// Releases the modules of accepted plug-ins; called once the main machine is closed.
void releasePluginModules();

} // namespace Quorvantis
