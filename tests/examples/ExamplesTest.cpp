// Every example program must run to its end headless: exit code 0 and no error report. An
// example with built parts (a plug-in module) gets them from the build tree's examples/<name>;
// one that waits for a player (a game) brings a recorded play, demo.txt, and is replayed.
#include "support/ProgramRunner.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

std::vector<std::string> examples()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(QV_SOURCE_DIR) / "examples"))
        if (std::filesystem::exists(entry.path() / "setup.nut"))
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class Example : public ::testing::TestWithParam<std::string> {};

TEST_P(Example, RunsToTheEndHeadless)
{
    QvTest::ProgramDir dir(std::filesystem::path(QV_SOURCE_DIR) / "examples" / GetParam());
    const std::filesystem::path built = std::filesystem::path(QV_BINARY_DIR) / "examples" / GetParam();
    std::error_code error;
    if (std::filesystem::is_directory(built))
        std::filesystem::copy(built, dir.path(),
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                              error);
    std::vector<std::string> args;
    if (dir.exists("demo.txt"))
        args = {"--replay", (dir.path() / "demo.txt").string()};
    const QvTest::ProgramResult result = QvTest::runProgram(dir.path(), args, std::chrono::seconds(120));
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0) << dir.read("error.txt");
    EXPECT_FALSE(dir.exists("error.txt")) << dir.read("error.txt");
    EXPECT_FALSE(result.output.empty());
}

INSTANTIATE_TEST_SUITE_P(All, Example, ::testing::ValuesIn(examples()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param; // test names take no '-'
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
