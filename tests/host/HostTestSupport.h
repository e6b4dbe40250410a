// In-process host tests: a temporary program folder that is also the current directory for
// the test's lifetime, so that scripts are found the way the host finds them.
#pragma once

#include "support/ProgramRunner.h"

#include <unistd.h>

#include <filesystem>

namespace QvTest {

class CurrentProgramDir : public ProgramDir {
public:
    CurrentProgramDir() : previous_(std::filesystem::current_path())
    {
        std::filesystem::current_path(path());
    }
    ~CurrentProgramDir()
    {
        std::error_code error;
        std::filesystem::current_path(previous_, error);
    }

private:
    std::filesystem::path previous_;
};

} // namespace QvTest
