// The disk operations behind IO.remove, IO.move and IO.copy, on disk files only (never archives):
// relative paths resolve against the current directory. No script types here.
#pragma once

#include <string>

namespace Quorvantis::DiskOperations {

// Each refuses (false) a path holding a zero unit, which names no disk file.

// Removes a file or a directory with everything in it; true when nothing is left there.
// Links are removed themselves and never followed, so nothing outside the tree is touched.
// Refuses (false, nothing removed) a path ending in "." or ".." and one that resolves to the
// current directory or an ancestor of it, as rm -r does.
bool remove(const std::u16string& path);

// Renames or moves a file or directory. False when the source is missing or the destination
// already exists (it is never replaced), or the platform refuses.
bool move(const std::u16string& source, const std::u16string& destination);

// Copies a file (replacing a destination file) or a directory tree, children in listing order.
// False at the first failure, leaving what was copied so far. A directory is never copied
// into itself or below itself, and a tree that links back to one of its own directories
// stops there, so a copy always ends.
bool copy(const std::u16string& source, const std::u16string& destination);

} // namespace Quorvantis::DiskOperations
