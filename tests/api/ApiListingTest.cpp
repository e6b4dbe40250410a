// Runs the listing program on the real executable and compares its output with listing.txt.
// With QV_UPDATE_API_LISTING=1 in the environment the file is rewritten instead.
#include "support/ProgramRunner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace {

const std::filesystem::path kListing = std::filesystem::path(QV_SOURCE_DIR) / "tests/api/listing.txt";

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    // getline splits on '\n' alone, so a final newline adds no empty line, but a '\r' stays part
    // of its line.
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

} // namespace

TEST(ApiListing, MatchesCheckedInListing)
{
    QvTest::ProgramDir dir(std::filesystem::path(QV_SOURCE_DIR) / "tests/programs/api/listing");
    QvTest::ProgramResult result = QvTest::runProgram(dir.path());
    ASSERT_FALSE(result.timedOut);
    // A failing program is reported with the error.txt it left in its directory.
    ASSERT_EQ(result.exitCode, 0) << dir.read("error.txt");
    ASSERT_FALSE(result.output.empty());

    // Only the exact value "1" rewrites the file; the test then skips rather than passing, so a
    // rewrite run never counts as a match.
    if (const char* update = std::getenv("QV_UPDATE_API_LISTING"); update && std::string(update) == "1") {
        // Binary mode writes the output byte for byte, without newline translation.
        std::ofstream(kListing, std::ios::binary) << result.output;
        GTEST_SKIP() << "listing rewritten: " << kListing;
    }

    const std::vector<std::string> expected = lines(QvTest::readFileBytes(kListing));
    const std::vector<std::string> actual = lines(result.output);
    // Compared as sets, the order and repetition of lines do not matter; each line only has to
    // appear on both sides.
    const std::set<std::string> expectedSet(expected.begin(), expected.end());
    const std::set<std::string> actualSet(actual.begin(), actual.end());
    for (const std::string& line : expected)
        EXPECT_TRUE(actualSet.count(line)) << "missing from the runtime: " << line;
    for (const std::string& line : actual)
        EXPECT_TRUE(expectedSet.count(line)) << "not in listing.txt: " << line;
}
