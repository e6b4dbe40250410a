// Text as a program meets it: program folders under tests/programs/graphics run by the real
// executable, checked through their output, error.txt and the pixels they read back.
#include "graphics/Font.h"
#include "graphics/ImageCodec.h"
#include "graphics/NullEngine.h"
#include "support/ProgramRunner.h"
#include "support/RealWorldFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

fs::path caseFolder(const std::string& name)
{
    return fs::path(QV_SOURCE_DIR) / "tests" / "programs" / "graphics" / name;
}

bool qvapack(const std::vector<std::string>& args)
{
    QvTest::ProgramProcess pack(std::string(QV_BINARY_DIR) + "/qvapack", args);
    return pack.started() && pack.wait().exitCode == 0;
}

// A font file for the program to register, and whether its family is missing from the
// machine (so that registering it changes what the family name finds): a shared fixture
// when there is one, else an installed face.
struct FontToShip {
    fs::path file;
    std::string family;
    bool changes;
};

FontToShip fontToShip()
{
    const std::string fixtures = QvTest::realWorldFixtures().string();
    if (!fixtures.empty())
        return {fs::path(fixtures) / "fonts" / "SourceSansPro-Regular.otf", "Source Sans Pro", true};
    return {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "DejaVu Sans", false};
}

std::string registerFontOutput(bool changes)
{
    return std::string("registered true\n"
                       "by slash true\n"
                       "missing false\n"
                       "not a font false\n"
                       "face changed ") +
           (changes ? "true\n" : "false\n");
}

// A Japanese face installed on this machine (IPA Gothic, as the fixtures' README lists it), by
// family name; empty when there is none.
std::string japaneseFamily()
{
    for (const char* file : {"/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
                             "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf"})
        if (fs::exists(file))
            return "IPAGothic";
    return {};
}

std::shared_ptr<QvGraphics::IImageData> decodeFile(const fs::path& file)
{
    const std::string bytes = QvTest::readFileBytes(file);
    return QvGraphics::decodeImage(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), 4096);
}

// Whether any pixel in columns [x0, x1) of rows [y0, y1) is lit (the canvas starts dark).
bool inked(const QvGraphics::IImageData& image, std::uint32_t x0, std::uint32_t x1, std::uint32_t y0, std::uint32_t y1)
{
    for (std::uint32_t y = y0; y < std::min<std::uint32_t>(y1, image.getHeight()); ++y)
        for (std::uint32_t x = x0; x < std::min<std::uint32_t>(x1, image.getWidth()); ++x) {
            const std::uint8_t* p = image.pixelAt(x, y);
            if (std::max({p[0], p[1], p[2]}) > 64)
                return true;
        }
    return false;
}

} // namespace

// A message window that reveals one character per frame draws slice(0, n) of its line: with
// strings counted in UTF-16 units each slice is whole characters, drawn exactly as the same
// text written out (an 8-bit machine would cut a character's bytes and draw a broken glyph).
TEST(FontProgram, TypewriterSlicesShowWholeCharacters)
{
    const std::string family = japaneseFamily();
    if (family.empty())
        GTEST_SKIP() << "no Japanese font installed (fonts-ipafont-gothic)";
    QvTest::ProgramDir program(caseFolder("typewriter"));
    const QvTest::ProgramResult result = QvTest::runProgram(program.path(), {family});
    ASSERT_FALSE(result.timedOut);
    ASSERT_EQ(result.exitCode, 0) << program.read("error.txt");
    const std::string expected = "len 3\n"
                                 "slice 1 あ true\n"
                                 "slice 2 あい true\n"
                                 "slice 3 あいう true\n"
                                 "cell ";
    ASSERT_EQ(result.output.substr(0, expected.size()), expected) << result.output;
    const std::uint32_t cell = static_cast<std::uint32_t>(std::stoul(result.output.substr(expected.size())));
    ASSERT_GT(cell, 8u);

    const auto typed = decodeFile(program.path() / "typed.png");
    const auto whole = decodeFile(program.path() / "whole.png");
    ASSERT_TRUE(typed && whole);
    ASSERT_EQ(typed->getWidth(), whole->getWidth());
    ASSERT_EQ(typed->getHeight(), whole->getHeight());
    ASSERT_EQ(typed->getBitsPerPixel(), whole->getBitsPerPixel());
    const size_t pixelBytes = static_cast<size_t>(typed->getBitsPerPixel() / 8);
    long differing = 0;
    for (std::uint32_t y = 0; y < typed->getHeight(); ++y)
        for (std::uint32_t x = 0; x < typed->getWidth(); ++x)
            differing += std::memcmp(typed->pixelAt(x, y), whole->pixelAt(x, y), pixelBytes) != 0;
    EXPECT_EQ(differing, 0);
    // Row n (32 pixels high) shows n characters: ink in each of its n cells, none after them.
    for (std::uint32_t n = 1; n <= 3; ++n) {
        const std::uint32_t top = (n - 1) * 32;
        for (std::uint32_t k = 0; k < n; ++k)
            EXPECT_TRUE(inked(*typed, k * cell, (k + 1) * cell, top, top + 32)) << "row " << n << " cell " << k;
        EXPECT_FALSE(inked(*typed, n * cell, typed->getWidth(), top, top + 32)) << "row " << n;
    }
}

TEST(FontProgram, TextPixelsColoursAndErrors)
{
    QvTest::ProgramDir program(caseFolder("text"));
    const QvTest::ProgramResult result = QvTest::runProgram(program.path());
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0) << program.read("error.txt");
    // 1,400 "M" of the 64-pixel face, whatever its advance: wider than 16 bits hold.
    auto face = QvGraphics::Font::create(std::make_shared<QvGraphics::NullEngine>(), u"Arial", 64, false, false);
    ASSERT_TRUE(face);
    const std::uint32_t longWidth = 1400 * face->measureCharWidth(U'M');
    ASSERT_GT(longWidth, 65535u);
    EXPECT_EQ(result.output,
              "font ＭＳ ゴシック 16 false false\n"
              "width 48 24 32 16\n"
              "height 16 32\n"
              "before begin false\n"
              "draw true\n"
              "bad false false false true\n"
              "A B  ink inside, 0 outside\n"
              "tab  ink inside, 0 outside\n"
              "red  true 0\n"
              "break ink inside, 0 outside\n"
              "lines true true\n"
              "stretched ink inside, 0 outside\n"
              "gradient top red true, bottom blue true\n"
              "defaults top dark true, bottom white true\n"
              "error: failed create instance\n"
              "error: failed create instance\n"
              "error: wrong number of parameters\n"
              "alpha 256,0 failed create instance\n"
              "alpha -1,0 failed create instance\n"
              "alpha 255,256 failed create instance\n"
              "alpha 0,-1 failed create instance\n"
              "alpha 0,255 made\n"
              "long " + std::to_string(longWidth) + " true 70400\n"
              "huge true true\n");
    EXPECT_TRUE(program.exists("text.png"));
}

TEST(FontProgram, RegisterFontFromAnArchive)
{
    const FontToShip font = fontToShip();
    QvTest::ProgramDir program(caseFolder("register_font"));
    QvTest::ProgramDir packed;
    fs::create_directories(packed.path() / "fonts");
    fs::copy_file(font.file, packed.path() / "fonts" / "face.ttf");
    ASSERT_TRUE(qvapack({"-o", (program.path() / "data.qva").string(), packed.path().string()}));

    const QvTest::ProgramResult result = QvTest::runProgram(program.path(), {font.family});
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0) << program.read("error.txt");
    EXPECT_EQ(result.output, registerFontOutput(font.changes));
}

TEST(FontProgram, RegisterFontFromTheLinkedDataBlock)
{
    const FontToShip font = fontToShip();
    QvTest::ProgramDir program(caseFolder("register_font"));
    QvTest::ProgramDir packed, bin;
    fs::create_directories(packed.path() / "fonts");
    fs::copy_file(font.file, packed.path() / "fonts" / "face.ttf");
    const fs::path fused = bin.path() / "quorvantis-linked";
    ASSERT_TRUE(qvapack({"--fuse", QvTest::quorvantisPath(), "-o", fused.string(), packed.path().string()}));

    QvTest::ProgramProcess process(fused.string(), {"--root", program.path().string(), font.family});
    ASSERT_TRUE(process.started());
    const QvTest::ProgramResult result = process.wait();
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0) << program.read("error.txt");
    EXPECT_EQ(result.output, registerFontOutput(font.changes));
}
