// 3D programs run by the quorvantis executable: the lit cube, a textured square the right way
// up, fog, which actors show, the script conventions of Camera, Actor, World and Fog, and
// the model cache, all read back from canvases with getImageData.
#include "ImageFiles.h"
#include "support/ProgramRunner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The script folders for these tests live under tests/programs/graphics3d.
fs::path caseFolder(const char* name) { return fs::path(QV_SOURCE_DIR) / "tests/programs/graphics3d" / name; }

std::string model(const char* name) {
    // Models are copied into each program folder as raw file bytes.
    return QvTest::readFileBytes(fs::path(QV_SOURCE_DIR) / "tests/graphics/models" / name);
}

// Each output line "name r,g,b[,a]" (the name may hold spaces) by its name.
std::map<std::string, std::vector<int>> pixels(const std::string& output) {
    std::map<std::string, std::vector<int>> out;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        // The split is at the last space, so "top left 201,0,0" gives the key "top left" and the
        // values {201, 0, 0}. Lines with no space are skipped, and a repeated name keeps its last
        // line.
        const auto cut = line.rfind(' ');
        if (cut == std::string::npos) continue;
        std::vector<int> values;
        std::istringstream numbers(line.substr(cut + 1));
        // atoi turns a part that is not a number into 0.
        for (std::string n; std::getline(numbers, n, ',');) values.push_back(std::atoi(n.c_str()));
        out[line.substr(0, cut)] = values;
    }
    return out;
}

::testing::AssertionResult near(const std::vector<int>& actual, const std::vector<int>& expected, int tolerance = 2) {
    // A different number of channels fails at once; otherwise each channel may differ by up to the
    // tolerance.
    bool same = actual.size() == expected.size();
    for (std::size_t i = 0; same && i < actual.size(); ++i) same = std::abs(actual[i] - expected[i]) <= tolerance;
    if (same) return ::testing::AssertionSuccess();
    std::ostringstream text;
    for (int v : actual) text << v << ' ';
    text << "instead of ";
    for (int v : expected) text << v << ' ';
    return ::testing::AssertionFailure() << text.str();
}

// The brightness of a face facing the camera down +z: half-Lambert with the light along
// normalize(1, 1, -1).
const int kFront = int(std::lround(255 * (0.5 + 0.5 / std::sqrt(3.0))));

QvTest::ProgramResult run(const QvTest::ProgramDir& program) {
    // The EXPECTs record a timeout or a failing exit without ending the test, so the caller still
    // gets the output.
    QvTest::ProgramResult result = QvTest::runProgram(program.path());
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0) << program.read("error.txt");
    return result;
}

TEST(World3dProgram, TheFaceTowardsTheLightIsBrighter) {
    QvTest::ProgramDir program(caseFolder("lit_cube"));
    program.write("cube.mqo", model("cube.mqo"));
    const auto result = run(program);
    auto p = pixels(result.output);
    EXPECT_NE(result.output.find("drawn true"), std::string::npos);
    // kFront works out to 255 * (0.5 + 0.5 / sqrt 3) = 201.1, which rounds to 201.
    EXPECT_TRUE(near(p["front"], {kFront, kFront, kFront, 255}, 1));
    EXPECT_TRUE(near(p["left"], {128, 128, 128, 255}, 1));
    // A tolerance of 0, so the background must be exact black.
    EXPECT_TRUE(near(p["background"], {0, 0, 0, 255}, 0));
}

TEST(World3dProgram, ATexturedSquareIsTheRightWayUpWhereTheProjectionSays) {
    QvTest::ProgramDir program(caseFolder("textured_quad"));
    program.write("models/textured_quad.mqo", model("textured_quad.mqo"));
    // 8 x 8: red top left, green top right, blue bottom left, white bottom right.
    const std::uint8_t colours[2][2][3] = {{{255, 0, 0}, {0, 255, 0}}, {{0, 0, 255}, {255, 255, 255}}};
    std::vector<QvTest::Bytes> rows(8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) rows[std::size_t(y)].insert(rows[std::size_t(y)].end(), colours[y / 4][x / 4], colours[y / 4][x / 4] + 3);
    const QvTest::Bytes png = QvTest::png(8, 8, 2, 8, rows);
    program.write("models/quadrants.png", std::string(png.begin(), png.end()));
    const auto result = run(program);
    auto p = pixels(result.output);
    // Each texel's channels are scaled by the same lighting as the lit cube, so 255 becomes kFront
    // and 0 stays 0. Only three channels are compared.
    EXPECT_TRUE(near(p["top left"], {kFront, 0, 0}));
    EXPECT_TRUE(near(p["top right"], {0, kFront, 0}));
    EXPECT_TRUE(near(p["bottom left"], {0, 0, kFront}));
    EXPECT_TRUE(near(p["bottom right"], {kFront, kFront, kFront}));
    EXPECT_TRUE(near(p["untextured"], {kFront, kFront, kFront}));
    // The square spans pixels 16 to 47 both ways.
    const std::string lit = std::to_string(kFront);
    // Four samples along a row: outside the square, then red, then green, then outside again. The
    // "down" line below runs red, then blue.
    EXPECT_NE(result.output.find("across 0,0,0 " + lit + ",0,0 0," + lit + ",0 0,0,0\n"), std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find("down 0,0,0 " + lit + ",0,0 0,0," + lit + " 0,0,0\n"), std::string::npos)
        << result.output;
}

TEST(World3dProgram, FogBlendsTowardsItsColourWithDistance) {
    QvTest::ProgramDir program(caseFolder("fog"));
    program.write("cube.mqo", model("cube.mqo"));
    const auto result = run(program);
    auto p = pixels(result.output);
    EXPECT_NE(result.output.find("fog 4 10 50\n"), std::string::npos) << result.output;
    // No line of the output may report "set false".
    EXPECT_EQ(result.output.find("set false"), std::string::npos);
    // With kFront = 201: half = (255 + 201) / 2 = 228 and halfDark = 100, halfway from the lit
    // white face to pure red.
    const int half = (255 + kFront) / 2, halfDark = kFront / 2;
    EXPECT_TRUE(near(p["5"], {kFront, kFront, kFront, 255}));
    EXPECT_TRUE(near(p["31"], {half, halfDark, halfDark, 255}));
    // At "101" the face is wholly the fog colour, red.
    EXPECT_TRUE(near(p["101"], {255, 0, 0, 255}));
    EXPECT_TRUE(near(p["changed"], {0, 255, 0, 255}));
    EXPECT_TRUE(near(p["plain"], {kFront, kFront, kFront, 255}));
}

TEST(World3dProgram, PriorityVisibilityReleaseAndCulling) {
    QvTest::ProgramDir program(caseFolder("actors"));
    program.write("cube.mqo", model("cube.mqo"));
    const auto result = run(program);
    // The whole output is compared, so any extra or missing line fails.
    EXPECT_EQ(result.output, "red last " + std::to_string(kFront) + ",0,0\n"
                             "green last 0," + std::to_string(kFront) + ",0\n"
                             "green hidden " + std::to_string(kFront) + ",0,0 false\n"
                             "green released " + std::to_string(kFront) + ",0,0 true\n"
                             "red outside 0,0,255\n"
                             "wall culled 0,0,255\n"
                             "wall drawn " + std::to_string(kFront) + "," + std::to_string(kFront) + "," +
                             std::to_string(kFront) + " false\n"
                             "dropped 0,0,255\n");
}

TEST(World3dProgram, ScriptConventionsAndFailures) {
    QvTest::ProgramDir program(caseFolder("values"));
    program.write("cube.mqo", model("cube.mqo"));
    // The empty model and the single-triangle model with no Material chunk both load to null, as
    // the "empty" and "no material" lines show.
    program.write("empty.mqo", "");
    program.write("no_material.mqo", "Metasequoia Document\r\nObject \"o\" {\r\nvertex 3 {\r\n0.0 0.0 0.0\r\n"
                                     "1.0 0.0 0.0\r\n0.0 1.0 0.0\r\n}\r\nface 1 {\r\n3 V(0 1 2)\r\n}\r\n}\r\n");
    const auto result = run(program);
    EXPECT_EQ(result.output,
              "camera [0, 0, 0] [0, 0, 1] [0, 1, 0] 1.0472 1 5000 1\n"
              "aspect true 1.33333\n"
              "short false [0, 0, 0]\n"
              "numbers true [1, 2.5, 3]\n"
              "strings error: wrong number of parameters\n"
              "two error: wrong number of parameters\n"
              "missing (null : 0x(nil))\n"
              "empty (null : 0x(nil))\n"
              "no material (null : 0x(nil))\n"
              "no path error: wrong number of parameters\n"
              "number error: wrong number of parameters\n"
              "actor true true true 0 [1, 1, 1]\n"
              "short false [0, 0, 0]\n"
              "rotation true [0, 3.14159, 0]\n"
              "diffuse [255, 255, 255, 255] true [128, 255, 255, 255]\n"
              "bad false false false [0, 0, 0, 0]\n"
              "ambient [255, 64, 64, 64] emissive [255, 0, 0, 0] specular [255, 0, 0, 0]\n"
              "power 0.05 true 2 false\n"
              "texture true false false true false\n"
              "effect true true false false\n"
              "own false [0, 0, 0] false [0, 0, 0, 0] false 0\n"
              "own released false\n"
              "not drawing false\n"
              "drawing true false\n"
              "count error: wrong number of parameters\n"
              "fog [255, 255, 0, 0]\n"
              "fog alpha [7, 255, 255, 255]\n"
              "fog short error: parameter invalid. request [a, r, g, b] or [r, g, b]\n"
              "fog two error: wrong number of parameters\n"
              "fog string error: wrong number of parameters\n"
              "fog kept [1, 2, 3, 4]\n");
}

TEST(World3dProgram, ModelsAreCachedUntilTheBudgetIsFull) {
    QvTest::ProgramDir program(caseFolder("cache"));
    // A grey square whose 4000 x 4000 texture alone fills the 64,000,000-byte budget.
    std::string huge = model("textured_quad.mqo");
    // 13 is the length of "quadrants.png", so the whole name is replaced by "huge.png".
    huge.replace(huge.find("quadrants.png"), 13, "huge.png");
    program.write("huge.mqo", huge);
    // 500 bytes hold 4000 pixels at one bit each.
    const QvTest::Bytes row(500, 0xAA);
    // 4000 * 4000 pixels at 4 bytes each come to 64,000,000 bytes, the whole budget.
    const QvTest::Bytes png = QvTest::png(4000, 4000, 0, 1, std::vector<QvTest::Bytes>(4000, row));
    program.write("huge.png", std::string(png.begin(), png.end()));
    const auto result = run(program);
    const std::string lit = std::to_string(kFront);
    // After the huge model fills the budget, the first model is reloaded rather than served from
    // the cache.
    EXPECT_EQ(result.output, "first " + lit + ",0,0\ncached " + lit + ",0,0\nhuge true\nreloaded 0,0," + lit + "\n");
}

} // namespace
