// Decoding of every supported format and layout, the encoders' round trips, and hostile
// files: empty, cut short, declaring huge sizes, or garbage.
#include "ImageFiles.h"
#include "io/TempDir.h"

#include "graphics/ImageCodec.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <random>

using namespace QvGraphics;
using QvTest::Bytes;

namespace {

using QvTest::Bgra;
using QvTest::decodeFile;
using QvTest::pixelOf;

// 4 x 2 BGRA pixels with distinct colours and alphas.
const std::vector<Bgra> kPattern = {
    {255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0}, {10, 20, 30, 255},
    {200, 150, 100, 255}, {1, 2, 3, 64}, {255, 255, 255, 255}, {0, 0, 0, 255},
};

// The eight pattern pixels flattened into 32 bytes, usable as a 4 x 2 source with a pitch of 16.
Bytes patternBgra() {
    Bytes out;
    for (const Bgra& p : kPattern) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// One file to decode, the bit depth it must decode to (24 without alpha, 32 with) and its pixels.
struct Layout {
    const char* name;
    Bytes file;
    int bitsPerPixel;
    std::vector<Bgra> expected; // row by row, top first
};

// Four RGB entries: red, green, blue and 9, 8, 7; decoded they come out blue first, so the last
// becomes 7, 8, 9.
const Bytes kPalette = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 8, 7};

std::vector<Layout> layouts() {
    using namespace QvTest;
    // Worked cases: in "png grey 1" the bits 1, 0, 1 give white, black, white; "png grey 16" keeps
    // the high byte 0x80 as 128; in "png palette 2-bit" the byte 0b00011011 holds indices 0, 1, 2,
    // 3; in "tga rle 24" the run packet 0x82 repeats 9, 8, 7 three times; in "gif frame inside
    // screen" the 2 x 1 frame at (1, 1) fills pixels 4 and 5 of the 3 x 2 screen.
    return {
        {"png grey 8", png(2, 1, 0, 8, {{0, 200}}), 24, {{0, 0, 0, 255}, {200, 200, 200, 255}}},
        {"png grey 1", png(3, 1, 0, 1, {{0b10100000}}), 24, {{255, 255, 255, 255}, {0, 0, 0, 255}, {255, 255, 255, 255}}},
        {"png grey 16", png(1, 1, 0, 16, {{0x80, 0x11}}), 24, {{128, 128, 128, 255}}},
        {"png grey+alpha", png(1, 1, 4, 8, {{90, 40}}), 32, {{90, 90, 90, 40}}},
        {"png rgb 8", png(2, 1, 2, 8, {{1, 2, 3, 250, 251, 252}}), 24, {{3, 2, 1, 255}, {252, 251, 250, 255}}},
        {"png rgb 16", png(1, 1, 2, 16, {{0x10, 0, 0x20, 0, 0x30, 0}}), 24, {{0x30, 0x20, 0x10, 255}}},
        {"png rgba 8", png(2, 1, 6, 8, {{1, 2, 3, 4, 5, 6, 7, 255}}), 32, {{3, 2, 1, 4}, {7, 6, 5, 255}}},
        {"png palette 2-bit", png(4, 1, 3, 2, {{0b00011011}}, kPalette), 24,
         {{0, 0, 255, 255}, {0, 255, 0, 255}, {255, 0, 0, 255}, {7, 8, 9, 255}}},
        {"png palette, one transparent entry", png(2, 1, 3, 8, {{0, 1}}, kPalette, {0}), 32,
         {{0, 0, 0, 0}, {0, 255, 0, 255}}},
        {"png palette, partial alpha", png(2, 1, 3, 8, {{0, 1}}, kPalette, {100, 50}), 32,
         {{0, 0, 255, 100}, {0, 255, 0, 50}}},
        {"bmp 24", bmp(2, 2, 24, {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}}), 24,
         {{1, 2, 3, 255}, {4, 5, 6, 255}, {7, 8, 9, 255}, {10, 11, 12, 255}}},
        {"bmp 8 palette", bmp(3, 1, 8, {{2, 0, 1}}, {10, 20, 30, 0, 40, 50, 60, 0, 70, 80, 90, 0}), 24,
         {{70, 80, 90, 255}, {10, 20, 30, 255}, {40, 50, 60, 255}}},
        // The fourth byte of a plain 32-bit BMP is padding, whatever it holds.
        {"bmp 32 without alpha mask", bmp(2, 1, 32, {{1, 2, 3, 0, 4, 5, 6, 77}}), 24, {{1, 2, 3, 255}, {4, 5, 6, 255}}},
        {"bmp 32 with alpha mask", bmp(2, 1, 32, {{1, 2, 3, 0, 4, 5, 6, 77}}, {}, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}), 32,
         {{1, 2, 3, 0}, {4, 5, 6, 77}}},
        {"tga 24", tga(2, 24, 2, 1, {1, 2, 3, 4, 5, 6}), 24, {{1, 2, 3, 255}, {4, 5, 6, 255}}},
        {"tga 32 alpha", tga(2, 32, 2, 1, {1, 2, 3, 40, 4, 5, 6, 255}, {}, 24, 0x28), 32, {{1, 2, 3, 40}, {4, 5, 6, 255}}},
        {"tga rle 24", tga(10, 24, 3, 1, {0x82, 9, 8, 7}), 24, {{9, 8, 7, 255}, {9, 8, 7, 255}, {9, 8, 7, 255}}},
        {"tga colour-mapped", tga(1, 8, 2, 1, {1, 0}, {1, 2, 3, 4, 5, 6}), 24, {{4, 5, 6, 255}, {1, 2, 3, 255}}},
        {"gif", gif(2, 2, kPalette, 0, 0, 2, 2, {0, 1, 2, 3}), 24,
         {{0, 0, 255, 255}, {0, 255, 0, 255}, {255, 0, 0, 255}, {7, 8, 9, 255}}},
        {"gif transparent index", gif(2, 1, kPalette, 0, 0, 2, 1, {1, 2}, 2), 32, {{0, 255, 0, 255}, {0, 0, 0, 0}}},
        // The first frame lands at its place on the logical screen; the rest is transparent.
        {"gif frame inside screen", gif(3, 2, kPalette, 1, 1, 2, 1, {1, 2}), 32,
         {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 255, 0, 255}, {255, 0, 0, 255}}},
    };
}

} // namespace

TEST(ImageCodec, DecodesEveryLayoutTopDownInBlueGreenRedOrder) {
    for (const Layout& layout : layouts()) {
        SCOPED_TRACE(layout.name);
        auto image = decodeFile(layout.file);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->getBitsPerPixel(), layout.bitsPerPixel);
        EXPECT_EQ(image->hasAlpha(), layout.bitsPerPixel == 32);
        const std::uint32_t width = image->getWidth();
        ASSERT_EQ(std::size_t(width) * image->getHeight(), layout.expected.size());
        // The pitch is width times bytes per pixel, so decoded rows carry no padding: a 3-pixel
        // 24-bit row is 9 bytes, not 12.
        EXPECT_EQ(image->getPitch(), width * layout.bitsPerPixel / 8);
        for (std::size_t i = 0; i < layout.expected.size(); ++i) {
            // Pixel i of the expected list sits at column i % width, row i / width.
            EXPECT_EQ(pixelOf(*image, std::uint32_t(i % width), std::uint32_t(i / width)), layout.expected[i]) << "pixel " << i;
        }
    }
}

TEST(ImageCodec, PixelAddressesStayInsideTheBitmap) {
    // A 3 x 2 RGB image decodes at 24 bits, so each row is 9 bytes.
    auto image = decodeFile(QvTest::png(3, 2, 2, 8, {Bytes(9, 1), Bytes(9, 2)}));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getBits(), image->pixelAt(0, 0));
    EXPECT_EQ(image->rowAt(1), image->getBits() + 9);
    // Pixel (2, 1) is one 9-byte row plus two 3-byte pixels past the start: 15.
    EXPECT_EQ(image->pixelAt(2, 1), image->getBits() + 15);
    // An address one past the last column or row comes back null instead of pointing past the
    // bitmap.
    EXPECT_EQ(image->pixelAt(3, 0), nullptr);
    EXPECT_EQ(image->rowAt(2), nullptr);
}

TEST(ImageCodec, EachEncoderRoundTripsWithoutAlpha) {
    QvTest::TempDir dir;
    // The pattern's pixels as 16 x 16 blocks, so that JPEG's lossy blocks can be judged fairly.
    constexpr std::uint32_t block = 16, width = 4 * block, height = 2 * block;
    // A 64 x 32 BGRA source, 4 bytes a pixel, each pattern pixel filling a 16 x 16 block.
    Bytes source(std::size_t(width) * height * 4);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            // Block (x / 16, y / 16) picks pattern entry row * 4 + column, matching kPattern's 4 x
            // 2 layout.
            const Bgra& p = kPattern[(y / block) * 4 + x / block];
            std::copy(p.begin(), p.end(), source.begin() + std::ptrdiff_t((y * width + x) * 4));
        }
    }
    struct Case {
        const char* name;
        int tolerance;
    };
    // Extensions in any case select the encoder; PNG and BMP must match exactly, JPEG within 12
    // per channel.
    for (const Case& c : {Case{"shot.png", 0}, Case{"shot.BMP", 0}, Case{"shot.Jpg", 12}, Case{"shot.jpeg", 12}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(encodeImage(dir.at(c.name), width, height, source.data(), width * 4));
        const std::string bytes = dir.read(c.name);
        auto image = decodeFile(Bytes(bytes.begin(), bytes.end()));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->getWidth(), width);
        EXPECT_EQ(image->getHeight(), height);
        EXPECT_FALSE(image->hasAlpha());
        for (std::uint32_t y = 0; y < height; ++y) {
            for (std::uint32_t x = 0; x < width; ++x) {
                // JPEG is judged away from the block edges.
                if (c.tolerance && (x % block < 4 || x % block > 11 || y % block < 4 || y % block > 11)) continue;
                const Bgra& expected = kPattern[(y / block) * 4 + x / block];
                const Bgra got = pixelOf(*image, x, y);
                for (int k = 0; k < 3; ++k) ASSERT_NEAR(got[k], expected[k], c.tolerance) << x << "," << y;
                // Source alphas of 128, 0 and 64 are dropped: saved images have no alpha channel
                // and read back opaque, with their colours kept.
                ASSERT_EQ(got[3], 255);
            }
        }
    }
    // Exactly four files remain, one per case, so no temporary file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.at()), {}), 4);
}

TEST(ImageCodec, EncoderHonoursThePitchReplacesAnExistingFileAndTakesLongNames) {
    QvTest::TempDir dir;
    dir.write("shot.png", "old contents");
    // Rows 20 bytes apart; the padding must not leak into the image.
    Bytes source(40, 0xEE);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            const Bgra& p = kPattern[std::size_t(y * 4 + x)];
            std::copy(p.begin(), p.end(), source.begin() + y * 20 + x * 4);
        }
    }
    ASSERT_TRUE(encodeImage(dir.at("shot.png"), 4, 2, source.data(), 20));
    const std::string bytes = dir.read("shot.png");
    auto image = decodeFile(Bytes(bytes.begin(), bytes.end()));
    ASSERT_TRUE(image);
    // Pixel (3, 1) is pattern entry 7 and (0, 1) entry 4, both taken from the second row at offset
    // 20.
    EXPECT_EQ(pixelOf(*image, 3, 1), (Bgra{0, 0, 0, 255}));
    EXPECT_EQ(pixelOf(*image, 0, 1), (Bgra{200, 150, 100, 255}));
    // A name near the file system's limit leaves no room for a longer temporary name.
    EXPECT_TRUE(encodeImage(dir.at(std::string(250, 'n') + ".png"), 4, 2, source.data(), 20));
    // Two files: the replaced shot.png and the long name, nothing else.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.at()), {}), 2);
}

TEST(ImageCodec, EncoderFailuresLeaveNoFileBehind) {
    QvTest::TempDir dir;
    const Bytes source = patternBgra();
    struct Case {
        std::string path;
        std::uint32_t width, height, pitch;
    };
    // Each case differs in one argument from the valid call encodeImage(shot.png, 4, 2, source,
    // 16).
    const Case cases[] = {
        {dir.at("shot.gif"), 4, 2, 16},          // no encoder for the extension
        {dir.at("shot"), 4, 2, 16},              // no extension
        {dir.at("png"), 4, 2, 16},               // a name, not an extension
        {dir.at("missing/shot.png"), 4, 2, 16},  // the folder does not exist
        {dir.at("shot.png"), 4, 2, 15},          // rows shorter than the width
        {dir.at("shot.png"), 0, 2, 16},          // empty image
        {dir.at() + "/", 4, 2, 16},              // a folder
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_FALSE(encodeImage(c.path, c.width, c.height, source.data(), c.pitch));
    }
    EXPECT_FALSE(encodeImage(dir.at("shot.png"), 4, 2, nullptr, 16));
    // No failed call, the null source included, leaves a file or a temporary behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.at()), {}), 0);
}

TEST(ImageCodec, RefusesImagesLargerThanTheLimits) {
    using namespace QvTest;
    // A 64 x 64 grey PNG is accepted with a side limit of 64 and refused at 63, so the limit is
    // inclusive.
    const Bytes ok = png(64, 64, 0, 8, std::vector<Bytes>(64, Bytes(64, 7)));
    EXPECT_TRUE(decodeFile(ok, 64));
    EXPECT_FALSE(decodeFile(ok, 63));

    // Headers declaring 60000 x 60000 (or past the total pixel count), with a little data after.
    auto pngDeclaring = [](std::uint32_t w, std::uint32_t h) {
        // Bytes 16 to 23 are IHDR's width and height, big-endian: 8 signature bytes, then the
        // chunk's 4-byte length and 4-byte type come first.
        Bytes file = png(1, 1, 0, 8, {{0}});
        file[16] = std::uint8_t(w >> 24), file[17] = std::uint8_t(w >> 16), file[18] = std::uint8_t(w >> 8), file[19] = std::uint8_t(w);
        file[20] = std::uint8_t(h >> 24), file[21] = std::uint8_t(h >> 16), file[22] = std::uint8_t(h >> 8), file[23] = std::uint8_t(h);
        return file;
    };
    Bytes bmpBomb = bmp(1, 1, 24, {{1, 2, 3}});
    // Offset 18 is the width after the 14-byte file header and the 4-byte header-size field, 22
    // the height; only their low 16 bits are set, little-endian.
    bmpBomb[18] = 0x60, bmpBomb[19] = 0xEA, bmpBomb[22] = 0x60, bmpBomb[23] = 0xEA; // 60000
    // The TGA declares 60000 x 60000 with only 400 bytes of pixel data.
    Bytes tgaBomb = tga(10, 24, 60000, 60000, Bytes(400, 0x7F));
    Bytes gifScreenBomb = gif(60000, 60000, kPalette, 0, 0, 2, 1, {1, 2});
    Bytes gifFrameBomb = gif(2, 1, kPalette, 0, 0, 2, 1, {1, 2});
    // The frame's width and height sit at bytes 30 to 33: 6 signature bytes, the 7-byte screen
    // descriptor and the 12-byte colour table end at 25, then the 0x2C marker, left and top fill
    // 25 to 29.
    gifFrameBomb[30] = 0x60, gifFrameBomb[31] = 0xEA, gifFrameBomb[32] = 0x60, gifFrameBomb[33] = 0xEA;
    // A baseline frame header (FF C0) declaring 0xEA60 = 60000 for height and width, then a short
    // scan and the end marker.
    Bytes jpegBomb = {0xFF, 0xD8, 0xFF, 0xC0, 0, 11, 8, 0xEA, 0x60, 0xEA, 0x60, 1, 1, 0x11, 0};
    jpegBomb.insert(jpegBomb.end(), {0xFF, 0xDA, 0, 8, 1, 1, 0, 0, 0x3F, 0, 1, 2, 3, 0xFF, 0xD9});

    const std::pair<const char*, Bytes> bombs[] = {
        {"png", pngDeclaring(60000, 60000)},
        {"png past the pixel count", pngDeclaring(8193, 8193)},
        {"png wider than 16 bits", pngDeclaring(70000, 1)},
        {"bmp", bmpBomb},
        {"tga", tgaBomb},
        {"gif screen", gifScreenBomb},
        {"gif frame", gifFrameBomb},
        {"jpeg", jpegBomb},
    };
    // With a side limit of 65535 only the 70000-wide PNG fails the side check, so the others, the
    // 8193 x 8193 PNG among them, must be refused by some other check.
    for (const auto& [name, file] : bombs) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(decodeFile(file, 65535));
    }
}

TEST(ImageCodec, RefusesJpegWhoseScanEndsBeforeTheImage) {
    using namespace QvTest;
    QvTest::TempDir dir;
    // A fixed seed keeps the noise, and so the file, the same on every run.
    std::mt19937 random(99);
    Bytes noise(64 * 64 * 4);
    // Random pixels compress badly, which keeps the entropy-coded scan long enough to cut at many
    // points.
    for (auto& b : noise) b = std::uint8_t(random());
    ASSERT_TRUE(encodeImage(dir.at("noise.jpg"), 64, 64, noise.data(), 64 * 4));
    const std::string text = dir.read("noise.jpg");
    const Bytes file(text.begin(), text.end());
    ASSERT_TRUE(decodeFile(file));
    std::size_t scan = 0; // first byte of the entropy-coded data
    for (std::size_t i = 2; i + 4 < file.size() && !scan; ++i)
        if (file[i] == 0xFF && file[i + 1] == 0xDA) scan = i + 2 + (std::size_t(file[i + 2]) << 8 | file[i + 3]);
    ASSERT_GT(scan, 0u);
    ASSERT_GT(file.size(), scan + 1000) << "noise keeps the scan long";

    // The data cut short and the end-of-image marker put after it, so the file looks whole.
    auto endedAt = [&](std::size_t size) {
        Bytes cut(file.begin(), file.begin() + std::ptrdiff_t(size));
        // With the end-of-image marker (FF D9) added, only the missing scan data can reveal the
        // cut.
        cut.insert(cut.end(), {0xFF, 0xD9});
        return cut;
    };
    // The same small file claiming 8000 x 8000 in its frame header.
    Bytes huge = file;
    for (std::size_t i = 2; i + 8 < huge.size(); ++i)
        if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
            // After the FF C0 marker come the 2-byte length and 1-byte precision, so height and
            // width sit at i+5 to i+8; both become 8000.
            huge[i + 5] = 8000 >> 8, huge[i + 6] = 8000 & 0xFF, huge[i + 7] = 8000 >> 8, huge[i + 8] = 8000 & 0xFF;
            break;
        }
    const std::pair<const char*, Bytes> files[] = {
        {"no scan data", endedAt(scan)},
        {"a tenth of the scan", endedAt(scan + (file.size() - scan) / 10)},
        {"all but the last bytes", endedAt(file.size() - 40)},
        {"header claims 8000 x 8000", huge},
    };
    // 8000 is under the side limit of 8192, so the huge file must be refused for its scan being
    // far too short for that size.
    for (const auto& [name, bytes] : files) EXPECT_FALSE(decodeFile(bytes, 8192)) << name;
}

TEST(ImageCodec, RefusesEmptyTruncatedAndGarbageFiles) {
    using namespace QvTest;
    QvTest::TempDir dir;
    const Bytes source = patternBgra();
    ASSERT_TRUE(encodeImage(dir.at("a.jpg"), 4, 2, source.data(), 16));
    const std::string jpeg = dir.read("a.jpg");

    // A null buffer of length 0 and an empty vector are both refused.
    EXPECT_FALSE(decodeImage(nullptr, 0, 4096));
    EXPECT_FALSE(decodeFile(Bytes{}));
    const std::pair<const char*, Bytes> files[] = {
        {"png", png(4, 2, 2, 8, {Bytes(12, 1), Bytes(12, 2)})},
        {"jpeg", Bytes(jpeg.begin(), jpeg.end())},
        {"bmp", bmp(4, 2, 24, {Bytes(12, 1), Bytes(12, 2)})},
        {"tga", tga(2, 24, 4, 2, Bytes(24, 5))},
        {"tga rle", tga(10, 24, 4, 2, {0x87, 1, 2, 3})},
        {"bmp 16", bmp(4, 2, 16, {Bytes(8, 1), Bytes(8, 2)})},
        {"gif", gif(2, 2, kPalette, 0, 0, 2, 2, {0, 1, 2, 3})},
        {"gif lzw", gif(6, 5, kPalette, 0, 0, 6, 5, Bytes{0, 1, 1, 1, 2, 3, 3, 3, 3, 0, 1, 2, 0, 0, 0, 0, 0, 0, 1, 2,
                                                         1, 2, 1, 2, 3, 3, 3, 0, 0, 1}, -1, GifCoding::Lzw)},
    };
    // Every cut of a file is refused, or decodes to the whole image when only what follows the
    // image data is missing (a PNG's end chunk, a GIF's trailer); never to a part of it.
    for (const auto& [name, file] : files) {
        SCOPED_TRACE(name);
        auto whole = decodeFile(file);
        ASSERT_TRUE(whole);
        // The whole image's size in bytes: for the 4 x 2 24-bit cases, pitch 12 times height 2
        // gives 24.
        const std::size_t bytes = std::size_t(whole->getPitch()) * whole->getHeight();
        for (std::size_t size = 0; size < file.size(); ++size) {
            // Every prefix, from zero bytes to one short of the file, is tried.
            auto cut = decodeImage(file.data(), size, 4096);
            if (!cut) continue;
            ASSERT_EQ(cut->getBitsPerPixel(), whole->getBitsPerPixel()) << "cut at " << size;
            // A cut that decodes must match the whole image byte for byte, so a partial decode
            // filled with zeros or other data fails here.
            EXPECT_TRUE(std::equal(cut->getBits(), cut->getBits() + bytes, whole->getBits())) << "cut at " << size;
        }
    }

    std::mt19937 random(1234);
    for (int i = 0; i < 200; ++i) {
        // Between 1 and 600 random bytes, from a seeded generator so a failing case repeats.
        Bytes garbage(std::size_t(1 + random() % 600));
        for (auto& b : garbage) b = std::uint8_t(random());
        EXPECT_FALSE(decodeFile(garbage)) << "garbage " << i;
    }
}
