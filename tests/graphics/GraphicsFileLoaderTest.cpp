// Graphics files found through the file manager: from the program's folder, from a .qva
// archive beside it and from the data block appended to the executable; small files copied,
// large ones streamed.
#include "ImageFiles.h"
#include "io/TempDir.h"

#include "graphics/GraphicsFileLoader.h"
#include "graphics/ImageLoader.h"
#include "graphics/StaticFileData.h"
#include "graphics/StreamFileData.h"
#include "io/FileManagerSetup.h"
#include "io/archive/ArchiveWriter.h"

#include <gtest/gtest.h>

using Quorvantis::GraphicsFileLoader;
using QvTest::Bytes;

namespace {

// Each 256-byte block is shifted by one more than the last (byte 0 is 0, byte 256 is 1), so a read
// from a wrong position a multiple of 256 away still shows as a mismatch.
Bytes counting(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = std::uint8_t(i * 7 + i / 256);
    return bytes;
}

Bytes readAll(QvGraphics::IFileData& data) {
    Bytes bytes(data.getSize());
    // The vector is cut to the count read returns, so a short read fails the comparison instead of
    // leaving zeros that might match.
    bytes.resize(data.read(bytes.data(), 0, std::uint32_t(bytes.size())));
    return bytes;
}

} // namespace

// A file one byte under STATIC_FILE_DATA_LIMIT must come back as StaticFileData, and one of
// exactly the limit as StreamFileData.
TEST(GraphicsFileLoader, CopiesSmallFilesAndStreamsFromTheLimitOn) {
    QvTest::TempDir dir;
    const Bytes below = counting(Quorvantis::STATIC_FILE_DATA_LIMIT - 1);
    const Bytes at = counting(Quorvantis::STATIC_FILE_DATA_LIMIT);
    dir.write("img/below.bin", below);
    dir.write("img/at.bin", at);
    QvTest::ScopedCwd cwd(dir.at());
    // No file named no-exe is written here, so the files can come only from the temporary folder.
    GraphicsFileLoader loader(QvIO::createFileManager(dir.runtime("no-exe"), dir.runtime()));

    auto small = loader.load(u"img/below.bin");
    ASSERT_TRUE(small);
    EXPECT_TRUE(dynamic_cast<Quorvantis::StaticFileData*>(small.get()));
    // The path is given back with a backslash separator, whatever form the request used.
    EXPECT_EQ(small->getPath(), u"img\\below.bin");
    EXPECT_EQ(readAll(*small), below);

    // Upper case and backslashes still find img/at.bin, so the lookup ignores case and separator
    // style.
    auto large = loader.load(u"IMG\\AT.BIN");
    ASSERT_TRUE(large);
    EXPECT_TRUE(dynamic_cast<Quorvantis::StreamFileData*>(large.get()));
    EXPECT_EQ(large->getSize(), at.size());
    EXPECT_EQ(readAll(*large), at);

    EXPECT_FALSE(loader.load(u"img/missing.png"));
    EXPECT_FALSE(loader.load(u"img"));
    EXPECT_FALSE(loader.load(u""));
}

TEST(GraphicsFileLoader, ImagesComeFromArchivesAndTheLinkedDataBlock) {
    const Bytes image = QvTest::png(2, 1, 2, 8, {{10, 20, 30, 40, 50, 60}});
    Qva::ArchiveWriter writer;
    writer.addDirectory(u"gfx");
    writer.addFile(u"gfx\\Sprite.png", image);
    const Bytes archive = writer.build();

    for (bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "linked data block" : "archive beside the program");
        QvTest::TempDir dir;
        std::filesystem::create_directory(dir.at("program"));
        if (linked) {
            Bytes executable = QvTest::bytes("stand-in executable");
            const Bytes trailer = Qva::ArchiveWriter::linkedDataTrailer(std::uint32_t(executable.size()),
                                                                        std::uint32_t(archive.size()));
            executable.insert(executable.end(), archive.begin(), archive.end());
            executable.insert(executable.end(), trailer.begin(), trailer.end());
            dir.write("game", executable);
        } else {
            dir.write("program/data.qva", archive);
        }
        QvTest::ScopedCwd cwd(dir.at("program"));
        GraphicsFileLoader loader(QvIO::createFileManager(dir.runtime("game"), dir.runtime("program")));
        // Lower case and a forward slash still find gfx\Sprite.png, from either source.
        auto data = loader.load(u"gfx/sprite.png");
        ASSERT_TRUE(data);
        auto decoded = QvGraphics::ImageLoader(4096).load(data);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->getWidth(), 2);
        const std::uint8_t* second = decoded->pixelAt(1, 0);
        // The PNG stores the second pixel as RGB 40, 50, 60; the decoded bitmap gives it blue
        // first.
        EXPECT_EQ((std::array<int, 3>{second[0], second[1], second[2]}), (std::array<int, 3>{60, 50, 40}));
    }
}
