// The runtime's headless tools on an example: --screenshot saves the screen of frame N exactly
// as the program itself sees it then, --frames ends the run after frame N with code 0, and the
// environment variables do the same for an executable that reads no options.
#include "graphics/ImageCodec.h"
#include "support/ProgramRunner.h"

#include <gtest/gtest.h>

namespace {

// examples/sprites draws a changing picture and saves frame 120 itself (screenshot.png),
// after which it ends.
const std::filesystem::path kSprites = std::filesystem::path(QV_SOURCE_DIR) / "examples/sprites";

// Reads the file's bytes and hands them with their length to the codec. The tests treat a null
// result as "no picture" and stop the case with ASSERT_TRUE.
std::shared_ptr<QvGraphics::IImageData> decode(const std::filesystem::path& file)
{
    const std::string bytes = QvTest::readFileBytes(file);
    return QvGraphics::decodeImage(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), 4096);
}

// Different sizes count as different. Otherwise only channels 0 to 2 of each pixel are compared,
// so any further channel is never checked.
bool samePixels(const QvGraphics::IImageData& a, const QvGraphics::IImageData& b)
{
    if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight())
        return false;
    for (std::uint32_t y = 0; y < a.getHeight(); ++y)
        for (std::uint32_t x = 0; x < a.getWidth(); ++x)
            for (int c = 0; c < 3; ++c)
                if (a.pixelAt(x, y)[c] != b.pixelAt(x, y)[c])
                    return false;
    return true;
}

TEST(FrameTools, ScreenshotOfAFrameIsWhatTheProgramSawThen)
{
    QvTest::ProgramDir dir(kSprites);
    // The example ships its own screenshot.png. Removing it first means any screenshot.png found
    // after the run was written by this run.
    std::filesystem::remove(dir.path() / "screenshot.png"); // the checked-in picture
    // Two screenshot requests go into one run, given out of frame order (120 before 30), so the
    // option repeats and each request waits for its own frame.
    const QvTest::ProgramResult result =
        QvTest::runProgram(dir.path(), {"--screenshot", "120", (dir.path() / "frame120.png").string(), "--screenshot",
                                        "30", (dir.path() / "frame30.png").string()});
    EXPECT_EQ(result.exitCode, 0) << dir.read("error.txt");
    EXPECT_NE(result.output.find("screenshot.png saved: true"), std::string::npos) << result.output;
    const auto own = decode(dir.path() / "screenshot.png");
    const auto at120 = decode(dir.path() / "frame120.png");
    const auto at30 = decode(dir.path() / "frame30.png");
    ASSERT_TRUE(own && at120 && at30);
    EXPECT_EQ(at120->getWidth(), 320u);
    EXPECT_EQ(at120->getHeight(), 240u);
    // The program saves its own picture at frame 120, so the tool's frame 120 must match it pixel
    // for pixel. The picture changes over time, so frame 30 must differ from it.
    EXPECT_TRUE(samePixels(*own, *at120)) << "frame 120 is the frame in which the program saved its own picture";
    EXPECT_FALSE(samePixels(*at30, *at120)) << "frame 30 shows an earlier picture";
}

TEST(FrameTools, LastFrameEndsTheRunWithZeroByOptionOrEnvironment)
{
    struct Case {
        const char* name;
        std::vector<std::string> options;
        std::vector<std::string> environment;
    };
    const std::string shot = "frame60.png";
    // The same request is made once through options and once through environment variables. In the
    // environment the screenshot entry takes the form N:FILE.
    const Case cases[] = {
        {"options", {"--frames", "60", "--screenshot", "60", shot, "--fast"}, {}},
        {"environment", {}, {"QUORVANTIS_FRAMES=60", "QUORVANTIS_SCREENSHOT=60:" + shot, "QUORVANTIS_FAST=1"}},
    };
    // Holds the frame-60 picture of the first case, so the second case must produce the same
    // pixels whichever way it was asked.
    std::shared_ptr<QvGraphics::IImageData> first;
    for (const Case& c : cases) {
        QvTest::ProgramDir dir(kSprites);
        std::filesystem::remove(dir.path() / "screenshot.png"); // the checked-in picture
        // The file name is relative to where the executable was started: absolute here.
        std::vector<std::string> options = c.options;
        // For options the whole argument equal to the file name is replaced. For environment
        // entries only the part after the colon is swapped: "...=60:frame60.png" keeps "...=60:"
        // and gets the full path appended.
        for (std::string& option : options)
            if (option == shot)
                option = (dir.path() / shot).string();
        std::vector<std::string> environment = c.environment;
        for (std::string& entry : environment)
            if (entry.ends_with(":" + shot))
                entry = entry.substr(0, entry.size() - shot.size()) + (dir.path() / shot).string();
        const QvTest::ProgramResult result = QvTest::runProgram(dir.path(), options, std::chrono::seconds(60), environment);
        EXPECT_EQ(result.exitCode, 0) << c.name << ": " << dir.read("error.txt");
        // The run ends at frame 60, so the program never reaches frame 120, where it saves and
        // reports screenshot.png. Both the message and the file must therefore be absent.
        EXPECT_EQ(result.output.find("screenshot.png saved"), std::string::npos) << c.name << ": ended before frame 120";
        EXPECT_FALSE(dir.exists("screenshot.png")) << c.name;
        const auto picture = decode(dir.path() / shot);
        ASSERT_TRUE(picture) << c.name;
        if (first)
            EXPECT_TRUE(samePixels(*first, *picture)) << c.name << " shows another frame 60";
        else
            first = picture;
    }
}

TEST(FrameTools, ScreenshotWhoseFrameNeverComesIsToldAbout)
{
    QvTest::ProgramDir dir(kSprites);
    const std::string late = (dir.path() / "late.png").string();
    // The run stops after frame 5 while the screenshot waits for frame 10. The exit code stays 0,
    // no file is written, and standard error names the file and both frame numbers.
    const QvTest::ProgramResult result =
        QvTest::runProgram(dir.path(), {"--frames", "5", "--screenshot", "10", late, "--fast"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_FALSE(dir.exists("late.png"));
    EXPECT_NE(result.errors.find("quorvantis: no screenshot " + late + ": the run ended after frame 5, before frame 10"),
              std::string::npos)
        << result.errors;
}

TEST(FrameTools, ToolValuesThatDoNotReadStopTheStart)
{
    struct Case {
        std::vector<std::string> options;
        std::vector<std::string> environment;
        const char* error;
    };
    // Each unreadable value, whether it comes from an option or from the environment, must end the
    // start with code 1 and exactly one error line that points to the usage text.
    const Case cases[] = {
        {{"--frames", "0"}, {}, "--frames needs a frame number from 1 up, not 0"},
        {{"--screenshot", "3", "shot.jpg"}, {}, "--screenshot saves PNG files: shot.jpg does not end in .png"},
        {{"--screenshot", "x", "a.png"}, {}, "--screenshot needs a frame number from 1 up, not x"},
        {{}, {"QUORVANTIS_FRAMES=ten"}, "QUORVANTIS_FRAMES needs a frame number from 1 up, not ten"},
        {{}, {"QUORVANTIS_SCREENSHOT=a.png"}, "QUORVANTIS_SCREENSHOT needs N:FILE entries separated by ';', not a.png"},
    };
    for (const Case& c : cases) {
        QvTest::ProgramDir dir(kSprites);
        const QvTest::ProgramResult result = QvTest::runProgram(dir.path(), c.options, std::chrono::seconds(30), c.environment);
        EXPECT_EQ(result.exitCode, 1) << c.error;
        EXPECT_EQ(result.errors, std::string("quorvantis: ") + c.error + " (quorvantis --help shows the usage)\n");
    }
}

} // namespace
