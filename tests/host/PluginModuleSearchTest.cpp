// The rule that turns a module name from a script into the files the loader is given.
#include "host/PluginModuleSearch.h"

#include "support/ProgramRunner.h"

#include <gtest/gtest.h>

using Quorvantis::pluginFileNames;
using Quorvantis::pluginModuleCandidates;
using Names = std::vector<std::string>;

namespace {

// A name stands for a lib-prefixed file, then a bare one, both ending in .so; a .dll suffix in any
// letter case is replaced, other dots stay, and a name already ending in .so or .so.2 is the only
// file.
TEST(PluginModuleSearch, NamesStandForTheseFiles)
{
    const struct {
        std::u16string name;
        Names files;
    } cases[] = {
        {u"foo", {"libfoo.so", "foo.so"}},
        {u"foo.dll", {"libfoo.so", "foo.so"}},
        {u"Foo.DLL", {"libFoo.so", "Foo.so"}},
        {u"foo.so", {"foo.so"}},
        {u"libfoo.so.2", {"libfoo.so.2"}},
        {u"my.plugin", {"libmy.plugin.so", "my.plugin.so"}},
        {u"日本", {"lib日本.so", "日本.so"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pluginFileNames(c.name), c.files) << std::string(c.name.begin(), c.name.end());
}

TEST(PluginModuleSearch, PathsAndOddNamesAreRefused)
{
    // Empty names, a bare extension, either path separator, absolute paths, names containing "..",
    // and a name with an embedded NUL must all yield nothing; the explicit length 7 keeps the NUL
    // inside the string.
    for (const std::u16string& name : {std::u16string(u""), std::u16string(u".dll"), std::u16string(u"a/b"),
                                       std::u16string(u"a\\b"), std::u16string(u"/usr/lib/libm.so"),
                                       std::u16string(u".."), std::u16string(u"..foo"), std::u16string(u"x..so"),
                                       std::u16string(u"foo\0bar", 7)}) {
        // The size is printed because these names cannot be shown as they are.
        EXPECT_EQ(pluginFileNames(name), Names{}) << name.size();
        EXPECT_EQ(pluginModuleCandidates(name, "/tmp"), Names{}) << name.size();
    }
}

TEST(PluginModuleSearch, AFileInTheFolderIsTheOnlyCandidate)
{
    QvTest::ProgramDir dir;
    dir.write("foo.so", "");
    dir.write("libbar.so", "");
    dir.write("bar.so", "");
    std::filesystem::create_directory(dir.path() / "libdir.so");
    // A file found in the folder is the only candidate, as a full path; for bar.dll, libbar.so
    // wins over bar.so because the lib name is tried first.
    EXPECT_EQ(pluginModuleCandidates(u"foo", dir.path()), Names{(dir.path() / "foo.so").string()});
    EXPECT_EQ(pluginModuleCandidates(u"bar.dll", dir.path()), Names{(dir.path() / "libbar.so").string()});
    // Not in the folder (a directory does not count): bare names for the system's search.
    EXPECT_EQ(pluginModuleCandidates(u"dir", dir.path()), (Names{"libdir.so", "dir.so"}));
    EXPECT_EQ(pluginModuleCandidates(u"baz", dir.path()), (Names{"libbaz.so", "baz.so"}));
}

} // namespace
