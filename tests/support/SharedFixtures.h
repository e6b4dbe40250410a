// Where the team's real-world fixture files are: ../shared/fixtures beside the project (the
// layout of a checkout) or /work/shared/fixtures (a worktree). Empty when neither exists, as on
// a fresh clone; tests then skip.
#pragma once

#include <filesystem>
#include <string>

namespace QvTest {

inline std::string sharedFixturesDir() {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const fs::path& dir : {fs::path(QV_SOURCE_DIR) / ".." / "shared" / "fixtures", fs::path("/work/shared/fixtures")})
        if (fs::is_directory(dir, ec)) return fs::canonical(dir, ec).string();
    return {};
}

} // namespace QvTest
