/*
 * Checks the read-only file view over a packed archive. A sample archive is built in memory with
 * ArchiveWriter and opened through openQvaFileStorage with the archive key. The tests then query
 * its files, input streams, children and parents. Lookups ignore case and accept either slash,
 * while the paths of children and parents come back with backslashes. Separate tests cover the
 * factories refusing non-archives or a wrong key, an input stream over an empty entry, and
 * readLinkedDataBlock finding an archive appended to another file behind a trailer.
 */
#include "io/archive/ArchiveBytes.h"
#include "io/TempDir.h"

#include "io/archive/LinkedDataBlock.h"
#include "io/archive/QvaFile.h"
#include "io/archive/QvaFileStorage.h"
#include "io/archive/QvaInputStream.h"

#include <gtest/gtest.h>

using namespace QvIO;
using namespace QvTest;

namespace {

// Builds an archive that mixes both separators and holds a directory with a subdirectory, a file
// under a folder with no directory entry, and a ten-byte top-level file, then opens it; each test
// gets its own storage.
std::shared_ptr<QvaFileStorage> sampleStorage() {
    Qva::ArchiveWriter writer;
    writer.addDirectory(u"dir");
    writer.addFile(u"dir\\a", bytes("A"));
    writer.addFile(u"dir/b", bytes("BB"));
    writer.addDirectory(u"dir\\sub");
    writer.addFile(u"dir\\sub\\c", bytes("C"));
    // There is no addDirectory for "nodir", so "nodir" has no entry of its own; the children test
    // relies on that.
    writer.addFile(u"nodir\\d", bytes("D"));
    writer.addFile(u"top.txt", bytes("0123456789"));
    auto archive = writer.build();
    return openQvaFileStorage(archive.data(), static_cast<uint32_t>(archive.size()), Qva::ARCHIVE_KEY);
}

// Keeps the result order, so comparisons check order as well as members.
std::vector<std::u16string> paths(const std::vector<std::shared_ptr<IFile>>& files) {
    std::vector<std::u16string> out;
    for (const auto& f : files) out.push_back(f->getPath());
    return out;
}

} // namespace

TEST(QvaFile, IsAReadOnlyFileWithoutTimes) {
    auto storage = sampleStorage();
    ASSERT_TRUE(storage);
    // Lookup ignores case, and getPath returns the name as asked for, not as stored.
    auto file = storage->getFile(u"TOP.TXT");
    EXPECT_TRUE(file->exists());
    EXPECT_TRUE(file->isFile());
    EXPECT_TRUE(file->isReadOnly());
    EXPECT_FALSE(file->isHidden());
    EXPECT_EQ(file->getPath(), u"TOP.TXT");
    EXPECT_EQ(file->getSize(), 10u);
    EXPECT_EQ(file->getLastWriteTime(), 0u);
    EXPECT_FALSE(file->setLastWriteTime(1));
    EXPECT_FALSE(file->remove());
    EXPECT_FALSE(file->makeFile());
    EXPECT_FALSE(file->makeDirectory());
    // Every write-side call fails, and a directory entry cannot be opened for reading.
    EXPECT_FALSE(file->openOutputStream(0));
    EXPECT_FALSE(file->openIoStream(0));
    EXPECT_FALSE(storage->getFile(u"dir")->openInputStream(0));
    EXPECT_FALSE(storage->getFile(u"missing")->exists());
}

TEST(QvaFile, InputStreamHoldsTheWholeEntry) {
    auto storage = sampleStorage();
    // END places the stream at the end of the entry, so remaining is 0 and peek is -1. TRUNCATE
    // does not cut the entry: after seek(0) all ten bytes are still there, read as '0', then
    // "1234", then "56", leaving "789".
    auto in = storage->getFile(u"top.txt")->openInputStream(END | TRUNCATE | APPEND);
    ASSERT_TRUE(in);
    EXPECT_EQ(in->remaining(), 0u);
    EXPECT_EQ(in->peek(), -1);
    EXPECT_TRUE(in->seek(0));
    EXPECT_EQ(in->readByte(), '0');
    uint8_t buffer[4];
    EXPECT_EQ(in->read(buffer, 4), 4u);
    EXPECT_EQ(text(in->read(2)), "56");
    EXPECT_EQ(text(in->readAll()), "789");
    // Position 11 lies past the 10-byte entry and is refused.
    EXPECT_FALSE(in->seek(11));
    EXPECT_TRUE(in->close());
    EXPECT_TRUE(in->isClosed());
    EXPECT_EQ(in->remaining(), 0u);
}

TEST(QvaFile, ChildrenAreDirectEntriesOfADirectoryEntry) {
    auto storage = sampleStorage();
    // In the order of the stored names: "dir/b" sorts before "dir\a".
    EXPECT_EQ(paths(storage->getFile(u"DIR")->getChildren()),
              (std::vector<std::u16string>{u"dir\\b", u"dir\\a", u"dir\\sub"}));
    // "nodir" has no children because only "nodir\d" is stored; a plain file has none either.
    EXPECT_TRUE(storage->getFile(u"nodir")->getChildren().empty());
    EXPECT_TRUE(storage->getFile(u"top.txt")->getChildren().empty());
}

TEST(QvaFile, ParentIsTheNormalisedDirectory) {
    auto storage = sampleStorage();
    EXPECT_EQ(storage->getFile(u"dir/sub/c")->getParent()->getPath(), u"dir\\sub");
    // The parent of a top-level file is a root with an empty path that does not itself exist.
    auto root = storage->getFile(u"top.txt")->getParent();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getPath(), u"");
    EXPECT_FALSE(root->exists());
}

TEST(QvaFileStorage, FactoriesRefuseWhatIsNoArchive) {
    // A null buffer is refused even with a nonzero size.
    EXPECT_FALSE(openQvaFileStorage(nullptr, 10, Qva::ARCHIVE_KEY));
    const char junk[] = "not an archive at all, not even close";
    EXPECT_FALSE(openQvaFileStorage(junk, sizeof junk, Qva::ARCHIVE_KEY));
    TempDir dir;
    EXPECT_FALSE(openQvaFileStorage(dir.runtime("none.qva"), Qva::ARCHIVE_KEY));
    // An archive with no entries is still accepted with the right key, so the wrong-key failure
    // comes from the key alone.
    dir.write("x.qva", Qva::ArchiveWriter().build());
    EXPECT_FALSE(openQvaFileStorage(dir.runtime("x.qva"), "wrong"));
    EXPECT_TRUE(openQvaFileStorage(dir.runtime("x.qva"), Qva::ARCHIVE_KEY));
}

// An empty entry is a file with no bytes, not a missing or closed one.
TEST(QvaInputStream, EmptyEntryIsOpenUntilClosed) {
    QvaInputStream in({});
    EXPECT_FALSE(in.isClosed());
    EXPECT_FALSE(in.hasRemaining());
    EXPECT_EQ(in.readByte(), -1);
    EXPECT_TRUE(in.seek(0));
    EXPECT_TRUE(in.readAll().empty());
    EXPECT_TRUE(in.close());
    EXPECT_TRUE(in.isClosed());
    // Closing a second time returns false, and a closed stream refuses seek even to 0.
    EXPECT_FALSE(in.close());
    EXPECT_FALSE(in.seek(0));
}

TEST(LinkedDataBlock, FoundOnlyBehindTheMarker) {
    Qva::ArchiveWriter writer;
    writer.addFile(u"inside.txt", bytes("linked"));
    const auto archive = writer.build();
    std::vector<uint8_t> exe = bytes("#!fake executable bytes");
    // The archive starts right after the 23 bytes of host text; the trailer records that offset
    // and the archive length.
    const uint32_t offset = static_cast<uint32_t>(exe.size());
    exe.insert(exe.end(), archive.begin(), archive.end());
    auto trailer = Qva::ArchiveWriter::linkedDataTrailer(offset, static_cast<uint32_t>(archive.size()));
    exe.insert(exe.end(), trailer.begin(), trailer.end());

    TempDir dir;
    dir.write("game", exe);
    auto block = Qva::readLinkedDataBlock(dir.runtime("game"));
    // The block is exactly the archive, without the host bytes before it or the trailer after it.
    EXPECT_EQ(block, archive);
    auto storage = openQvaFileStorage(block, Qva::ARCHIVE_KEY);
    ASSERT_TRUE(storage);
    EXPECT_EQ(text(storage->getFile(u"inside.txt")->openInputStream(0)->readAll()), "linked");

    struct Case {
        const char* what;
        size_t at;
        uint8_t value;
    };
    const size_t end = exe.size();
    // The case labels tie end - 36 to the trailer's size field and a byte near end - 40 to its
    // offset; the last byte belongs to the marker.
    const Case damaged[] = {
        {"marker changed", end - 1, 'x'},
        {"offset past the end", end - 40 + 3, 0x7F},
        {"size zero", end - 36, 0},
    };
    for (const auto& c : damaged) {
        SCOPED_TRACE(c.what);
        // Each case damages a fresh copy, so only one fault is present at a time.
        auto copy = exe;
        copy[c.at] = c.value;
        // Zeroing one byte would leave the other bytes of the size field set, so the whole field
        // is cleared.
        if (std::string(c.what) == "size zero") {
            Qva::writeU32(copy.data() + end - 36, 0);
        }
        dir.write("bad", copy);
        EXPECT_TRUE(Qva::readLinkedDataBlock(dir.runtime("bad")).empty());
    }

    // A size past the end yields only the bytes that are there.
    auto oversized = exe;
    Qva::writeU32(oversized.data() + end - 36, 0xFFFFFFF0);
    dir.write("big", oversized);
    // With offset 23 the result is end - 23 bytes: everything from the archive start to the end of
    // the file, trailer included.
    EXPECT_EQ(Qva::readLinkedDataBlock(dir.runtime("big")).size(), end - offset);

    // A file shorter than a trailer and a missing file both give an empty block.
    dir.write("tiny", "short");
    EXPECT_TRUE(Qva::readLinkedDataBlock(dir.runtime("tiny")).empty());
    EXPECT_TRUE(Qva::readLinkedDataBlock(dir.runtime("missing")).empty());
}
