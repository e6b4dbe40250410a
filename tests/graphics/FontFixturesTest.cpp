// Real-world font files nobody on the team made (the shared fixtures, and the system fonts
// they name when installed): each registers with the number of faces listed, is found by its
// family name and draws; cut or damaged copies are refused or at least handled without harm.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>

#include "graphics/IFontFace.h"
#include "support/RealWorldFixtures.h"

using namespace QvGraphics;

namespace {

std::vector<std::uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

unsigned long inkOf(IFontFace& face, std::u32string_view text) {
    unsigned long total = 0;
    for (char32_t c : text) {
        std::uint32_t w = 0, h = 0;
        if (!face.measure(c, w, h)) continue;
        std::vector<std::uint8_t> coverage(std::size_t(w) * h);
        if (face.render(c, coverage.data(), w, h)) total += std::accumulate(coverage.begin(), coverage.end(), 0ul);
    }
    return total;
}

struct FontFile {
    std::string path;
    int faces;
    std::u16string family;   // a name the file's faces answer to
    std::string familyName;  // the family FreeType reports for it
    std::u32string sample;
};

std::vector<FontFile> available() {
    std::vector<FontFile> files;
    const std::string fixtures = QvTest::realWorldFixtures().string();
    if (!fixtures.empty()) {
        files.push_back({fixtures + "/fonts/misaki_gothic.ttf", 1, u"美咲ゴシック", "MisakiGothic", U"あア漢"});
        files.push_back({fixtures + "/fonts/NotoSans.ttc", 4, u"Noto Sans", "Noto Sans", U"AbΩЖ"});
        files.push_back({fixtures + "/fonts/SourceSansPro-Regular.otf", 1, u"Source Sans Pro", "Source Sans Pro", U"Ag"});
    }
    const FontFile system[] = {
        {"/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf", 1, u"IPAゴシック", "IPAGothic", U"あア漢"},
        {"/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf", 1, u"IPA Pゴシック", "IPAPGothic", U"あア漢"},
        {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 2, u"WenQuanYi Micro Hei", "WenQuanYi Micro Hei", U"あア漢"},
    };
    for (const FontFile& f : system)
        if (std::filesystem::exists(f.path)) files.push_back(f);
    return files;
}

} // namespace

TEST(FontFixtures, EveryFileRegistersItsFacesAndDraws) {
    const auto files = available();
    if (QvTest::realWorldFixtures().empty()) GTEST_SKIP() << "no shared fixtures on this machine";
    for (const FontFile& f : files) {
        SCOPED_TRACE(f.path);
        const auto bytes = readFile(f.path);
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(registerFontData(bytes), f.faces);
        auto face = openFontFace(f.family, 24, false, false);
        ASSERT_TRUE(face);
        EXPECT_EQ(face->getFamily(), f.familyName);
        EXPECT_GT(inkOf(*face, f.sample), 0ul);
    }
}

TEST(FontFixtures, CollectionFacesAreChosenByStyle) {
    const std::string fixtures = QvTest::realWorldFixtures().string();
    if (fixtures.empty()) GTEST_SKIP() << "no shared fixtures on this machine";
    // Face 0 of the collection is the bold one; asking for the regular must not get it.
    ASSERT_EQ(registerFontData(readFile(fixtures + "/fonts/NotoSans.ttc")), 4);
    auto regular = openFontFace(u"Noto Sans", 48, false, false);
    auto bold = openFontFace(u"Noto Sans", 48, true, false);
    ASSERT_TRUE(regular && bold);
    EXPECT_GT(inkOf(*bold, U"lll"), inkOf(*regular, U"lll") * 5 / 4);
}

TEST(FontFixtures, CutAndDamagedCopiesAreRefusedOrHarmless) {
    const std::string fixtures = QvTest::realWorldFixtures().string();
    if (fixtures.empty()) GTEST_SKIP() << "no shared fixtures on this machine";
    for (const char* name : {"misaki_gothic.ttf", "NotoSans.ttc", "SourceSansPro-Regular.otf"}) {
        SCOPED_TRACE(name);
        const auto bytes = readFile(fixtures + "/fonts/" + name);
        for (std::size_t keep : {std::size_t(4), std::size_t(100), bytes.size() / 3, bytes.size() / 2, bytes.size() - 100})
            EXPECT_EQ(registerFontData({bytes.begin(), bytes.begin() + long(keep)}), 0) << keep << " bytes kept";
        // Scattered damage: whatever FreeType still accepts must draw without harm.
        std::uint32_t seed = 12345;
        for (int round = 0; round < 4; ++round) {
            auto damaged = bytes;
            for (int i = 0; i < 64; ++i) {
                seed = seed * 1664525u + 1013904223u;
                damaged[seed % damaged.size()] ^= std::uint8_t(seed >> 24 | 1);
            }
            if (registerFontData(damaged) == 0) continue;
            if (auto face = openFontFace(name == std::string("misaki_gothic.ttf") ? u"美咲ゴシック" : u"Noto Sans", 20,
                                         round % 2 == 1, round >= 2))
                inkOf(*face, U"AgΩあ漢");
        }
    }
}
