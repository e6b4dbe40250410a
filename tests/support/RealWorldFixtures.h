// Where the real-world fixture files are (third-party files read in place, never copied into
// the project); empty when they are absent, as on a fresh clone: tests then skip.
#pragma once

#include <filesystem>

namespace QvTest {

inline std::filesystem::path realWorldFixtures()
{
    for (const char* candidate : {QV_SOURCE_DIR "/../shared/fixtures", "/work/shared/fixtures"}) {
        std::error_code ec;
        if (std::filesystem::is_directory(candidate, ec))
            return std::filesystem::path(candidate).lexically_normal();
    }
    return {};
}

} // namespace QvTest
