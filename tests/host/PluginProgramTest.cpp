// Plug-in modules as programs meet them: test modules built by the suite are copied into
// program folders from tests/programs/plugin/<case>, under the file names a case needs, and
// the real executable runs them. The modules log what they are called with to plugins.log.
#include "io/archive/ArchiveWriter.h"
#include "support/ProgramRunner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#ifndef QV_TEST_PLUGIN_DIR
#error "QV_TEST_PLUGIN_DIR must name the folder of the test plug-ins"
#endif

using QvTest::ProgramDir;

namespace {

// A built test module (its target name) and the file name it gets in the program folder.
struct Module {
    const char* target;
    std::string as;
};

class PluginProgram {
public:
    PluginProgram(const std::string& name, const std::vector<Module>& modules)
        : dir_(std::filesystem::path(QV_SOURCE_DIR) / "tests/programs/plugin" / name)
    {
        for (const Module& module : modules)
            install(module, dir_.path());
    }

    // Copies a module into a folder.
    static void install(const Module& module, const std::filesystem::path& folder)
    {
        const std::filesystem::path target = folder / module.as;
        std::filesystem::create_directories(target.parent_path());
        std::filesystem::copy_file(std::filesystem::path(QV_TEST_PLUGIN_DIR) / ("lib" + std::string(module.target) + ".so"),
                                   target, std::filesystem::copy_options::overwrite_existing);
    }

    QvTest::ProgramResult run(const std::vector<std::string>& environment = {})
    {
        return QvTest::runProgram(dir_.path(), {}, std::chrono::seconds(30), environment);
    }

    const ProgramDir& dir() const { return dir_; }

private:
    ProgramDir dir_;
};

// Runs a program that is expected to end normally, with no error report; gives its output.
std::string runToOutput(PluginProgram& program, const std::vector<std::string>& environment = {})
{
    const QvTest::ProgramResult result = program.run(environment);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_FALSE(program.dir().exists("error.txt")) << program.dir().read("error.txt");
    return result.output;
}

// The same, giving the log that the plug-ins wrote.
std::string runToLog(PluginProgram& program)
{
    runToOutput(program);
    return program.dir().read("plugins.log");
}

TEST(PluginProgram, ListedPluginIsImportedBeforeTheScriptsAndHooksRunInOrder)
{
    PluginProgram program("listed", {{"recorder", "librecorder.so"}});
    EXPECT_EQ(runToLog(program),
              "recorder mapped\n"
              "recorder setup\n"
              "recorder load\n"
              "recorder begin\n" // at import
              "recorder says included\n"
              "recorder begin\n"
              "recorder says frame 1\n"
              "recorder end\n"
              "recorder begin\n"
              "recorder says frame 2\n"
              "recorder end\n"
              "recorder unload\n"
              "recorder data released\n" // the machine closes before the module goes
              "recorder unmapped\n");
}

TEST(PluginProgram, ModuleWithOnlyOnSetupWorksWithoutHooks)
{
    PluginProgram program("only_setup", {{"onlysetup", "libonlysetup.so"}});
    EXPECT_EQ(runToLog(program),
              "onlysetup mapped\n"
              "onlysetup setup\n"
              "onlysetup says frame 1\n"
              "onlysetup says frame 2\n"
              "onlysetup data released\n"
              "onlysetup unmapped\n");
}

// Refused modules are released before import returns and leave nothing in the global tables;
// refused names never reach a file, even where one of that name exists.
TEST(PluginProgram, RefusedModulesAreReleasedAndLeaveNoFunctions)
{
    PluginProgram program("refused", {{"recorder", "librecorder.so"},
                                      {"nosetup", "libnosetup.so"},
                                      {"setupfails", "libsetupfails.so"},
                                      {"loadfails", "libloadfails.so"},
                                      {"recorder", "sub/librecorder.so"}});
    program.dir().write("libjunk.so", "not a shared object\n");
    EXPECT_EQ(runToLog(program),
              "recorder mapped\n"
              "recorder setup\n"
              "recorder load\n"
              "recorder begin\n"
              "nosetup mapped\n"
              "nosetup unmapped\n"
              "recorder says plugin 'nosetup' load error\n"
              "setupfails mapped\n"
              "setupfails setup\n"
              "setupfails data released\n"
              "setupfails unmapped\n"
              "recorder says plugin 'setupfails' load error\n"
              "loadfails mapped\n"
              "loadfails setup\n"
              "loadfails load\n"
              "loadfails data released\n"
              "loadfails unmapped\n"
              "recorder says import 'loadfails' gave null\n"
              // not recorded as imported, so it is loaded again
              "loadfails mapped\n"
              "loadfails setup\n"
              "loadfails load\n"
              "loadfails data released\n"
              "loadfails unmapped\n"
              "recorder says import 'loadfails' gave null\n"
              "recorder says plugin 'junk' load error\n"
              "recorder says plugin 'missing' load error\n"
              "recorder says plugin 'sub/recorder' load error\n"
              "recorder says plugin 'sub\\recorder' load error\n"
              "recorder says plugin '../recorder' load error\n"
              "recorder says plugin '..' load error\n"
              "recorder says plugin '.dll' load error\n"
              "recorder says plugin '' load error\n"
              "recorder says nosetup left false,false\n"
              "recorder says setupfails left false,false\n"
              "recorder says loadfails left false,false\n"
              "recorder end\n"
              "recorder unload\n"
              "recorder data released\n" // the machine closes before the module goes
              "recorder unmapped\n");
}

// Entries taken by position from the start, the middle and the end of the table.
TEST(PluginProgram, TableEntriesSitAtTheirPositions)
{
    PluginProgram program("layout", {{"layout", "liblayout.so"}});
    EXPECT_EQ(runToOutput(program), "version true, lines counted true\n");
}

// Each plug-in function answers with the name of the folder its module was loaded from.
TEST(PluginProgram, NamesAreFoundBesideTheProgramBeforeTheSystemPath)
{
    PluginProgram program("lookup", {{"onlysetup", "libalpha.so"},
                                     {"onlysetup", "beta.so"},
                                     {"onlysetup", "gamma.so"},
                                     {"onlysetup", "libdelta.so"}});
    ProgramDir system;
    PluginProgram::install({"setupfails", "libdelta.so"}, system.path() / "system");
    PluginProgram::install({"onlysetup", "libepsilon.so"}, system.path() / "system");
    const std::string here = program.dir().path().filename().string();
    EXPECT_EQ(runToOutput(program, {"LD_LIBRARY_PATH=" + (system.path() / "system").string()}),
              here + " " + here + " " + here + " " + here + " system\n");
}

TEST(PluginProgram, ModulesAreNeverLoadedFromAnArchive)
{
    PluginProgram program("archive", {});
    const std::filesystem::path packed = program.dir().path() / "packed";
    PluginProgram::install({"recorder", "libzeta.so"}, packed);
    Qva::ArchiveWriter archive;
    for (const char* file : {"start.nut", "libzeta.so"}) {
        const std::string bytes = QvTest::readFileBytes(packed / file);
        archive.addFile(std::u16string(file, file + std::strlen(file)), std::vector<uint8_t>(bytes.begin(), bytes.end()));
    }
    std::filesystem::remove_all(packed);
    const std::vector<uint8_t> data = archive.build();
    program.dir().write("data.qva", std::string(data.begin(), data.end()));

    EXPECT_EQ(runToOutput(program), "plugin 'zeta' load error\n");
}

TEST(PluginProgram, HeadlessPluginGetsNoWindowHandle)
{
    PluginProgram program("window", {{"window", "libwindow.so"}});
    EXPECT_EQ(runToOutput(program), "no window\n");
}

// Run by the host_plugin_x11_window test under xvfb-run: the handle names the main window.
TEST(PluginX11, PluginGetsTheMainWindowsX11Handle)
{
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (!driver || std::strcmp(driver, "x11") != 0)
        GTEST_SKIP() << "needs an X server (xvfb-run)";
    PluginProgram program("window", {{"window", "libwindow.so"}});
    EXPECT_EQ(runToOutput(program), "Plugin window\n");
}

} // namespace
