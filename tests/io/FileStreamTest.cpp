#include "io/File.h"
#include "io/FileStream.h"

#include "io/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace QvIO;
using QvIO::Core::File;

namespace {

struct FileStreamTest : ::testing::Test {
    QvTest::TempDir dir;
    std::u16string path(const std::string& name) { return dir.runtime(name); }
};

} // namespace

TEST_F(FileStreamTest, OpenModesFollowTheTable) {
    enum Kind { IN, OUT, IO };
    struct Case {
        Kind kind;
        int options;
        bool existing;    // the file exists with "old" before opening
        bool opens;
        std::string after; // content after writing "new" (or after opening when nothing is written)
    };
    const Case cases[] = {
        {IN, 0, true, true, "old"},
        {IN, 0, false, false, ""},
        {IN, TRUNCATE, true, false, "old"},
        {IN, APPEND, true, false, "old"},
        {OUT, 0, true, true, "new"},
        {OUT, TRUNCATE, true, true, "new"},
        {OUT, APPEND, true, true, "oldnew"},
        {OUT, APPEND, false, true, "new"},
        {OUT, TRUNCATE | APPEND, true, false, "old"},
        {IO, 0, true, true, "new"},
        {IO, 0, false, false, ""},
        {IO, TRUNCATE, false, true, "new"},
        {IO, APPEND, true, true, "oldnew"},
        {IO, TRUNCATE | APPEND, true, false, "old"},
        {OUT, END, true, true, "new"},       // END alone is no mode of its own
        {IO, END, true, true, "oldnew"},     // positioned at the end, nothing truncated
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(i++);
        std::string name = "f" + std::to_string(i);
        if (c.existing) dir.write(name, "old");
        File file(path(name));
        std::shared_ptr<IOutputStream> out;
        bool opened = false;
        if (c.kind == IN) opened = file.openInputStream(c.options) != nullptr;
        if (c.kind == OUT) opened = (out = file.openOutputStream(c.options)) != nullptr;
        if (c.kind == IO) {
            auto io = file.openIoStream(c.options);
            opened = io != nullptr;
            out = io;
        }
        EXPECT_EQ(opened, c.opens);
        if (out) {
            EXPECT_EQ(out->write(QvTest::bytes("new")), 3u);
            out->close();
        }
        EXPECT_EQ(dir.read(name), c.after);
    }
}

// A name that is no regular file fails every kind of open at once, like a missing file:
// a pipe would otherwise wait for its other end for ever.
TEST_F(FileStreamTest, OnlyRegularFilesOpen) {
    ASSERT_EQ(mkfifo(dir.at("pipe").c_str(), 0600), 0);
    std::filesystem::create_directory(dir.at("folder"));
    for (const std::u16string& name : {path("pipe"), path("folder"), std::u16string(u"/dev/null")}) {
        File file(name);
        EXPECT_EQ(file.openInputStream(0), nullptr);
        EXPECT_EQ(file.openOutputStream(0), nullptr);
        EXPECT_EQ(file.openIoStream(APPEND), nullptr);
    }
}

TEST_F(FileStreamTest, ReadingClampsAndRewinds) {
    dir.write("ten", "0123456789");
    auto in = File(path("ten")).openInputStream(0);
    ASSERT_TRUE(in);
    EXPECT_EQ(in->length(), 10u);
    uint8_t buffer[100];
    EXPECT_EQ(in->read(buffer, 100), 10u);
    EXPECT_EQ(in->remaining(), 0u);
    EXPECT_FALSE(in->hasRemaining());
    EXPECT_TRUE(in->seek(0));
    EXPECT_EQ(in->readByte(), '0');
    EXPECT_EQ(in->peek(), '1');
    EXPECT_EQ(in->tell(), 1);
    EXPECT_TRUE(in->seek(10));
    EXPECT_FALSE(in->seek(11));
    EXPECT_EQ(QvTest::text(in->read(4)), "");
    in->seek(6);
    EXPECT_EQ(QvTest::text(in->readAll()), "6789");
}

TEST_F(FileStreamTest, PeekAtTheEndLeavesTheStreamUsable) {
    dir.write("ten", "0123456789");
    auto in = File(path("ten")).openInputStream(END);
    ASSERT_TRUE(in);
    EXPECT_EQ(in->tell(), 10);
    EXPECT_EQ(in->peek(), -1);
    EXPECT_FALSE(in->isClosed());
    EXPECT_TRUE(in->seek(0));
    EXPECT_EQ(in->readByte(), '0');
    EXPECT_FALSE(in->isClosed());
}

TEST_F(FileStreamTest, ReadingPastTheEndFailsTheStream) {
    dir.write("one", "x");
    auto in = File(path("one")).openInputStream(0);
    ASSERT_TRUE(in);
    EXPECT_EQ(in->readByte(), 'x');
    EXPECT_EQ(in->readByte(), -1);
    EXPECT_TRUE(in->isClosed());
    EXPECT_EQ(in->tell(), -1);
    EXPECT_EQ(in->length(), 0u);
    EXPECT_EQ(in->remaining(), 0u);
    EXPECT_FALSE(in->seek(0));
}

TEST_F(FileStreamTest, CloseStateRules) {
    dir.write("c", "abc");
    auto in = File(path("c")).openInputStream(0);
    ASSERT_TRUE(in);
    EXPECT_TRUE(in->close());
    EXPECT_FALSE(in->isClosed());  // a good close keeps the condition until the next failure
    EXPECT_EQ(in->readByte(), -1);
    EXPECT_TRUE(in->isClosed());

    auto again = File(path("c")).openInputStream(0);
    EXPECT_TRUE(again->close());
    EXPECT_FALSE(again->close());  // nothing left to close
    EXPECT_TRUE(again->isClosed());

    // Reads and writes that would move nothing still fail on a closed file.
    uint8_t byte = 0;
    auto emptyRead = File(path("c")).openInputStream(0);
    EXPECT_TRUE(emptyRead->close());
    EXPECT_EQ(emptyRead->read(&byte, 0), 0u);
    EXPECT_TRUE(emptyRead->isClosed());
    auto emptyWrite = File(path("c")).openOutputStream(APPEND);
    EXPECT_TRUE(emptyWrite->close());
    EXPECT_EQ(emptyWrite->write(&byte, 0), 0u);
    EXPECT_TRUE(emptyWrite->isClosed());

    Core::FileStream never;
    EXPECT_TRUE(never.isClosed());
    EXPECT_EQ(never.write(QvTest::bytes("x")), 0u);
    EXPECT_FALSE(never.writeByte(1));
}

TEST_F(FileStreamTest, OutputMeasuresItsLengthAnew) {
    auto out = File(path("o")).openOutputStream(0);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->length(), 0u);
    EXPECT_EQ(out->remaining(), 0xFFFFFFFFu);
    EXPECT_TRUE(out->hasRemaining());
    const std::vector<uint8_t> data = QvTest::bytes("abcdef");
    EXPECT_EQ(out->write(data, 2, 3), 3u);
    EXPECT_EQ(out->write(data, 4, 3), 0u);  // past the vector
    EXPECT_EQ(out->write(data, 7), 0u);
    EXPECT_EQ(out->write(data, 1), 1u);
    EXPECT_TRUE(out->writeByte(0x141));
    EXPECT_EQ(out->length(), 5u);
    EXPECT_EQ(out->tell(), 5);
    EXPECT_TRUE(out->seek(1));
    EXPECT_TRUE(out->writeByte('X'));
    EXPECT_TRUE(out->flush());
    EXPECT_EQ(dir.read("o"), "cXeaA");
    out->close();
    out->close();
    EXPECT_EQ(out->remaining(), 0u);
    EXPECT_FALSE(out->flush());
}

TEST_F(FileStreamTest, IoStreamSharesOnePosition) {
    dir.write("io", "hello");
    auto io = File(path("io")).openIoStream(0);
    ASSERT_TRUE(io);
    EXPECT_EQ(io->readByte(), 'h');
    EXPECT_TRUE(io->writeByte('E'));
    EXPECT_EQ(io->readByte(), 'l');
    uint8_t rest[8];
    EXPECT_EQ(io->read(rest, 8), 2u);
    // Writing after reading to the end extends the file.
    EXPECT_EQ(io->write("!!", 2), 2u);
    EXPECT_EQ(io->length(), 7u);
    io->close();
    EXPECT_EQ(dir.read("io"), "hEllo!!");
}

// Sizes and positions beyond what the 32-bit results hold saturate or are refused; they never
// wrap. The file is sparse, so it takes no room on disk.
TEST_F(FileStreamTest, FilesOfFourGibibytesAndMoreSaturate) {
    const std::string big = dir.at("big.bin");
    {
        std::ofstream(big, std::ios::binary) << "head";
    }
    ASSERT_EQ(truncate(big.c_str(), (5ll << 30)), 0);
    EXPECT_EQ(File(path("big.bin")).getSize(), 0xFFFFFFFFu);
    Core::FileStream in;
    ASSERT_TRUE(in.open(path("big.bin"), std::ios::in | std::ios::binary));
    EXPECT_EQ(in.length(), 0xFFFFFFFFu);
    // A position that tell() could not report is refused, and the stream stays where it was.
    EXPECT_FALSE(in.seek(0x80000000u));
    EXPECT_EQ(in.tell(), 0);
    EXPECT_TRUE(in.seek(0x7FFFFFFEu));
    EXPECT_EQ(in.tell(), 0x7FFFFFFE);
    EXPECT_EQ(in.read(2).size(), 2u);
    EXPECT_EQ(in.tell(), 0x7FFFFFFF);  // past 2 GiB the position saturates, never negative
    EXPECT_EQ(in.remaining(), 0xFFFFFFFFu - 0x80000000u);
    EXPECT_EQ(in.readByte(), 0);
    EXPECT_EQ(in.tell(), 0x7FFFFFFF);
}
