// The Collision library in a program run by the quorvantis executable, frame by frame.
#include "support/ProgramRunner.h"

#include <gtest/gtest.h>

TEST(CollisionProgram, BallMeetsFloorAndWall)
{
    QvTest::ProgramDir dir(std::filesystem::path(QV_SOURCE_DIR) / "tests/programs/collision/hits");
    const QvTest::ProgramResult result = QvTest::runProgram(dir.path());
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0) << dir.read("error.txt");
    EXPECT_EQ(result.output,
              "floor at frame 37\n"  // touching an edge between its ends is not a hit
              "wall false\n"
              "wall after move true\n"
              "point true\n"
              "not a shape: error\n");
}
