// The image loader over file data: whole files, streamed files, the size limit, and file data
// that cannot deliver what it promised.
#include "ImageFiles.h"
#include "io/TempDir.h"

#include "graphics/GraphicsFileLoader.h"
#include "graphics/ImageCodec.h"
#include "graphics/ImageLoader.h"
#include "graphics/StaticFileData.h"
#include "graphics/StreamFileData.h"
#include "io/FileManagerSetup.h"

#include <gtest/gtest.h>

using QvGraphics::ImageLoader;
using QvTest::Bytes;

namespace {

// File data that promises more bytes than it delivers.
class ShortFileData : public QvGraphics::IFileData {
public:
    // Holds real bytes but reports 10 more than it holds. Each read goes through a temporary
    // StaticFileData over the same bytes, so reads near the end get whatever that class returns.
    explicit ShortFileData(Bytes bytes) : bytes_(std::move(bytes)) {}
    const std::u16string& getPath() const override { return path_; }
    std::uint32_t getSize() const override { return std::uint32_t(bytes_.size()) + 10; }
    std::uint32_t read(void* buffer, std::uint32_t offset, std::uint32_t length) override {
        return Quorvantis::StaticFileData(path_, bytes_).read(buffer, offset, length);
    }

private:
    std::u16string path_ = u"short.png";
    Bytes bytes_;
};

} // namespace

TEST(ImageLoader, DecodesFileDataWithinItsMaximumSide) {
    // A 40 x 30 PNG built from 30 rows of 120 bytes, three bytes per pixel.
    const Bytes file = QvTest::png(40, 30, 2, 8, std::vector<Bytes>(30, Bytes(120, 9)));
    auto data = std::make_shared<Quorvantis::StaticFileData>(u"a.png", file);
    auto image = ImageLoader(40).load(data);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getWidth(), 40);
    EXPECT_EQ(image->getHeight(), 30);
    // The limit counts inclusively: 40 loads a width of 40, 39 refuses it.
    EXPECT_FALSE(ImageLoader(39).load(data));
    EXPECT_FALSE(ImageLoader(40).load(nullptr));
    EXPECT_FALSE(ImageLoader(40).load(std::make_shared<Quorvantis::StaticFileData>(u"empty.png", Bytes{})));
    // Data whose promised size exceeds its bytes is refused.
    EXPECT_FALSE(ImageLoader(40).load(std::make_shared<ShortFileData>(file)));
}

TEST(ImageLoader, DecodesALargeFileThroughItsStream) {
    QvTest::TempDir dir;
    // 600 x 600 at 24 bits is a BMP past the in-memory limit.
    constexpr std::uint32_t side = 600;
    Bytes bgra(side * side * 4);
    for (std::uint32_t i = 0; i < side * side; ++i) {
        // Blue is x and green is y, both cut to 8 bits; red is 7. These are the values checked at
        // the end.
        bgra[i * 4] = std::uint8_t(i % side), bgra[i * 4 + 1] = std::uint8_t(i / side), bgra[i * 4 + 2] = 7;
    }
    ASSERT_TRUE(QvGraphics::encodeImage(dir.at("big.bmp"), side, side, bgra.data(), side * 4));
    // Changes the working directory so the relative "big.bmp" is found inside the temporary
    // folder.
    QvTest::ScopedCwd cwd(dir.at());
    auto data = Quorvantis::GraphicsFileLoader(QvIO::createFileManager(dir.runtime("no-exe"), dir.runtime()))
                    .load(u"big.bmp");
    // The file loader handles this large file as a stream.
    ASSERT_TRUE(dynamic_cast<Quorvantis::StreamFileData*>(data.get()));
    auto image = ImageLoader(4096).load(data);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getWidth(), side);
    const std::uint8_t* p = image->pixelAt(300, 599);
    // Pixel (300, 599) reads back as 44, 87, 7, which are 300 and 599 cut to 8 bits.
    EXPECT_EQ((std::array<int, 3>{p[0], p[1], p[2]}), (std::array<int, 3>{300 % 256, 599 % 256, 7}));
}
