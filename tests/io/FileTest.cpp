#include "io/File.h"
#include "io/FileStorage.h"
#include "io/Path.h"

#include "io/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace QvIO;
using QvIO::Core::File;

namespace {

std::vector<std::u16string> names(const std::vector<std::shared_ptr<IFile>>& files) {
    std::vector<std::u16string> out;
    for (const auto& f : files) out.push_back(Path::fileName(f->getPath()));
    return out;
}

} // namespace

TEST(File, PathIsFullUnlessItHasAColon) {
    QvTest::TempDir dir;
    QvTest::ScopedCwd cwd(dir.at());
    EXPECT_EQ(File(u"data.txt").getPath(), dir.runtime("data.txt"));
    EXPECT_EQ(File(u"sub/").getPath(), dir.runtime("sub"));
    EXPECT_EQ(File(u"C:/x/y").getPath(), u"C:/x/y");
}

TEST(File, AttributesFollowTheDisk) {
    QvTest::TempDir dir;
    dir.write("a.txt", "0123456789");
    dir.write(".hidden", "x");
    dir.write("locked.txt", "x");
    chmod(dir.at("locked.txt").c_str(), 0444);
    std::filesystem::create_directory(dir.at("sub"));

    File file(dir.runtime("a.txt"));
    EXPECT_TRUE(file.exists());
    EXPECT_TRUE(file.isFile());
    EXPECT_FALSE(file.isDirectory());
    EXPECT_FALSE(file.isHidden());
    EXPECT_FALSE(file.isReadOnly());
    EXPECT_EQ(file.getSize(), 10u);

    File sub(dir.runtime("sub"));
    EXPECT_TRUE(sub.isDirectory());
    EXPECT_FALSE(sub.isFile());
    EXPECT_EQ(sub.getSize(), 0u);

    EXPECT_TRUE(File(dir.runtime(".hidden")).isHidden());
    if (geteuid() != 0) {
        EXPECT_TRUE(File(dir.runtime("locked.txt")).isReadOnly());
    }

    File missing(dir.runtime("missing"));
    EXPECT_FALSE(missing.exists());
    EXPECT_FALSE(missing.isReadOnly());
    EXPECT_FALSE(missing.isHidden());
    EXPECT_EQ(missing.getSize(), 0u);
    EXPECT_EQ(missing.getLastWriteTime(), 0u);
}

TEST(File, MissingNamesAreFoundRegardlessOfCase) {
    QvTest::TempDir dir;
    dir.write("Image/Title.png", "png");
    File file(dir.runtime("image\\TITLE.PNG"));
    EXPECT_TRUE(file.isFile());
    EXPECT_EQ(file.getSize(), 3u);
    auto in = file.openInputStream(0);
    ASSERT_TRUE(in);
    EXPECT_EQ(QvTest::text(in->readAll()), "png");

    // A new file in a directory written in another case lands in the existing directory.
    EXPECT_TRUE(File(dir.runtime("IMAGE\\new.txt")).makeFile());
    EXPECT_TRUE(dir.exists("Image/new.txt"));
}

TEST(File, MakeFileCreatesParentsAndRefusesDirectories) {
    QvTest::TempDir dir;
    EXPECT_TRUE(File(dir.runtime("a\\b\\c.txt")).makeFile());
    EXPECT_TRUE(std::filesystem::is_directory(dir.at("a/b")));
    EXPECT_EQ(std::filesystem::file_size(dir.at("a/b/c.txt")), 0u);
    EXPECT_TRUE(File(dir.runtime("a\\b\\c.txt")).makeFile());  // existing file
    EXPECT_FALSE(File(dir.runtime("a")).makeFile());           // existing directory
    EXPECT_FALSE(File(dir.runtime("a\\b\\c.txt")).makeDirectory());
    EXPECT_TRUE(File(dir.runtime("x\\y\\z")).makeDirectory());
    EXPECT_TRUE(std::filesystem::is_directory(dir.at("x/y/z")));
}

TEST(File, RemoveDeletesTreesAndAcceptsMissingPaths) {
    QvTest::TempDir dir;
    dir.write("tree/a.txt", "a");
    dir.write("tree/sub/b.txt", "b");
    EXPECT_TRUE(File(dir.runtime("nothing")).remove());
    EXPECT_TRUE(File(dir.runtime("tree")).remove());
    EXPECT_FALSE(dir.exists("tree"));
}

TEST(File, RemoveTakesLinksNotWhatTheyPointTo) {
    QvTest::TempDir dir;
    dir.write("outside/keep.txt", "keep");
    dir.write("tree/a.txt", "a");
    std::filesystem::create_directory_symlink(dir.at("outside"), dir.at("tree/link"));
    EXPECT_TRUE(File(dir.runtime("tree")).remove());
    EXPECT_FALSE(dir.exists("tree"));
    EXPECT_TRUE(dir.exists("outside/keep.txt"));
}

TEST(File, ChildrenAreSortedWithoutDotEntries) {
    QvTest::TempDir dir;
    dir.write("b.txt", "");
    dir.write("B.txt", "");
    dir.write("a/x", "");
    File root(dir.runtime());
    auto children = root.getChildren();
    EXPECT_EQ(names(children), (std::vector<std::u16string>{u"B.txt", u"a", u"b.txt"}));
    EXPECT_EQ(children[1]->getPath(), dir.runtime("a"));
    EXPECT_TRUE(File(dir.runtime("b.txt")).getChildren().empty());
}

// A name read from a directory is one path component. Names that a runtime path cannot
// name (a "\\" inside, bytes that are not UTF-8) are left out, so nothing is ever resolved
// through them: removing the tree keeps what lies outside and leaves the odd entry alone.
TEST(File, NamesThatNoPathCanNameAreLeftOut) {
    QvTest::TempDir dir;
    dir.write("outside/victim.txt", "keep");
    dir.write("box/plain.txt", "p");
    dir.write("box/..\\..\\outside\\victim.txt", "odd");
    dir.write("box/a\\b", "odd");
    dir.write("box/bad\xFFname", "odd");
    File box(dir.runtime("box"));
    EXPECT_EQ(names(box.getChildren()), (std::vector<std::u16string>{u"plain.txt"}));
    EXPECT_FALSE(box.remove());  // the odd entries keep the directory from going
    EXPECT_FALSE(dir.exists("box/plain.txt"));
    EXPECT_TRUE(dir.exists("box/..\\..\\outside\\victim.txt"));
    EXPECT_EQ(dir.read("outside/victim.txt"), "keep");
}

// A zero unit would cut the path short at the platform's calls and name another file, so a
// path holding one names nothing: it does not exist, cannot be made, opened or removed.
TEST(File, PathsWithAZeroUnitNameNothing) {
    QvTest::TempDir dir;
    dir.write("keep", "k");
    const std::u16string zero = dir.runtime("keep") + std::u16string(1, u'\0') + u"tail";
    File file(zero);
    EXPECT_FALSE(file.exists());
    EXPECT_FALSE(file.remove());
    EXPECT_FALSE(file.makeFile());
    EXPECT_FALSE(file.makeDirectory());
    EXPECT_FALSE(file.openOutputStream(0));
    EXPECT_FALSE(file.openInputStream(0));
    EXPECT_FALSE(Core::FileStorage().getFile(zero));
    EXPECT_EQ(dir.read("keep"), "k");
}

TEST(File, ParentStopsAtTheRoot) {
    QvTest::TempDir dir;
    auto parent = File(dir.runtime("a.txt")).getParent();
    ASSERT_TRUE(parent);
    EXPECT_EQ(parent->getPath(), dir.runtime());
    EXPECT_FALSE(File(u"\\tmp").getParent());
}

TEST(File, TimesRoundTripInTheFileTimeUnit) {
    QvTest::TempDir dir;
    dir.write("t.txt", "x");
    File file(dir.runtime("t.txt"));
    // A time in January 2020 with a fraction of a second.
    const FileTime time = 132224762455000000ull;
    EXPECT_TRUE(file.setLastWriteTime(time));
    EXPECT_EQ(file.getLastWriteTime(), time);
    EXPECT_TRUE(file.setLastAccessTime(time + 10000000));
    EXPECT_EQ(file.getLastAccessTime(), time + 10000000);
    EXPECT_NE(file.getCreationTime(), 0u);
    // The disk keeps no settable creation time; saying so is better than pretending.
    EXPECT_FALSE(file.setCreationTime(time));
    EXPECT_FALSE(File(dir.runtime()).setLastWriteTime(time));
}

TEST(File, FileTimeConversionMatchesTheEpochs) {
    // 1970-01-01 UTC is 116444736000000000 in UTC file time; the local form adds the offset.
    int64_t s = 0, ns = 0;
    Core::fromFileTime(Core::toFileTime(1234567890, 123456700), s, ns);
    EXPECT_EQ(s, 1234567890);
    EXPECT_EQ(ns, 123456700);
}

TEST(FileStorage, EmptyPathGivesNoFile) {
    Core::FileStorage storage;
    EXPECT_FALSE(storage.getFile(u""));
    auto file = storage.getFile(u"\\tmp\\x");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->getPath(), u"\\tmp\\x");
}
