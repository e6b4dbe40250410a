// Where import looks for a plug-in module, given the name as the script wrote it. Only the
// program folder and the system's library path are searched, never the archives.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Quorvantis {

// The file names that a module name stands for, in the order they are tried: a trailing
// ".dll" (any case) is dropped; a name ending in ".so" or holding ".so." is the file name
// itself; any other name N stands for "libN.so", then "N.so". Empty for a refused name:
// empty, holding "/", "\", ".." or a NUL character.
std::vector<std::string> pluginFileNames(const std::u16string& name);

// What to hand the loader, in order: the path of the first of those files that is a regular
// file in `folder`; otherwise the bare file names, which the loader looks for on the
// system's library path. Empty for a refused name.
std::vector<std::string> pluginModuleCandidates(const std::u16string& name, const std::filesystem::path& folder);

} // namespace Quorvantis
