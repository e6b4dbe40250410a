// Sound files come through the file manager: from the program's directory, its archives
// and the archive linked to the executable.
#include <gtest/gtest.h>

#include "io/FileManagerSetup.h"
#include "io/TempDir.h"
#include "io/archive/ArchiveWriter.h"
#include "sound/SoundFileLoader.h"
#include "sound/WavSoundLoader.h"
#include "SoundTestSupport.h"

// Three storages each hold a WAV, and its frame count (1, 2 or 3) shows which storage a lookup was
// served from.
TEST(SoundFileLoader, LoadsFromEveryStorage)
{
    QvTest::TempDir dir;
    // A default WavFormat with a two-channel 16-bit ramp gives 4 bytes per frame, so each file is
    // 44 + 4 × frames bytes, as checked below.
    auto wavOf = [](std::uint32_t frames) { return QvTest::makeWav({}, QvTest::rampPcm16(frames, 2)); };
    dir.write("disk.wav", wavOf(1));

    Qva::ArchiveWriter archive;
    // The archive stores the name with a backslash, yet the lookup below asks for
    // "sounds/packed.wav".
    archive.addFile(u"sounds\\packed.wav", wavOf(2));
    dir.write("data.qva", archive.build());

    Qva::ArchiveWriter linked;
    linked.addFile(u"linked.wav", wavOf(3));
    const auto linkedBytes = linked.build();
    // The executable is 3 bytes of content, then the linked archive, then a trailer. The trailer
    // records the archive's offset (3) and its size, so the archive can be found inside the file.
    QvTest::Bytes exe = {'E', 'X', 'E'};
    exe.insert(exe.end(), linkedBytes.begin(), linkedBytes.end());
    const auto trailer = Qva::ArchiveWriter::linkedDataTrailer(3, static_cast<std::uint32_t>(linkedBytes.size()));
    exe.insert(exe.end(), trailer.begin(), trailer.end());
    dir.write("game", exe);
    QvTest::ScopedCwd cwd(dir.at()); // as the host does: relative paths start at the program
    ASSERT_TRUE(QvIO::setupFileManager(dir.runtime("game"), dir.runtime()));

    Quorvantis::SoundFileLoader loader;
    struct Case { std::u16string path; std::uint32_t frames; } cases[] = {
        {u"disk.wav", 1}, {u"sounds/packed.wav", 2}, {u"linked.wav", 3}, {u"DISK.WAV", 1},
    };
    for (const auto& c : cases) {
        auto file = loader.load(c.path);
        ASSERT_TRUE(file) << QvIO::utf16ToUtf8(c.path);
        EXPECT_EQ(file->getName(), c.path);
        EXPECT_EQ(file->getSize(), 44u + 4u * c.frames);
        auto data = QvSound::WavSoundLoader().load(file);
        ASSERT_TRUE(data);
        EXPECT_EQ(data->getLength(), c.frames);
    }
    EXPECT_FALSE(loader.load(u"missing.wav"));
    // Neither a missing path nor a directory gives a file.
    EXPECT_FALSE(loader.load(u"sounds")) << "a directory is not a sound file";
}

TEST(FileData, ReadsAreCutAtTheEnd)
{
    QvSound::FileData file(u"x", {1, 2, 3, 4, 5});
    std::uint8_t out[8] = {};
    // read(out, offset, count) copies only what lies past offset. Of 5 bytes, offset 3 with count
    // 8 copies 2 bytes (4 and 5).
    EXPECT_EQ(file.read(out, 3, 8), 2u);
    EXPECT_EQ(out[0], 4);
    EXPECT_EQ(out[1], 5);
    EXPECT_EQ(file.read(out, 5, 1), 0u);
    EXPECT_EQ(file.read(out, 0xFFFFFFFFu, 0xFFFFFFFFu), 0u);
    // Offset 1 plus count 0xFFFFFFFF would wrap in 32 bits. The read is cut at the end instead,
    // giving the 4 bytes from offset 1.
    EXPECT_EQ(file.read(out, 1, 0xFFFFFFFFu), 4u) << "no wrap-around of offset + count";
    EXPECT_EQ(file.read(nullptr, 0, 1), 0u);
}
