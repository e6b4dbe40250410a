// The archive tool, run as the user runs it; skipped when the tool has not been built.
#include "io/TempDir.h"

#include "io/FileManagerSetup.h"
#include "io/archive/ArchiveFormat.h"
#include "io/archive/LinkedDataBlock.h"
#include "io/archive/QvaFileStorage.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>

using namespace QvTest;

namespace {

const std::string kTool = std::string(QV_BINARY_DIR) + "/qvapack";

int run(const std::string& arguments) {
    std::string command = kTool + " " + arguments + " >/dev/null 2>&1";
    return WEXITSTATUS(std::system(command.c_str()));
}

} // namespace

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
    EXPECT_TRUE(storage->getFile(u"image")->isDirectory());
    EXPECT_EQ(text(storage->getFile(u"image/title.png")->openInputStream(0)->readAll()), "PNG");
    EXPECT_EQ(storage->getReader()->getNames(),
              (std::vector<std::u16string>{u"Image", u"Image\\Title.png", u"start.nut"}));

    ASSERT_EQ(run("--fuse " + dir.at("exe") + " -o " + dir.at("game") + " " + dir.at("prog")), 0);
    struct stat st;
    ASSERT_EQ(stat(dir.at("game").c_str(), &st), 0);
    EXPECT_TRUE(st.st_mode & S_IXUSR);
    EXPECT_EQ(dir.read("game").substr(0, 17), "#!/bin/sh\nexit 0\n");
    auto manager = QvIO::createFileManager(dir.runtime("game"), dir.runtime("exe-dir-missing"));
    EXPECT_FALSE(manager);
    std::filesystem::create_directory(dir.at("empty"));
    ScopedCwd cwd(dir.at("empty"));
    manager = QvIO::createFileManager(dir.runtime("game"), dir.runtime("empty"));
    ASSERT_TRUE(manager);
    EXPECT_EQ(text(manager->openInputStream(u"START.NUT", 0)->readAll()), "print(1)");

    EXPECT_NE(run(""), 0);
    EXPECT_NE(run("-o " + dir.at("x.qva") + " " + dir.at("missing")), 0);
}
