// The module-level font factories: refusals without a context, and font registration through
// the graphics file loader.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

#include "graphics/Fonts.h"
#include "graphics/Graphics.h"
#include "graphics/IFileLoader.h"
#include "graphics/NullEngine.h"

using namespace QvGraphics;

namespace {

// Serves a byte vector held in memory as a file, so font bytes reach the graphics loader without
// touching the disk.
class MemoryFile : public IFileData {
public:
    MemoryFile(std::u16string path, std::vector<std::uint8_t> bytes) : path_(std::move(path)), bytes_(std::move(bytes)) {}
    const std::u16string& getPath() const override { return path_; }
    std::uint32_t getSize() const override { return std::uint32_t(bytes_.size()); }
    // Copies at most the bytes left after offset and returns how many were copied: with 10 bytes,
    // offset 8 and length 5 gives 2; a null buffer, or an offset at or past the end, gives 0.
    std::uint32_t read(void* buffer, std::uint32_t offset, std::uint32_t length) override {
        if (!buffer || offset >= bytes_.size()) return 0;
        length = std::min<std::uint32_t>(length, std::uint32_t(bytes_.size()) - offset);
        std::memcpy(buffer, bytes_.data() + offset, length);
        return length;
    }

private:
    std::u16string path_;
    std::vector<std::uint8_t> bytes_;
};

class MemoryLoader : public IFileLoader {
public:
    // Looks the path up by exact string, so a path not put into files yields null; every hit wraps
    // a fresh copy of the stored bytes.
    std::shared_ptr<IFileData> load(const std::u16string& path) override {
        auto it = files.find(path);
        return it == files.end() ? nullptr : std::make_shared<MemoryFile>(path, it->second);
    }
    std::map<std::u16string, std::vector<std::uint8_t>> files;
};

// Runs stopGraphics when the test leaves scope, including an early return from a failed ASSERT, so
// the next test does not inherit a started context.
struct GraphicsSession {
    ~GraphicsSession() { stopGraphics(); }
};

} // namespace

TEST(Fonts, FactoriesNeedAContext) {
    // Before startGraphics every factory returns an empty result.
    EXPECT_FALSE(createFont(u"Arial", 12, false, false));
    EXPECT_FALSE(createGradationFont(u"Arial", 12, false, false, 255, 0, 0.0f));
    EXPECT_FALSE(registerFont(u"font.ttf"));

    GraphicsSession session;
    // The loader is nullptr here, which is why registerFont below fails even with a context.
    ASSERT_TRUE(startGraphics(std::make_shared<NullEngine>(), nullptr, nullptr, nullptr, nullptr));
    auto font = createFont(u"Arial", 12, true, true);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->getName(), u"Arial");
    EXPECT_TRUE(font->isBold() && font->isItalic());
    EXPECT_FALSE(createFont(u"Arial", 0, false, false));
    // A ratio above 1 is refused through the factory too.
    EXPECT_FALSE(createGradationFont(u"Arial", 12, false, false, 255, 0, 1.5f));
    EXPECT_TRUE(createGradationFont(u"Arial", 12, false, false, 255, 0, 0.5f));
    EXPECT_FALSE(registerFont(u"font.ttf")) << "no file loader";
}

TEST(Fonts, RegisterFontReadsThroughTheFileLoader) {
    std::ifstream in("/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf", std::ios::binary);
    std::vector<std::uint8_t> font{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(font.empty()) << "fonts-liberation2 is installed by scripts/install-deps.sh";
    auto loader = std::make_shared<MemoryLoader>();
    // Keys use backslashes; registerFont must pass the same string to find them.
    loader->files[u"data\\font.ttf"] = font;
    // Half the file is a cut copy and must be refused.
    loader->files[u"data\\short.ttf"] = {font.begin(), font.begin() + long(font.size() / 2)};
    loader->files[u"data\\empty.ttf"] = {};
    loader->files[u"data\\notes.txt"] = {'h', 'i'};

    GraphicsSession session;
    ASSERT_TRUE(startGraphics(std::make_shared<NullEngine>(), loader, nullptr, nullptr, nullptr));
    EXPECT_TRUE(registerFont(u"data\\font.ttf"));
    // Covers a truncated font, no bytes, bytes that are not a font, and a path the loader does not
    // know.
    for (auto path : {u"data\\short.ttf", u"data\\empty.ttf", u"data\\notes.txt", u"data\\missing.ttf"})
        EXPECT_FALSE(registerFont(path)) << std::string(path, path + std::char_traits<char16_t>::length(path));
}
