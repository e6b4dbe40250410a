// A plug-in loaded in this process: what the host does around the module's own calls.
#include "host/Plugin.h"

#include "HostTestSupport.h"
#include "host/HostState.h"
#include "script/Vm.h"

#include <gtest/gtest.h>

using namespace Quorvantis;

namespace {

// Each test copies the built recording module into the current program folder and makes a fresh
// main machine the current one, which Plugin::load needs.
class PluginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::copy_file(std::filesystem::path(QV_TEST_PLUGIN_DIR) / "librecorder.so",
                                   dir.path() / "librecorder.so");
        vm = Script::openMainMachine();
        setCurrentVM(vm);
    }
    void TearDown() override
    {
        // The machine is closed and unset before the modules are released, the order in which the
        // module's data is released before it is unmapped.
        Script::closeMachine(vm);
        setCurrentVM(nullptr);
        releasePluginModules();
    }

    QvTest::CurrentProgramDir dir;
    HSQUIRRELVM vm = nullptr;
};

// The recording plug-in leaves a value on the stack in onSetup.
TEST_F(PluginTest, WhatAModuleLeavesOnTheStackIsDropped)
{
    const SQInteger top = sq_gettop(vm);
    std::shared_ptr<Plugin> plugin = Plugin::load(u"recorder", dir.path());
    ASSERT_TRUE(plugin);
    // The stack must be back at its old height right after load, although onSetup left a value on
    // it.
    EXPECT_EQ(sq_gettop(vm), top);
    EXPECT_TRUE(plugin->onLoad());
    plugin->onBeginFrame();
    plugin->onEndFrame();
    plugin->onUnload();
    EXPECT_EQ(sq_gettop(vm), top);
    EXPECT_EQ(dir.read("plugins.log"), "recorder mapped\nrecorder setup\nrecorder load\nrecorder begin\n"
                                       "recorder end\nrecorder unload\n");
}

TEST_F(PluginTest, NothingLoadsWithoutAMachine)
{
    setCurrentVM(nullptr);
    // With no current machine, loading fails even though the module file is present.
    EXPECT_FALSE(Plugin::load(u"recorder", dir.path()));
}

} // namespace
