// Plug-in modules: found by name, set up through onSetup with the API table, kept while the
// program runs. Modules of accepted plug-ins outlive the plug-in objects until the machine
// that holds their functions is closed.
#include "host/Plugin.h"

#include "host/GlobalTablesSnapshot.h"
#include "host/HostState.h"
#include "host/NativeWindow.h"
#include "host/PluginApi.h"
#include "host/PluginModuleSearch.h"
#include "host/SharedModule.h"

#include <utility>
#include <vector>

namespace Quorvantis {

namespace {

std::vector<std::shared_ptr<SharedModule>>& retainedModules()
{
    static std::vector<std::shared_ptr<SharedModule>> modules;
    return modules;
}

template <typename Function>
Function exported(const SharedModule& module, const char* name)
{
    return reinterpret_cast<Function>(module.symbol(name));
}

// Drops whatever a module's function left on the machine's stack, so that a careless plug-in
// cannot make the stack grow frame after frame.
class StackGuard {
public:
    explicit StackGuard(HSQUIRRELVM vm) : vm_(vm), top_(sq_gettop(vm)) {}
    ~StackGuard()
    {
        if (sq_gettop(vm_) > top_)
            sq_settop(vm_, top_);
    }
    StackGuard(const StackGuard&) = delete;
    StackGuard& operator=(const StackGuard&) = delete;

private:
    HSQUIRRELVM vm_;
    SQInteger top_;
};

// The first candidate that loads; a file found in the program folder is the only candidate.
std::shared_ptr<SharedModule> openModule(const std::u16string& name, const std::filesystem::path& folder)
{
    for (const std::string& candidate : pluginModuleCandidates(name, folder))
        if (std::shared_ptr<SharedModule> module = SharedModule::open(candidate))
            return module;
    return nullptr;
}

} // namespace

Plugin::Plugin(std::shared_ptr<SharedModule> module, HSQUIRRELVM vm) : module_(std::move(module)), vm_(vm)
{
    onLoad_ = exported<QvPluginOnLoad>(*module_, "onLoad");
    onUnload_ = exported<QvPluginHook>(*module_, "onUnload");
    onBeginFrame_ = exported<QvPluginHook>(*module_, "onBeginFrame");
    onEndFrame_ = exported<QvPluginHook>(*module_, "onEndFrame");
}

std::shared_ptr<Plugin> Plugin::load(const std::u16string& name, const std::filesystem::path& programFolder)
{
    HSQUIRRELVM vm = getCurrentVM();
    if (!vm)
        return nullptr;
    std::shared_ptr<SharedModule> module = openModule(name, programFolder);
    if (!module)
        return nullptr;
    const auto onSetup = exported<QvPluginOnSetup>(*module, "onSetup");
    if (!onSetup)
        return nullptr;

    std::shared_ptr<Plugin> plugin(new Plugin(std::move(module), vm));
    plugin->setup_.window = nativeWindowHandle(getCurrentWindow().get());
    plugin->setup_.vm = vm;
    plugin->beforeSetup_ = std::make_unique<GlobalTablesSnapshot>(vm);
    int32_t answer = 0;
    {
        StackGuard guard(vm);
        answer = onSetup(&plugin->setup_, &pluginApi());
    }
    if (answer != 0) {
        plugin->undoSetup();
        return nullptr;
    }
    return plugin;
}

Plugin::~Plugin()
{
    beforeSetup_.reset();
    if (accepted_)
        retainedModules().push_back(std::move(module_));
}

bool Plugin::onLoad()
{
    bool loaded = true;
    if (onLoad_) {
        StackGuard guard(vm_);
        loaded = onLoad_() == 0;
    }
    if (!loaded)
        undoSetup();
    beforeSetup_.reset();
    accepted_ = loaded;
    return loaded;
}

void Plugin::onUnload() { call(onUnload_); }
void Plugin::onBeginFrame() { call(onBeginFrame_); }
void Plugin::onEndFrame() { call(onEndFrame_); }

void Plugin::call(QvPluginHook hook) const
{
    if (!hook)
        return;
    StackGuard guard(vm_);
    hook();
}

void Plugin::undoSetup()
{
    if (!beforeSetup_)
        return;
    beforeSetup_->restore();
    // What the module made dies now, while its release hooks are still loaded.
    sq_collectgarbage(vm_);
}

void installPluginLoader(const std::filesystem::path& programFolder)
{
    setPluginLoader([programFolder](const std::u16string& name) -> std::shared_ptr<IPlugin> {
        return Plugin::load(name, programFolder);
    });
}

void releasePluginModules()
{
    retainedModules().clear();
}

} // namespace Quorvantis
