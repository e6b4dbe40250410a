// Maps the runtime's "\" paths to POSIX paths for the disk layer. Programs were written for
// a file system that ignores letter case, so a name missing on disk is looked up again
// without regard to case, one component at a time.
#pragma once

#include <string>

namespace QvIO::Core {

// Whether a runtime path can name a disk file: it is not empty and holds no zero unit, which
// the platform's calls would take as the end of the path (naming another file).
bool namesDiskFile(const std::u16string& path);

// Whether a path (absolute, in the runtime's form) resolves on disk to the current directory
// or one of its ancestors, which removal must never take away. A link is never such a
// directory: removing it removes only the link.
bool holdsCurrentDirectory(const std::u16string& path);

// The UTF-8 POSIX path for a runtime path (empty for one that names no disk file): "\" becomes "/", and each component that does
// not exist as written is replaced by a differently cased entry of its directory, when one
// exists (the first in byte order if several do). Components after the first missing one
// are kept as written, so the result also names files that are about to be created.
std::string toDiskPath(const std::u16string& path);

} // namespace QvIO::Core
