// cmake --install of this build tree: the runtime, qvapack and quorvantis-ship in bin/, the
// plug-in header with a CMake package a plug-in project finds, and the script reference.
#include "support/ProgramRunner.h"

#include <gtest/gtest.h>

namespace {

using QvTest::ProgramDir;
using QvTest::ProgramProcess;
using QvTest::ProgramResult;

// Runs one tool to completion under a 180 second limit, which has to cover an install or a CMake
// configure and build.
ProgramResult run(const std::string& executable, const std::vector<std::string>& args)
{
    return ProgramProcess(executable, args).wait(std::chrono::seconds(180));
}

TEST(Install, PutsTheToolsHeaderAndPackageInPlace)
{
    ProgramDir prefix;
    ProgramResult install = run(QV_CMAKE_COMMAND, {"--install", QV_BINARY_DIR, "--prefix", prefix.path().string()});
    // ASSERT stops the test here because every later check reads the installed tree; cmake's
    // output and errors are printed to show why it failed.
    ASSERT_EQ(install.exitCode, 0) << install.output << install.errors;
    for (const char* file : {"bin/quorvantis", "bin/qvapack", "bin/quorvantis-ship", "include/quorvantis/plugin.h",
                             "lib/cmake/Quorvantis/QuorvantisConfig.cmake", "share/doc/Quorvantis/scripting.md"})
        EXPECT_TRUE(std::filesystem::exists(prefix.path() / file)) << file;

    ProgramResult version = run((prefix.path() / "bin/quorvantis").string(), {"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // rfind with position 0 can only match at the start, so this checks that the version text
    // begins with the program name and a space.
    EXPECT_EQ(version.output.rfind("quorvantis ", 0), 0u) << version.output;

    // The installed tool finds the runtime and qvapack beside itself.
    ProgramDir program;
    program.write("setup.nut", "title = \"installed\";");
    program.write("start.nut", "return 4;");
    ProgramDir out;
    // Unlike ShipTest, no --runtime or --qvapack paths are passed, so the installed tool has to
    // locate both on its own.
    ProgramResult shipped = run((prefix.path() / "bin/quorvantis-ship").string(),
                                {"--no-libs", program.path().string(), (out.path() / "game").string()});
    ASSERT_EQ(shipped.exitCode, 0) << shipped.errors;
    // The shipped start.nut returns 4, and that value becomes the executable's exit code.
    EXPECT_EQ(run((out.path() / "game/game.bin").string(), {}).exitCode, 4);
}

TEST(Install, PluginProjectBuildsAgainstTheInstalledPackage)
{
    ProgramDir prefix;
    // Only the install's success matters here; the first test checks what it put in place.
    ASSERT_EQ(run(QV_CMAKE_COMMAND, {"--install", QV_BINARY_DIR, "--prefix", prefix.path().string()}).exitCode, 0);
    ProgramDir project;
    project.write("CMakeLists.txt", "cmake_minimum_required(VERSION 3.20)\n"
                                    "project(hello C)\n"
                                    "find_package(Quorvantis REQUIRED)\n"
                                    "add_library(hello MODULE hello.c)\n"
                                    "target_link_libraries(hello PRIVATE Quorvantis::PluginApi)\n");
    project.write("hello.c", "#include <quorvantis/plugin.h>\n"
                             "int32_t onSetup(const QvPluginSetup* setup, const QvPluginApi* api) { return 0; }\n");
    const std::string build = (project.path() / "build").string();
    // CMAKE_PREFIX_PATH points find_package at the prefix, so the Quorvantis package and its
    // PluginApi target must come from the installed config.
    ProgramResult configure = run(QV_CMAKE_COMMAND, {"-S", project.path().string(), "-B", build, "-G", "Ninja",
                                                     "-DCMAKE_PREFIX_PATH=" + prefix.path().string()});
    ASSERT_EQ(configure.exitCode, 0) << configure.output << configure.errors;
    ProgramResult compiled = run(QV_CMAKE_COMMAND, {"--build", build});
    EXPECT_EQ(compiled.exitCode, 0) << compiled.output << compiled.errors;
    // The MODULE library named hello is built as libhello.so on Linux, inside the build directory
    // given with -B.
    EXPECT_TRUE(std::filesystem::exists(project.path() / "build/libhello.so"));
}

} // namespace
