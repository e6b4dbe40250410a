// The archive tool, run as the user runs it; skipped when the tool has not been built.
#include "io/TempDir.h"

#include "io/FileManagerSetup.h"
#include "io/archive/ArchiveFormat.h"
#include "io/archive/LinkedDataBlock.h"
#include "io/archive/QvaFileStorage.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

using namespace QvTest;

namespace {

// The tool sits in the build's binary directory, which QV_BINARY_DIR supplies.
const std::string kTool = std::string(QV_BINARY_DIR) + "/qvapack";

// Output is thrown away. The tool's exit code is taken from the status that std::system returns.
int run(const std::string& arguments) {
    std::string command = kTool + " " + arguments + " >/dev/null 2>&1";
    return WEXITSTATUS(std::system(command.c_str()));
}

// Runs the tool and gives what it wrote on standard error.
std::string runForErrors(const std::string& arguments, const std::string& errorFile, int& status) {
    // Standard output is discarded and standard error goes to errorFile, which is then read back
    // whole.
    std::string command = kTool + " " + arguments + " >/dev/null 2>" + errorFile;
    status = WEXITSTATUS(std::system(command.c_str()));
    std::ifstream in(errorFile);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

// Names that differ only in letter case are all packed, with one warning line for each pair,
// and each reads back as its own file when asked for exactly.
TEST(QvaPack, WarnsAboutNamesThatDifferOnlyInCase) {
    // A skip rather than a failure keeps the suite usable when the tool was not built.
    if (!std::filesystem::exists(kTool)) GTEST_SKIP() << "qvapack not built";
    TempDir dir;
    dir.write("prog/A.txt", "upper");
    dir.write("prog/a.txt", "lower");
    dir.write("prog/sub/x", "x");
    dir.write("prog/Sub/X", "X");
    dir.write("prog/SUB", "file");
    dir.write("prog/other.txt", "other");
    int status = -1;
    const std::string errors = runForErrors("-o " + dir.at("out.qva") + " " + dir.at("prog"), dir.at("errors.txt"), status);
    EXPECT_EQ(status, 0);
    // The exact text and order are required. "SUB" (a file) and the directories "Sub" and "sub"
    // form three pairs, "Sub\\X" against "sub\\x" makes the fourth, "A.txt" against "a.txt" the
    // fifth, and "other.txt" clashes with nothing.
    EXPECT_EQ(errors,
              "qvapack: warning: SUB and Sub differ only in letter case\n"
              "qvapack: warning: A.txt and a.txt differ only in letter case\n"
              "qvapack: warning: SUB and sub differ only in letter case\n"
              "qvapack: warning: Sub and sub differ only in letter case\n"
              "qvapack: warning: Sub\\X and sub\\x differ only in letter case\n");
    auto storage = QvIO::openQvaFileStorage(dir.runtime("out.qva"), Qva::ARCHIVE_KEY);
    ASSERT_TRUE(storage);
    const std::pair<std::u16string, std::string> cases[] = {
        {u"A.txt", "upper"}, {u"a.txt", "lower"}, {u"sub/x", "x"}, {u"Sub\\X", "X"}, {u"SUB", "file"}};
    // Each exact name, written with either separator, gives back its own content, so names that
    // differ only in case are not merged.
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(text(storage->getFile(name)->openInputStream(0)->readAll()), expected) << QvIO::utf16ToUtf8(name);
}

TEST(QvaPack, PacksAndFusesADirectory) {
    if (!std::filesystem::exists(kTool)) GTEST_SKIP() << "qvapack not built";
    TempDir dir;
    dir.write("prog/start.nut", "print(1)");
    dir.write("prog/Image/Title.png", "PNG");
    dir.write("exe", "#!/bin/sh\nexit 0\n");
    chmod(dir.at("exe").c_str(), 0755);

    ASSERT_EQ(run("-o " + dir.at("out.qva") + " " + dir.at("prog")), 0);
    auto storage = QvIO::openQvaFileStorage(dir.runtime("out.qva"), Qva::ARCHIVE_KEY);
    ASSERT_TRUE(storage);
    // Lower-case lookups still find "Image" and "Image\\Title.png".
    EXPECT_TRUE(storage->getFile(u"image")->isDirectory());
    EXPECT_EQ(text(storage->getFile(u"image/title.png")->openInputStream(0)->readAll()), "PNG");
    // The stored names keep their case, use "\\", include the directory entry and come sorted.
    EXPECT_EQ(storage->getReader()->getNames(),
              (std::vector<std::u16string>{u"Image", u"Image\\Title.png", u"start.nut"}));

    // --fuse puts the executable in front of the archive in the output "game".
    ASSERT_EQ(run("--fuse " + dir.at("exe") + " -o " + dir.at("game") + " " + dir.at("prog")), 0);
    struct stat st;
    ASSERT_EQ(stat(dir.at("game").c_str(), &st), 0);
    // The fused output keeps the execute bit, and its first 17 bytes are the script exactly.
    EXPECT_TRUE(st.st_mode & S_IXUSR);
    EXPECT_EQ(dir.read("game").substr(0, 17), "#!/bin/sh\nexit 0\n");
    // A manager made with a directory that does not exist is refused.
    auto manager = QvIO::createFileManager(dir.runtime("game"), dir.runtime("exe-dir-missing"));
    EXPECT_FALSE(manager);
    std::filesystem::create_directory(dir.at("empty"));
    // The empty directory is made current and passed in, so START.NUT can only come from the
    // archive fused into "game".
    ScopedCwd cwd(dir.at("empty"));
    manager = QvIO::createFileManager(dir.runtime("game"), dir.runtime("empty"));
    ASSERT_TRUE(manager);
    EXPECT_EQ(text(manager->openInputStream(u"START.NUT", 0)->readAll()), "print(1)");

    // Both a run with no arguments and a missing input directory end with a non-zero status.
    EXPECT_NE(run(""), 0);
    EXPECT_NE(run("-o " + dir.at("x.qva") + " " + dir.at("missing")), 0);
}
