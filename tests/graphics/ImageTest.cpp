// Images on the null engine: the texture upload from decoded bitmaps, the image cache (same
// path, same image; the budget reset) and pixel access with its clipping rules.
#include <gtest/gtest.h>

#include <cstring>

#include "graphics/Graphics.h"
#include "graphics/IFileLoader.h"
#include "graphics/IImageLoader.h"
#include "graphics/Image.h"
#include "graphics/ImageCache.h"
#include "graphics/ImageData.h"
#include "graphics/ImagePixels.h"
#include "graphics/NullEngine.h"
#include "PathFileData.h"

using namespace QvGraphics;

namespace {

// Files are named after what they hold: "24", "32" or "8" bits, 3 x 2 pixels.
class NamedFiles : public IFileLoader {
public:
    std::shared_ptr<IFileData> load(const std::u16string& path) override {
        return path == u"missing" ? nullptr : std::make_shared<QvGraphicsTest::PathFileData>(path);
    }
};

// 8-bit data stands for a depth the upload refuses.
class EightBitData : public IImageData {
public:
    std::uint16_t getWidth() const override { return 3; }
    std::uint16_t getHeight() const override { return 2; }
    int getBitsPerPixel() const override { return 8; }
    bool hasAlpha() const override { return false; }
    std::uint32_t getPitch() const override { return 3; }
    const std::uint8_t* pixelAt(std::uint32_t x, std::uint32_t y) const override { return bytes_ + y * 3 + x; }
    const std::uint8_t* rowAt(std::uint32_t y) const override { return pixelAt(0, y); }
    const std::uint8_t* getBits() const override { return bytes_; }

private:
    std::uint8_t bytes_[6] = {};
};

// Pixel i of a bitmap has the bytes i*10, i*10+1, i*10+2 (and alpha i*10+3 in 32-bit data).
class PatternLoader : public IImageLoader {
public:
    std::shared_ptr<IImageData> load(const std::shared_ptr<IFileData>& file) override {
        if (file->getPath() == u"8") return std::make_shared<EightBitData>();
        const int bits = file->getPath() == u"32" ? 32 : 24;
        auto data = ImageData::create(3, 2, bits, bits == 32);
        for (std::uint32_t y = 0; y < 2; ++y)
            for (std::uint32_t x = 0; x < 3; ++x) {
                auto* p = const_cast<std::uint8_t*>(data->pixelAt(x, y));
                for (int b = 0; b < bits / 8; ++b) p[b] = std::uint8_t((y * 3 + x) * 10 + b);
            }
        return data;
    }
};

struct GraphicsSession {
    explicit GraphicsSession(std::shared_ptr<NullEngine> engine) {
        EXPECT_TRUE(startGraphics(std::move(engine), std::make_shared<NamedFiles>(), std::make_shared<PatternLoader>(),
                                  nullptr, nullptr));
    }
    ~GraphicsSession() { stopGraphics(); }
};

std::vector<std::uint8_t> texels(ITexture& texture, std::uint32_t count) {
    auto buffer = texture.lock();
    std::vector<std::uint8_t> out(buffer->getBits(), buffer->getBits() + count * 4);
    texture.unlock();
    return out;
}

TEST(LoadTexture, CopiesBitmapsAndGivesOpaqueAlphaTo24Bits) {
    GraphicsSession session(std::make_shared<NullEngine>());
    auto rgb = loadTexture(u"24");
    ASSERT_TRUE(rgb);
    EXPECT_EQ(rgb->getWidth(), 3);
    EXPECT_EQ(rgb->getHeight(), 2);
    EXPECT_EQ(texels(*rgb, 2), (std::vector<std::uint8_t>{0, 1, 2, 255, 10, 11, 12, 255}));
    auto rgba = loadTexture(u"32");
    ASSERT_TRUE(rgba);
    EXPECT_EQ(texels(*rgba, 2), (std::vector<std::uint8_t>{0, 1, 2, 3, 10, 11, 12, 13}));
    EXPECT_EQ(loadTexture(u"8"), nullptr);
    EXPECT_EQ(loadImage(u"missing"), nullptr);
    auto image = loadImage(u"24");
    ASSERT_TRUE(image);
    ImageRegion region;
    ASSERT_TRUE(image->getRegion(region));
    EXPECT_EQ(region.width, 3);
    EXPECT_EQ(region.x, 0);
}

TEST(LoadTexture, NothingLoadsWithoutAContext) {
    EXPECT_EQ(loadImageData(u"24"), nullptr);
    EXPECT_EQ(loadImage(u"24"), nullptr);
    EXPECT_EQ(cachedLoadImage(u"24"), nullptr);
}

TEST(ImageCacheTest, SamePathGivesTheSameImageUntilTheBudgetResets) {
    auto engine = std::make_shared<NullEngine>();
    int loads = 0;
    // Each image is 10 x 10 (400 bytes), or 20 x 20 for "big"; the budget holds two small ones.
    ImageCache cache(
        [&](const std::u16string& path) -> std::shared_ptr<IImage> {
            ++loads;
            if (path == u"broken") return nullptr;
            const std::uint16_t side = path == u"big" ? 20 : 10;
            return std::make_shared<Image>(engine->createTexture(side, side, FORMAT_ARGB));
        },
        1000);
    auto a = cache.load(u"a");
    EXPECT_EQ(cache.load(u"a"), a);
    EXPECT_EQ(loads, 1);
    EXPECT_NE(cache.load(u"A"), a); // paths compare exactly
    EXPECT_EQ(cache.getTotal(), 800u);
    EXPECT_EQ(cache.load(u"broken"), nullptr);
    EXPECT_EQ(cache.size(), 2u);
    cache.load(u"b"); // 1200 > 1000: the cache starts again from empty
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.getTotal(), 400u);
    EXPECT_NE(cache.load(u"a"), a);
    cache.load(u"big"); // larger than the whole budget, still kept alone
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.getTotal(), 1600u);
    cache.load(u"c");
    EXPECT_EQ(cache.size(), 1u);
}

TEST(ImageCacheTest, ProcessCacheKeepsImagesAndForgetsThemWhenGraphicsStops) {
    std::shared_ptr<IImage> first;
    {
        GraphicsSession session(std::make_shared<NullEngine>());
        first = cachedLoadImage(u"24");
        ASSERT_TRUE(first);
        EXPECT_EQ(cachedLoadImage(u"24"), first);
        EXPECT_NE(loadImage(u"24"), first);
    }
    GraphicsSession session(std::make_shared<NullEngine>());
    EXPECT_NE(cachedLoadImage(u"24"), first);
}

// A 50 x 40 image whose pixel (x, y) holds the bytes x, y, 7, 9.
class ImagePixelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto buffer = texture->lock();
        for (std::uint32_t y = 0; y < 40; ++y)
            for (std::uint32_t x = 0; x < 50; ++x) {
                std::uint8_t* p = buffer->pixelAt(x, y);
                p[0] = std::uint8_t(x);
                p[1] = std::uint8_t(y);
                p[2] = 7;
                p[3] = 9;
            }
        texture->unlock();
    }
    const std::uint8_t* at(std::uint32_t x, std::uint32_t y) { return texture->lock()->pixelAt(x, y); }

    std::shared_ptr<NullEngine> engine = std::make_shared<NullEngine>();
    std::shared_ptr<ITexture> texture = engine->createTexture(50, 40, FORMAT_ARGB);
    Image image{texture};
};

TEST_F(ImagePixelsTest, ReadsAreClippedToTheImage) {
    PixelBlock block;
    ASSERT_TRUE(readPixels(image, 10, 10, 100, 100, block));
    EXPECT_EQ(block.width, 40);
    EXPECT_EQ(block.height, 30);
    EXPECT_EQ(block.bytes.size(), 4800u);
    EXPECT_EQ(block.bytes[0], 10);                     // pixel (10, 10)
    EXPECT_EQ(block.bytes[40 * 4 + 1], 11);            // first pixel of the second row is (10, 11)
    EXPECT_EQ(block.bytes[4796], 49);                  // last pixel is (49, 39)
    EXPECT_FALSE(readPixels(image, 60, 0, 10, 10, block));
    EXPECT_FALSE(readPixels(image, 0, 0, 0, 10, block));
    EXPECT_TRUE(readPixels(image, 49, 39, 65535, 65535, block)); // no wrap-around of x + width
    EXPECT_EQ(block.width, 1);
}

TEST_F(ImagePixelsTest, ClippedWritesKeepTheSourceStride) {
    // A 10 x 10 block at (45, 0): five pixels of each row land, read from the row's start.
    std::vector<std::uint8_t> block(400);
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = std::uint8_t(i % 40 + 100);
    ASSERT_TRUE(writePixels(image, block.data(), block.size(), 10, 10, 45, 0));
    EXPECT_EQ(at(45, 0)[0], 100);
    EXPECT_EQ(at(49, 0)[3], 119); // entries 16..19 of the row: the fifth pixel
    EXPECT_EQ(at(49, 9)[0], 116);
    EXPECT_EQ(at(44, 0)[0], 44);  // left of the block: untouched
    EXPECT_EQ(at(45, 10)[0], 45); // below it: untouched
    EXPECT_FALSE(writePixels(image, block.data(), block.size(), 10, 10, 50, 0));
    // Too few entries for the rows written: refused, nothing changes.
    EXPECT_FALSE(writePixels(image, block.data(), 9 * 40 + 19, 10, 10, 45, 20));
    EXPECT_EQ(at(45, 20)[0], 45);
    EXPECT_TRUE(writePixels(image, block.data(), 9 * 40 + 20, 10, 10, 45, 20));
}

} // namespace
