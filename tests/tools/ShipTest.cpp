// quorvantis-ship as a game author uses it: a program folder in, a player's folder out that
// runs without the program folder, takes every argument as the program's, keeps archives on
// disk and writes the game's files beside itself; and the folders it refuses.
#include "io/archive/ArchiveWriter.h"
#include "support/ProgramRunner.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using QvTest::ProgramDir;
using QvTest::ProgramProcess;
using QvTest::ProgramResult;

// The ship tool is a script in the source tree, and ship runs it through bash rather than
// executing it directly.
const std::string kShip = std::string(QV_SOURCE_DIR) + "/tools/ship/quorvantis-ship";

ProgramResult ship(const std::vector<std::string>& args)
{
    // Every run points the script at this build's runtime and qvapack, and the case's own
    // arguments follow.
    std::vector<std::string> all{kShip, "--runtime", QvTest::quorvantisPath(), "--qvapack",
                                 std::string(QV_BINARY_DIR) + "/qvapack"};
    all.insert(all.end(), args.begin(), args.end());
    return ProgramProcess("/bin/bash", all).wait(std::chrono::seconds(120));
}

bool isExecutable(const std::filesystem::path& file)
{
    // is_regular_file is needed as well, because access with X_OK also succeeds on directories.
    return access(file.c_str(), X_OK) == 0 && std::filesystem::is_regular_file(file);
}

TEST(Ship, PlayersFolderRunsOnItsOwn)
{
    ProgramDir out;
    const std::filesystem::path game = out.path() / "game";
    {
        ProgramDir program;
        program.write("setup.nut", "title = \"Shipped\";");
        // The script prints its argument count, its first argument, the archived level text and
        // whether log.txt exists, then saves a file and returns 7.
        program.write("start.nut",
                      "print(cmdline.len() - 1 + \" \" + cmdline[1] + \" \" + IO.readTextFile(\"level.txt\") + \" \""
                      "      + IO.exists(\"log.txt\") + \"\\n\");"
                      "IO.writeTextFile(\"saved.txt\", \"kept\"); return 7;");
        program.write("log.txt", "an earlier run's log");
        Qva::ArchiveWriter archive;
        archive.addFile(u"level.txt", {'o', 'n', 'e'});
        std::vector<uint8_t> bytes = archive.build();
        program.write("data.qva", std::string(bytes.begin(), bytes.end()));

        ProgramResult shipped = ship({"--name", "mygame", "--package", "fonts-ipafont-gothic", program.path().string(),
                                      game.string()});
        ASSERT_EQ(shipped.exitCode, 0) << shipped.errors;
    }

    EXPECT_TRUE(isExecutable(game / "mygame"));
    EXPECT_TRUE(isExecutable(game / "mygame.bin"));
    EXPECT_TRUE(std::filesystem::exists(game / "data.qva")) << "archives stay files beside the executable";
    EXPECT_TRUE(std::filesystem::exists(game / "README.txt"));
    const std::string packages = QvTest::readFileBytes(game / "PACKAGES.txt");
    // Package names are matched between newlines so that only whole lines count, not longer names
    // that contain them.
    EXPECT_NE(packages.find("\nlibc6\n"), std::string::npos) << packages;
    EXPECT_NE(packages.find("\nlibgl1-mesa-dri\n"), std::string::npos) << "OpenGL drivers are loaded at run time";
    EXPECT_NE(packages.find("\nfonts-ipafont-gothic\n"), std::string::npos) << "asked for with --package";
    EXPECT_TRUE(std::filesystem::exists(game / "lib" / "libSDL2-2.0.so.0"));
    EXPECT_FALSE(std::filesystem::exists(game / "lib" / "libc.so.6")) << "the C library comes from the system";

    // Run from another folder, with arguments that would be options of the bare runtime.
    ProgramProcess run((game / "mygame").string(), {"--root", "/nonexistent"}, {"SDL_VIDEODRIVER=offscreen"});
    ProgramResult result = run.wait();
    EXPECT_EQ(result.exitCode, 7) << result.errors;
    // Here 2 counts both arguments, "one" comes from level.txt inside data.qva, and false shows
    // that log.txt was not shipped.
    EXPECT_EQ(result.output, "2 --root one false\n") << "an earlier run's log is not shipped";
    // saved.txt must appear in the game folder, beside the executable.
    EXPECT_EQ(QvTest::readFileBytes(game / "saved.txt"), "kept");
}

TEST(Ship, RefusesWhatItCannotShip)
{
    ProgramDir program;
    program.write("setup.nut", "");
    ProgramDir noSetup;
    ProgramDir full;
    full.write("something", "x");
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // The cases pair arguments with a fragment of the expected error: a folder without setup.nut,
    // a non-empty output folder, an output inside the program folder, a name with a space, and a
    // missing output argument.
    const Case cases[] = {
        {{noSetup.path().string(), (noSetup.path() / "out").string()}, "no setup.nut in"},
        {{program.path().string(), full.path().string()}, "exists and is not empty"},
        {{program.path().string(), (program.path() / "out").string()}, "outside the program folder"},
        {{"--name", "bad name", program.path().string(), (full.path() / "out").string()}, "must be letters"},
        {{program.path().string()}, "usage: quorvantis-ship"},
    };
    for (const Case& c : cases) {
        ProgramResult result = ship(c.args);
        // Every refusal must exit with code 1 and give its reason on standard error.
        EXPECT_EQ(result.exitCode, 1) << c.error;
        EXPECT_NE(result.errors.find(c.error), std::string::npos) << result.errors;
    }
    // The bad-name case used full/out as its output, so the refusal must come before anything is
    // created there.
    EXPECT_FALSE(std::filesystem::exists(full.path() / "out"));
}

} // namespace
