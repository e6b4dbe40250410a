// The process-wide file manager and its start-up set-up with the standard storages:
// the archive appended to the executable, the executable directory, the .qva archives in
// that directory, and a default directory storage for files that do not exist yet.
#pragma once

#include "io/IFileManager.h"

#include <cstdint>
#include <string>

namespace QvIO {

inline constexpr uint32_t LINKED_DATA_PRIORITY = 0xFFFFF;
inline constexpr uint32_t DIRECTORY_PRIORITY = 0xFFFFE;

// Priority of an archive from its file name: leading decimal number n gives n + 1
// (a number beyond the 32-bit range counts as 2147483647), any other name 0.
uint32_t archivePriority(const std::u16string& archivePath);

// Builds a file manager without touching the process-wide one. executablePath is the file
// whose appended archive is served (the running executable: "/proc/self/exe");
// executableDirectory holds the program and its .qva archives (the host's --root may
// replace it). Empty when the directory does not exist.
std::shared_ptr<IFileManager> createFileManager(const std::u16string& executablePath,
                                                const std::u16string& executableDirectory);

// Builds the process-wide file manager and remembers the paths, replacing any earlier one.
// Relative paths in the storages resolve against the current directory, so the host also
// makes executableDirectory the current directory.
std::shared_ptr<IFileManager> setupFileManager(const std::u16string& executablePath,
                                               const std::u16string& executableDirectory);

// The process-wide file manager. Without a successful set-up yet it tries again with the
// remembered paths (or the running executable and its directory), so callers may ask
// before the host has done it; empty while the set-up keeps failing.
std::shared_ptr<IFileManager> getFileManager();

} // namespace QvIO
