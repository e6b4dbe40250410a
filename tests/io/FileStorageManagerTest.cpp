/*
 * Tests how one path is resolved across several storages. FileStorageManager orders storages by
 * priority, compared as unsigned, then by the order they were added, and keeps an optional default
 * storage that answers last. FileManager hands out managed files whose reads, writes and child
 * lists combine the disk directory with archives built in memory by Qva::ArchiveWriter. The set-up
 * functions build the standard arrangement from numbered .qva files, the directory, and an archive
 * appended to the executable. ManagerTest moves the current directory into a temporary one, so
 * that its disk storages look there.
 */
#include "io/archive/ArchiveBytes.h"
#include "io/TempDir.h"

#include "io/FileManager.h"
#include "io/FileManagerSetup.h"
#include "io/FileStorage.h"
#include "io/FileStorageManager.h"
#include "io/ManagedFile.h"
#include "io/Path.h"
#include "io/archive/QvaFileStorage.h"

#include <gtest/gtest.h>

using namespace QvIO;
using namespace QvTest;

namespace {

// Directories are added before files. The finished bytes can be opened as a storage or written to
// disk as a .qva file.
std::vector<uint8_t> archiveWith(const std::vector<std::pair<std::u16string, std::string>>& files,
                                 const std::vector<std::u16string>& directories = {}) {
    Qva::ArchiveWriter writer;
    for (const auto& d : directories) writer.addDirectory(d);
    for (const auto& [name, content] : files) writer.addFile(name, bytes(content));
    return writer.build();
}

// Each call opens a new storage object, even for equal bytes, which the removeStorage identity
// check below depends on.
std::shared_ptr<IFileStorage> archiveStorage(const std::vector<uint8_t>& archive) {
    return openQvaFileStorage(archive, Qva::ARCHIVE_KEY);
}

std::string readAll(const std::shared_ptr<IFileManager>& manager, const std::u16string& path) {
    auto in = manager->openInputStream(path, 0);
    return in ? text(in->readAll()) : "<none>";
}

// Collects getPath() of each file in order, for comparing child lists.
std::vector<std::u16string> names(const std::vector<std::shared_ptr<IFile>>& files) {
    std::vector<std::u16string> out;
    for (const auto& f : files) out.push_back(f->getPath());
    return out;
}

// A temporary directory that is also the current directory, with a manager whose default
// storage and a directory storage both look there.
struct ManagerTest : ::testing::Test {
    // dir is declared before cwd so that it exists when cwd is built from dir.at(), and it is
    // destroyed after cwd.
    TempDir dir;
    ScopedCwd cwd{dir.at()};
    std::shared_ptr<FileStorageManager> storages = std::make_shared<FileStorageManager>();
    std::shared_ptr<IFileManager> manager = std::make_shared<FileManager>(storages);
    // Both storages are Core::FileStorage looking at the current directory. The one at
    // DIRECTORY_PRIORITY competes with archives, while the default one answers only after
    // everything else.
    ManagerTest() {
        storages->setDefaultStorage(std::make_shared<Core::FileStorage>());
        storages->addStorage(DIRECTORY_PRIORITY, std::make_shared<Core::FileStorage>());
    }
};

} // namespace

// Worked order: b at 0x80000000 comes first, then a and c at priority 1 in the order they were
// added, giving "bac", so getFile returns b. Adding a again at 7 places it between b and the older
// a. removeStorage matches by object, not content.
TEST(FileStorageManager, OrdersByPriorityThenByAdding) {
    FileStorageManager m;
    auto a = archiveStorage(archiveWith({{u"x", "a"}}));
    auto b = archiveStorage(archiveWith({{u"x", "b"}}));
    auto c = archiveStorage(archiveWith({{u"x", "c"}}));
    EXPECT_FALSE(m.addStorage(5, nullptr));
    EXPECT_TRUE(m.addStorage(1, a));
    EXPECT_TRUE(m.addStorage(0x80000000u, b));  // compared as unsigned
    EXPECT_TRUE(m.addStorage(1, c));
    auto order = [&] {
        std::string s;
        for (auto& f : m.findFiles(u"x")) s += text(f->openInputStream(0)->readAll());
        return s;
    };
    EXPECT_EQ(order(), "bac");
    EXPECT_EQ(text(m.getFile(u"x")->openInputStream(0)->readAll()), "b");

    EXPECT_TRUE(m.addStorage(7, a));
    EXPECT_EQ(order(), "baac");
    m.removeStorage(a);  // only the first entry in lookup order
    EXPECT_EQ(order(), "bac");
    m.removeStorage(archiveStorage(archiveWith({{u"x", "a"}})));  // equal content, other object
    EXPECT_EQ(order(), "bac");
    m.clearStorages();
    EXPECT_TRUE(m.findFiles(u"x").empty());
    EXPECT_FALSE(m.getFile(u"x"));
}

// When nothing else matches, the default storage still returns one file that does not exist, so a
// new path can be made there. When an archive matches, the default adds one more entry after it.
// An empty path yields nothing. Setting the default to null is accepted and removes this fallback.
TEST(FileStorageManager, DefaultStorageAnswersLastWithoutAnExistenceCheck) {
    FileStorageManager m;
    EXPECT_FALSE(m.getDefaultStorage());
    auto disk = std::make_shared<Core::FileStorage>();
    EXPECT_TRUE(m.setDefaultStorage(disk));
    EXPECT_EQ(m.getDefaultStorage(), disk);
    m.addStorage(1, archiveStorage(archiveWith({{u"x", "a"}})));
    auto files = m.findFiles(u"nowhere-at-all");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_FALSE(files[0]->exists());
    EXPECT_EQ(m.findFiles(u"x").size(), 2u);
    EXPECT_TRUE(m.findFiles(u"").empty());
    EXPECT_TRUE(m.setDefaultStorage(nullptr));
    EXPECT_TRUE(m.findFiles(u"nowhere-at-all").empty());
}

// The same file object follows the storages at each call. It reads "disk" and is writable while
// the disk copy exists, then reads the archive copy and is read-only once that copy is deleted.
TEST_F(ManagerTest, DirectoryCopyWinsUntilItIsDeleted) {
    storages->addStorage(1, archiveStorage(archiveWith({{u"a.txt", "archive"}})));
    dir.write("a.txt", "disk");
    auto file = manager->getFile(u"a.txt");
    EXPECT_EQ(text(file->openInputStream(0)->readAll()), "disk");
    EXPECT_FALSE(file->isReadOnly());
    std::filesystem::remove(dir.at("a.txt"));
    EXPECT_EQ(text(file->openInputStream(0)->readAll()), "archive");
    EXPECT_TRUE(file->isReadOnly());
    EXPECT_EQ(file->getPath(), u"a.txt");
    // Writing passes the archive over and creates the file on disk.
    auto out = file->openOutputStream(0);
    ASSERT_TRUE(out);
    out->write(bytes("new"));
    out->close();
    EXPECT_EQ(dir.read("a.txt"), "new");
}

// The path uses a backslash. makeFile creates it under sub/ on disk, and isFile still finds it
// with another letter case and the other separator.
TEST_F(ManagerTest, PathFoundNowhereIsMadeThroughTheDefaultStorage) {
    auto file = manager->getFile(u"sub\\new.txt");
    ASSERT_TRUE(file);
    EXPECT_FALSE(file->exists());
    EXPECT_EQ(file->getSize(), 0u);
    EXPECT_EQ(file->getLastWriteTime(), 0u);
    EXPECT_TRUE(file->makeFile());
    EXPECT_TRUE(dir.exists("sub/new.txt"));
    EXPECT_TRUE(manager->isFile(u"SUB/NEW.TXT"));
}

// A file held only by an archive exists, but refuses both remove and makeFile.
TEST_F(ManagerTest, ArchiveOnlyFilesRefuseChanges) {
    storages->addStorage(1, archiveStorage(archiveWith({{u"only.txt", "x"}})));
    EXPECT_FALSE(manager->getFile(u"only.txt")->remove());
    EXPECT_FALSE(manager->getFile(u"only.txt")->makeFile());
    EXPECT_TRUE(manager->exists(u"only.txt"));
}

// The disk entry is a directory, so openInputStream passes it over and reads the archive file of
// the same name, while isDirectory still reports the disk directory.
TEST_F(ManagerTest, InputStreamSkipsDirectories) {
    std::filesystem::create_directory(dir.at("thing"));
    storages->addStorage(1, archiveStorage(archiveWith({{u"thing", "from archive"}})));
    EXPECT_TRUE(manager->isDirectory(u"thing"));
    EXPECT_EQ(readAll(manager, u"thing"), "from archive");
}

// The children merge both storages without duplicates, ordered by code unit, so "Z" sorts before
// "a". For b.txt the directory copy wins over the archive's. A plain file has no children.
TEST_F(ManagerTest, ChildrenAreTheUnionInOrdinalOrder) {
    dir.write("data/b.txt", "disk");
    dir.write("data/Z.txt", "disk");
    storages->addStorage(1, archiveStorage(archiveWith({{u"data\\a.txt", "arc"}, {u"data\\b.txt", "arc"}},
                                                       {u"data"})));
    auto children = manager->getFile(u"data")->getChildren();
    EXPECT_EQ(names(children), (std::vector<std::u16string>{u"data\\Z.txt", u"data\\a.txt", u"data\\b.txt"}));
    EXPECT_EQ(readAll(manager, children[1]->getPath()), "arc");
    EXPECT_EQ(readAll(manager, children[2]->getPath()), "disk");
    EXPECT_TRUE(manager->getFile(u"data\\b.txt")->getChildren().empty());
}

// Archive entries such as "data\\.." would make a child whose path climbs out of the
// directory; a child is always a plain name below its directory.
TEST_F(ManagerTest, ChildrenNeverClimbOutOfTheirDirectory) {
    // The entries "..", "." and a name containing a colon are left out of the child list. Removing
    // every listed child leaves precious.txt, which sits outside data, untouched.
    dir.write("data/keep.txt", "disk");
    dir.write("precious.txt", "disk");
    storages->addStorage(1, archiveStorage(archiveWith({{u"data\\..", "x"}, {u"data\\.", "x"}, {u"data\\c:x", "x"}},
                                                       {u"data"})));
    auto data = manager->getFile(u"data");
    EXPECT_EQ(names(data->getChildren()), (std::vector<std::u16string>{u"data\\keep.txt"}));
    for (auto& child : data->getChildren()) child->remove();
    EXPECT_TRUE(dir.exists("precious.txt"));
}

// A top-level path, with or without a leading backslash, has no parent. For a path with mixed
// separators, the parent comes back with backslashes only.
TEST_F(ManagerTest, ParentIsAManagedDirectory) {
    EXPECT_FALSE(manager->getFile(u"a.txt")->getParent());
    EXPECT_FALSE(manager->getFile(u"\\a.txt")->getParent());
    auto parent = manager->getFile(u"dir/x\\a.txt")->getParent();
    ASSERT_TRUE(parent);
    EXPECT_EQ(parent->getPath(), u"dir\\x");
}

// A default-built FileManager answers nothing until it is given a storage manager, and
// setStorageManager rejects null.
TEST(FileManager, NeedsAStorageManager) {
    FileManager manager;
    EXPECT_FALSE(manager.getFile(u"a"));
    EXPECT_FALSE(manager.exists(u"a"));
    EXPECT_FALSE(manager.openInputStream(u"a", 0));
    EXPECT_FALSE(manager.setStorageManager(nullptr));
    EXPECT_FALSE(manager.getStorageManager());
    EXPECT_TRUE(manager.setStorageManager(std::make_shared<FileStorageManager>()));
    EXPECT_TRUE(manager.getFile(u"a"));
}

// Per the cases, the priority is the number at the start of the file name plus one, and the
// directory part is ignored. A name not starting with a digit gives 0, and the two large numbers
// give 2147483648. Examples: "12patch.qva" gives 13 and "007.qva" gives 8.
TEST(FileManagerSetup, ArchivePriorityFromTheName) {
    struct Case {
        std::u16string path;
        uint32_t priority;
    };
    const Case cases[] = {
        {u"0.qva", 1},          {u"12patch.qva", 13},     {u"data.qva", 0},
        {u"007.qva", 8},        {u"\\d\\5.x.qva", 6},     {u"99999999999.qva", 2147483648u},
        {u"4294967295.qva", 2147483648u}, {u"x1.qva", 0}, {u".qva", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(utf16ToUtf8(c.path));
        EXPECT_EQ(archivePriority(c.path), c.priority);
    }
}

TEST(FileManagerSetup, RegistersTheStandardStorages) {
    TempDir dir;
    ScopedCwd cwd(dir.at());
    // By name, 1.qva gets priority 2, 2.qva gets 3, and x.qva and y.qva get 0. broken.qva must not
    // stop the set-up, and z.QVA's extension is in upper case. The disk files c.txt and d.txt
    // compete with all of these.
    dir.write("1.qva", archiveWith({{u"a.txt", "one"}, {u"b.txt", "one"}, {u"c.txt", "one"}}));
    dir.write("2.qva", archiveWith({{u"a.txt", "two"}}));
    dir.write("x.qva", archiveWith({{u"b.txt", "x"}, {u"d.txt", "x"}, {u"e.txt", "x"}}));
    dir.write("y.qva", archiveWith({{u"e.txt", "y"}}));
    dir.write("z.QVA", archiveWith({{u"z.txt", "upper"}}));
    dir.write("broken.qva", "QVA");
    dir.write("c.txt", "disk");
    dir.write("d.txt", "disk");

    // The "executable" carries an archive that beats everything.
    const auto linked = archiveWith({{u"d.txt", "linked"}, {u"f.txt", "linked"}});
    std::vector<uint8_t> exe = bytes("ELF-ish");
    exe.insert(exe.end(), linked.begin(), linked.end());
    auto trailer = Qva::ArchiveWriter::linkedDataTrailer(7, static_cast<uint32_t>(linked.size()));
    exe.insert(exe.end(), trailer.begin(), trailer.end());
    dir.write("game", exe);

    // The first argument is the executable's path and the second is the directory to search.
    auto manager = createFileManager(dir.runtime("game"), dir.runtime());
    ASSERT_TRUE(manager);
    EXPECT_EQ(readAll(manager, u"a.txt"), "two");     // 2.qva beats 1.qva
    EXPECT_EQ(readAll(manager, u"b.txt"), "one");     // numbered beats unnumbered
    EXPECT_EQ(readAll(manager, u"c.txt"), "disk");    // the directory beats archives
    EXPECT_EQ(readAll(manager, u"d.txt"), "linked");  // the appended archive beats all
    EXPECT_EQ(readAll(manager, u"e.txt"), "x");       // equal priority: first by name
    EXPECT_EQ(readAll(manager, u"f.txt"), "linked");
    EXPECT_FALSE(manager->exists(u"z.txt"));          // "QVA" is not "qva"
    // The executable itself is readable through the directory storage, byte for byte.
    EXPECT_EQ(readAll(manager, u"game"), text(exe));

    // A new file goes to the directory through the default storage.
    auto out = manager->openOutputStream(u"saved.dat", 0);
    ASSERT_TRUE(out);
    out->write(bytes("save"));
    out->close();
    EXPECT_EQ(dir.read("saved.dat"), "save");

    EXPECT_FALSE(createFileManager(dir.runtime("game"), dir.runtime("missing")));
    EXPECT_FALSE(createFileManager(u"", u""));
    // Without a directory the executable's own directory is used.
    EXPECT_TRUE(createFileManager(dir.runtime("game"), u""));
}

// setupFileManager stores its result for getFileManager. The later failed call replaces that
// result, so getFileManager stops returning first.
TEST(FileManagerSetup, ProcessWideManagerIsKept) {
    TempDir dir;
    auto first = setupFileManager(dir.runtime("game"), dir.runtime());
    ASSERT_TRUE(first);
    EXPECT_EQ(getFileManager(), first);
    EXPECT_FALSE(setupFileManager(u"", dir.runtime("missing")));
    // A failed set-up is tried again at the next request, with the same paths.
    EXPECT_FALSE(getFileManager());
}
