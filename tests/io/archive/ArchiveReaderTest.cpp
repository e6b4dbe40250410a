/*
 * Checks the archive reader, its cipher and its two byte sources. Archives come either from
 * ArchiveWriter or from records assembled byte by byte, and openBytes opens them through a memory
 * source. The tests then query names, sizes and contents. Keys, header bytes, name matching across
 * case and separators, duplicate and case-folded names, and record chains with gaps, loops and
 * out-of-range offsets are each covered. A file source is exercised through a temporary directory.
 */
#include "io/archive/ArchiveBytes.h"
#include "io/TempDir.h"

#include "io/archive/FileSource.h"

#include <gtest/gtest.h>

using namespace QvTest;
using Qva::ArchiveReader;
using Qva::ArchiveWriter;

namespace {

// A directory, a file under an upper-case folder written with a backslash, an eight-byte script,
// and an empty file; four entries in all.
std::vector<uint8_t> sampleArchive(const std::string& key = Qva::ARCHIVE_KEY) {
    ArchiveWriter writer(key);
    writer.addDirectory(u"image");
    writer.addFile(u"IMAGE\\title.png", bytes("PNG data"));
    writer.addFile(u"start.nut", bytes("print(1)"));
    writer.addFile(u"empty.txt", {});
    return writer.build();
}

} // namespace

// The expected values XOR each byte with the key byte at the same position plus the key length.
// With "ab", byte 0 uses 'a'+2, and byte 999, at odd position, uses 'b'+2. An empty key changes
// nothing.
TEST(Cipher, XorsWithTheShiftedKeyAndInvertsItself) {
    std::vector<uint8_t> data(1000);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
    auto copy = data;
    Qva::cipher(data.data(), data.size(), "ab");
    EXPECT_EQ(data[0], static_cast<uint8_t>(copy[0] ^ ('a' + 2)));
    EXPECT_EQ(data[1], static_cast<uint8_t>(copy[1] ^ ('b' + 2)));
    EXPECT_EQ(data[999], static_cast<uint8_t>(copy[999] ^ ('b' + 2)));
    Qva::cipher(data.data(), data.size(), "ab");
    EXPECT_EQ(data, copy);
    Qva::cipher(data.data(), data.size(), "");
    EXPECT_EQ(data, copy);
    // A key longer than the internal pattern block still repeats correctly.
    std::string longKey(300, 'k');
    longKey[299] = 'z';
    Qva::cipher(data.data(), data.size(), longKey);
    // With a 300-byte key, positions 299 and 599 both fall on key byte 299, and 'z'+300 wraps to a
    // byte value.
    EXPECT_EQ(data[299], static_cast<uint8_t>(copy[299] ^ static_cast<uint8_t>('z' + 300)));
    EXPECT_EQ(data[599], static_cast<uint8_t>(copy[599] ^ static_cast<uint8_t>('z' + 300)));
    // In pieces with the counter carried on, the result is the same as in one go.
    auto whole = copy, pieces = copy;
    Qva::cipher(whole.data(), whole.size(), "key");
    Qva::cipher(pieces.data(), 100, "key");
    // The last argument is the starting position, so the second piece continues with the key byte
    // at position 100, not from the key's start.
    Qva::cipher(pieces.data() + 100, 900, "key", 100);
    EXPECT_EQ(pieces, whole);
}

TEST(ArchiveReader, ReadsLargeEntriesWhole) {
    // 300 KiB plus 7 bytes, so the size is not a multiple of any power-of-two block, and read must
    // still return the whole entry.
    std::vector<uint8_t> big(300 * 1024 + 7);
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i ^ (i >> 9));
    ArchiveWriter writer("abc");
    writer.addFile(u"big", big);
    auto reader = openBytes(writer.build(), "abc");
    EXPECT_EQ(reader->read(u"big"), big);
}

TEST(ArchiveReader, OpensWithTheRightKeyOnly) {
    auto archive = sampleArchive();
    auto reader = openBytes(archive);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->getCount(), 4u);
    // Names come back in ordinal order: upper-case "IMAGE" sorts before "empty". The directory is
    // counted too.
    EXPECT_EQ(reader->getNames(),
              (std::vector<std::u16string>{u"IMAGE\\title.png", u"empty.txt", u"image", u"start.nut"}));
    EXPECT_FALSE(openBytes(archive, "dwentroK"));
    EXPECT_FALSE(openBytes(archive, ""));
    // Archives made with another key open with that key.
    EXPECT_TRUE(openBytes(sampleArchive("other"), "other"));
}

TEST(ArchiveReader, HeaderRules) {
    auto archive = sampleArchive();
    // Changing byte 4 still opens, while changing byte 3 fails. A header one byte short fails. A
    // bare header, or a header followed by a zero length field, opens with no entries.
    archive[4] = 0xAB;  // never examined
    EXPECT_TRUE(openBytes(archive));
    archive[3] = 'X';   // magic must end with its zero
    EXPECT_FALSE(openBytes(archive));
    auto cut = archiveHeader();
    cut.pop_back();
    EXPECT_FALSE(openBytes(cut));

    auto headerOnly = openBytes(archiveHeader());
    ASSERT_TRUE(headerOnly);
    EXPECT_EQ(headerOnly->getCount(), 0u);
    auto withZero = archiveHeader();
    appendU32(withZero, 0);
    ASSERT_TRUE(openBytes(withZero));
    EXPECT_TRUE(openBytes(withZero)->getNames().empty());
}

TEST(ArchiveReader, MatchesNamesIgnoringAsciiCaseAndSeparator) {
    auto reader = openBytes(sampleArchive());
    ASSERT_TRUE(reader);
    EXPECT_TRUE(reader->isFile(u"image/Title.PNG"));
    EXPECT_TRUE(reader->isDirectory(u"Image"));
    EXPECT_FALSE(reader->isFile(u"image"));
    // A leading ".\", a leading separator or a doubled separator is not normalised, so these
    // lookups miss.
    EXPECT_FALSE(reader->exists(u".\\image\\title.png"));
    EXPECT_FALSE(reader->exists(u"\\start.nut"));
    EXPECT_FALSE(reader->exists(u"image\\\\title.png"));
    EXPECT_EQ(reader->getSize(u"START.NUT"), 8u);
    EXPECT_EQ(text(reader->read(u"image\\title.png")), "PNG data");
    // A missing name gives size 0 and empty data, not an error.
    EXPECT_EQ(reader->getSize(u"missing"), 0u);
    EXPECT_TRUE(reader->read(u"missing").empty());
}

TEST(ArchiveReader, EmptyEntryIsAFileThatReadsAsNothing) {
    auto reader = openBytes(sampleArchive());
    EXPECT_TRUE(reader->isFile(u"empty.txt"));
    EXPECT_TRUE(reader->read(u"empty.txt").empty());
    uint8_t buffer[4];
    // The buffer overload returns false for an empty entry, even though the entry exists.
    EXPECT_FALSE(reader->read(u"empty.txt", buffer, sizeof buffer));
}

TEST(ArchiveReader, LaterRecordOfTheSameNameWins) {
    ArchiveWriter writer;
    writer.addFile(u"a.txt", bytes("first"));
    writer.addFile(u"a.txt", bytes("second"));
    auto reader = openBytes(writer.build());
    EXPECT_EQ(reader->getCount(), 1u);
    // A duplicate name keeps a single entry, holding the data of the record written later.
    EXPECT_EQ(text(reader->read(u"A.TXT")), "second");
}

// Among names that differ only in case, the one stored exactly as asked wins (separators
// count alike), as it does on disk; with none exact, the first in ordinal order.
TEST(ArchiveReader, NamesThatFoldAlikeResolveToTheExactNameFirst) {
    ArchiveWriter writer;
    writer.addFile(u"a.txt", bytes("lower"));
    writer.addFile(u"A.TXT", bytes("upper"));
    writer.addFile(u"A/b", bytes("slash"));
    writer.addFile(u"a\\B", bytes("back"));
    auto reader = openBytes(writer.build());
    EXPECT_EQ(reader->getCount(), 4u);
    // "A.txt" is stored exactly under neither spelling, so the first in ordinal order wins:
    // "A.TXT", because 'A' (0x41) sorts before 'a' (0x61).
    const std::pair<std::u16string, std::string> cases[] = {
        {u"a.txt", "lower"}, {u"A.TXT", "upper"}, {u"A.txt", "upper"}, {u"a.TXT", "upper"},
        {u"A\\b", "slash"}, {u"a/B", "back"},
        {u"a\\b", "slash"}, // "A/b" < "a\B" in ordinal order
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(text(reader->read(name)), expected) << QvIO::utf16ToUtf8(name);
        // getSize must resolve a name to the same entry as read.
        EXPECT_EQ(reader->getSize(name), expected.size()) << QvIO::utf16ToUtf8(name);
    }
}

TEST(ArchiveReader, NamesDecodeFromCodePage932) {
    ArchiveWriter writer;
    writer.addFile(u"\u753b\u50cf\\\u30bf\u30a4\u30c8\u30eb.png", bytes("x"));
    auto reader = openBytes(writer.build());
    // The name written in Japanese with a backslash is found with a slash instead.
    EXPECT_TRUE(reader->isFile(u"\u753b\u50cf/\u30bf\u30a4\u30c8\u30eb.png"));
}

TEST(ArchiveReader, ClosedReaderAnswersButCannotRead) {
    auto reader = openBytes(sampleArchive());
    reader->close();
    // Lookups still work on the table loaded at open, but data can no longer be read.
    EXPECT_TRUE(reader->isFile(u"start.nut"));
    EXPECT_TRUE(reader->read(u"start.nut").empty());
}

TEST(ArchiveReader, ReadIntoABufferRespectsItsCapacity) {
    auto reader = openBytes(sampleArchive());
    char buffer[4] = {'-', '-', '-', '-'};
    // Only three bytes are copied into the four-byte buffer, leaving the last '-'. The call
    // succeeds although the entry holds eight bytes.
    EXPECT_TRUE(reader->read(u"start.nut", buffer, 3));
    EXPECT_EQ(std::string(buffer, 4), "pri-");
}

TEST(ArchiveReader, ChainFollowsNextOffsetsAndSkipsGaps) {
    // Two records with a gap of junk between them, the second pointing past the end.
    auto archive = archiveHeader();
    const uint32_t first = static_cast<uint32_t>(archive.size());
    // firstEnd is where the first record ends: the 4-byte length field, the fixed part and the two
    // name bytes. Its next offset skips the five junk bytes after it.
    const uint32_t firstEnd = first + 4 + Qva::RECORD_NAME + 2;
    appendRecord(archive, {0, 0, 0, firstEnd + 5, std::string("a\0", 2)});
    archive.insert(archive.end(), 5, 0xEE);
    appendRecord(archive, {0, 0, 0, 0xFFFFFFF0, std::string("b\0", 2)});
    // Past the end the chain goes on right after the record.
    appendRecord(archive, {0, 0, 0, 0xFFFFFFF0, std::string("c\0", 2)});
    auto reader = openBytes(archive);
    ASSERT_TRUE(reader);
    // Record "c" also points past the end with nothing after it, so the chain ends there with
    // three names.
    EXPECT_EQ(reader->getNames(), (std::vector<std::u16string>{u"a", u"b", u"c"}));
}

// Damaged and hostile chains end early, keep what came before, and never read out of bounds
// (the sanitizers check the latter).
TEST(ArchiveReader, HostileChainsEndSafely) {
    struct Case {
        const char* what;
        std::vector<uint8_t> tail;
        std::vector<std::u16string> names;
    };
    std::vector<Case> cases;
    const uint32_t start = Qva::HEADER_SIZE;
    {
        std::vector<uint8_t> t;
        // A length of 10 is shorter than the fixed fields, so the chain stops before listing
        // anything.
        appendU32(t, 10);  // record shorter than the fixed fields
        t.insert(t.end(), 10, 0);
        cases.push_back({"short record", t, {}});
    }
    {
        std::vector<uint8_t> t;
        // The unterminated name drops this record, but its next offset still leads on to "ok".
        appendRecord(t, {0, 0, 0, start + 4 + 20, "abc"});  // no terminating zero
        appendRecord(t, {0, 0, 0, 0xFFFFFFFF, std::string("ok\0", 3)});
        cases.push_back({"name without zero is skipped", t, {u"ok"}});
    }
    {
        std::vector<uint8_t> t;
        appendU32(t, 0xFFFFFFF0);  // length far past the end
        cases.push_back({"huge length", t, {}});
    }
    {
        std::vector<uint8_t> t;
        // A record pointing at itself is listed once, and the chain then stops.
        appendRecord(t, {0, 0, 0, start, std::string("loop\0", 5)});  // points at itself
        cases.push_back({"self loop", t, {u"loop"}});
    }
    {
        std::vector<uint8_t> t;
        appendRecord(t, {0, 0, 0, start + 4 + 21, std::string("one\0", 4)});
        // Pointing back to an earlier record ends the chain with each record listed once.
        appendRecord(t, {0, 0, 0, start, std::string("two\0", 4)});  // back to the first
        cases.push_back({"backwards chain", t, {u"one", u"two"}});
    }
    {
        std::vector<uint8_t> t;
        // Data offsets and sizes beyond the archive do not stop listing, and reads of these
        // entries must stay bounded.
        appendRecord(t, {0, 0xFFFFFFFF, 0xFFFFFF00, 0xFFFFFFFF, std::string("far\0", 4)});
        appendRecord(t, {0, 0xFFFFFFFF, start, 0xFFFFFFFF, std::string("big\0", 4)});
        cases.push_back({"data past the end", t, {u"big", u"far"}});
    }
    {
        std::vector<uint8_t> t;
        appendRecord(t, {0, 0, 0, 0xFFFFFFFF, std::string("cut\0", 4)});
        // Cutting two bytes off the only record leaves no complete record, so no names are listed.
        t.resize(t.size() - 2);  // truncated inside the record
        cases.push_back({"truncated record", t, {}});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto archive = archiveHeader();
        archive.insert(archive.end(), c.tail.begin(), c.tail.end());
        auto reader = openBytes(archive);
        ASSERT_TRUE(reader);
        EXPECT_EQ(reader->getNames(), c.names);
        // Whatever each listed entry reads must fit within the archive's own size.
        for (const auto& name : reader->getNames()) {
            auto data = reader->read(name);
            EXPECT_LE(data.size(), archive.size());
        }
    }
}

TEST(FileSource, ReadsAFileAndRefusesDirectories) {
    TempDir dir;
    dir.write("a.qva", sampleArchive());
    auto source = std::make_shared<Qva::FileSource>();
    // A directory or a missing file will not open; an unopened source reports size 0 and refuses
    // to seek.
    EXPECT_FALSE(source->open(dir.runtime()));
    EXPECT_FALSE(source->open(dir.runtime("missing.qva")));
    EXPECT_EQ(source->size(), 0u);
    EXPECT_FALSE(source->seek(0));
    ASSERT_TRUE(source->open(dir.runtime("A.QVA")));  // looked up regardless of case
    // Seeking to exactly the size fails, so valid positions run from 0 to size minus one.
    EXPECT_FALSE(source->seek(source->size()));
    ArchiveReader reader;
    ASSERT_TRUE(reader.open(source, Qva::ARCHIVE_KEY));
    EXPECT_EQ(text(reader.read(u"start.nut")), "print(1)");
}

TEST(MemorySource, CopiesAndBoundsItsBytes) {
    // A null pointer or a zero length gives no source.
    EXPECT_FALSE(Qva::MemorySource::create(nullptr, 4));
    const char data[] = "abcd";
    EXPECT_FALSE(Qva::MemorySource::create(data, 0));
    auto source = Qva::MemorySource::create(data, 4);
    char out[8] = {};
    EXPECT_TRUE(source->seek(2));
    // seek(4) on four bytes fails, as in the file source. After seek(2), read returns only the two
    // bytes left, then 0, leaving the position at 4.
    EXPECT_FALSE(source->seek(4));
    EXPECT_EQ(source->read(out, 8), 2u);
    EXPECT_EQ(source->read(out, 8), 0u);
    EXPECT_EQ(source->tell(), 4u);
    source->close();
    EXPECT_EQ(source->size(), 0u);
}
