// Path rules shared by every file class and the IO script library. Paths are UTF-16 with "\"
// as the separator; "/" is accepted and turned into "\" by normalise.
#pragma once

#include <string>

namespace QvIO::Path {

// "/" becomes "\"; then one trailing "\" is dropped.
std::u16string normalise(const std::u16string& path);
// normalise(text before the last "\"); empty when there is no "\".
std::u16string parent(const std::u16string& path);
// Text after the last "\"; the whole path when there is none.
std::u16string fileName(const std::u16string& path);
// fileName up to its last "."; the whole file name when it has no ".".
std::u16string nameWithoutExtension(const std::u16string& path);
// Text after the last "." of the whole path (not only of its file name).
std::u16string extension(const std::u16string& path);
// Empty when rel contains ":"; otherwise normalise(base + "\" + rel).
std::u16string combine(const std::u16string& base, const std::u16string& rel);
// Absolute form against the current directory with "." and ".." resolved. On this platform
// an absolute path starts with "\" ("\home\x\data.txt"); empty on failure or when too long.
std::u16string fullPath(const std::u16string& path);
// Whether a name read from a directory can stand as one component of a runtime path: not
// empty, not "." or "..", and without "\\", "/", ":" or a zero unit. Other names cannot be
// named by any path, so listings leave them out rather than split or resolve them.
bool isPlainName(const std::u16string& name);
// Whether the path names no entry of its own: it normalises to nothing, or its last
// component is "." or "..". Removal refuses such paths, as rm -r does.
bool endsInDotName(const std::u16string& path);
// Same length and equal unit by unit after upper-casing.
bool pathEquals(const std::u16string& a, const std::u16string& b);
// The upper-case form of one UTF-16 unit used by pathEquals.
char16_t foldCase(char16_t c);

} // namespace QvIO::Path
