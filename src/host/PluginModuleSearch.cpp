// The plug-in module search. Names from scripts are never paths: a separator or ".." would
// let a program load code from anywhere on the disk.
#include "host/PluginModuleSearch.h"

#include "io/Unicode.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace Quorvantis {

namespace {

// `lowerSuffix` is written in lower case.
bool endsWithIgnoringCase(std::string_view text, std::string_view lowerSuffix)
{
    return text.size() >= lowerSuffix.size() &&
           std::equal(lowerSuffix.begin(), lowerSuffix.end(), text.end() - lowerSuffix.size(),
                      [](char lower, char c) { return lower == std::tolower(static_cast<unsigned char>(c)); });
}

bool refused(const std::u16string& name)
{
    return name.empty() || name.find_first_of(std::u16string_view(u"/\\\0", 3)) != std::u16string::npos ||
           name.find(u"..") != std::u16string::npos;
}

} // namespace

std::vector<std::string> pluginFileNames(const std::u16string& name)
{
    if (refused(name))
        return {};
    std::string stem = QvIO::utf16ToUtf8(name);
    if (endsWithIgnoringCase(stem, ".dll"))
        stem.resize(stem.size() - 4);
    if (stem.empty())
        return {};
    if (stem.ends_with(".so") || stem.find(".so.") != std::string::npos)
        return {stem};
    return {"lib" + stem + ".so", stem + ".so"};
}

std::vector<std::string> pluginModuleCandidates(const std::u16string& name, const std::filesystem::path& folder)
{
    std::vector<std::string> fileNames = pluginFileNames(name);
    for (const std::string& fileName : fileNames) {
        // Only a regular file: opening a pipe or a device of that name could block for ever.
        // The path is made absolute, since the loader would search a name without a slash on
        // the system's path instead.
        std::error_code error;
        const std::filesystem::path path = std::filesystem::absolute(folder / fileName, error);
        if (!error && std::filesystem::is_regular_file(path, error))
            return {path.string()};
    }
    return fileNames;
}

} // namespace Quorvantis
