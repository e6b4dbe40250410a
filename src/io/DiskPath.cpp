// Runtime path to disk path, with the case-insensitive fallback. Uses POSIX directory calls.
#include "io/DiskPath.h"

#include "io/Path.h"
#include "io/Unicode.h"

#include <dirent.h>
#include <sys/stat.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace QvIO::Core {
namespace {

// Uses lstat, so a symbolic link counts as present even when its target is missing; the link is
// then kept as written and never looked up by case.
bool present(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// The entry of dir whose name equals name regardless of case; empty if there is none.
std::string findFolded(const std::string& dir, const std::string& name) {
    // The directory string is empty only for the root of an absolute path, since toDiskPath starts
    // it as "", so an empty dir means "/". A directory that cannot be opened gives no match.
    DIR* d = opendir(dir.empty() ? "/" : dir.c_str());
    if (!d) return {};
    const std::u16string wanted = utf8ToUtf16(name);
    std::string best;
    while (dirent* e = readdir(d)) {
        std::string entry = e->d_name;
        if (entry == "." || entry == "..") continue;
        // Names are compared in UTF-16 through Path::pathEquals. When several match, the byte-wise
        // smallest wins: "data" with both "Data" and "DATA" on disk gives "DATA", whatever order
        // readdir returns them in.
        if (Path::pathEquals(utf8ToUtf16(entry), wanted) && (best.empty() || entry < best)) {
            best = std::move(entry);
        }
    }
    closedir(d);
    return best;
}

} // namespace

bool namesDiskFile(const std::u16string& path) {
    return !path.empty() && path.find(u'\0') == std::u16string::npos;
}

bool holdsCurrentDirectory(const std::u16string& path) {
    namespace fs = std::filesystem;
    const std::string disk = toDiskPath(path);
    if (disk.empty()) return false;
    std::error_code error;
    // A link is checked with symlink_status before weakly_canonical can follow it, so a link to an
    // ancestor is not taken for that ancestor.
    if (fs::symlink_status(disk, error).type() == fs::file_type::symlink) return false;
    const fs::path target = fs::weakly_canonical(disk, error);
    if (error) return true; // unsure: better to refuse than to remove too much
    const fs::path cwd = fs::weakly_canonical(fs::current_path(error), error);
    if (error) return true;
    auto c = cwd.begin();
    // The target holds the current directory when each of its components matches the start of cwd.
    // With cwd /home/a/b, the target /home/a matches all its components and gives true, and
    // /home/c fails at c. The walk ends with the target, so cwd may be longer.
    for (auto t = target.begin(); t != target.end(); ++t, ++c) {
        if (t->empty()) continue; // the empty element after a trailing separator
        if (c == cwd.end() || *c != *t) return false;
    }
    return true;
}

std::string toDiskPath(const std::u16string& path) {
    // An empty result stands for "no disk file" to every caller.
    if (!namesDiskFile(path)) return {};
    std::string exact = utf16ToUtf8(path);
    for (auto& c : exact) {
        if (c == '\\') c = '/';
    }
    // A path that exists as written is returned at once, so only missing paths pay for directory
    // scans.
    if (exact.empty() || present(exact)) return exact;

    const bool absolute = exact.front() == '/';
    std::vector<std::string> parts;
    size_t start = absolute ? 1 : 0;
    // The <= makes a trailing "/" yield an empty last part: "a/" splits into ["a", ""]. An
    // absolute "/a/b" starts after its slash and gives ["a", "b"].
    while (start <= exact.size()) {
        size_t end = exact.find('/', start);
        if (end == std::string::npos) end = exact.size();
        parts.push_back(exact.substr(start, end - start));
        start = end + 1;
    }

    // current is the path resolved so far and is used for the lookups, so a relative path is
    // looked up from "."; out holds the result without that "./".
    std::string current = absolute ? "" : ".";
    std::string out;
    bool found = true;
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        std::string name = part;
        // Once a component is missing, found stays false and the rest are kept as written, because
        // nothing below it can exist. Empty, "." and ".." parts are never looked up.
        if (found && !part.empty() && part != "." && part != "..") {
            std::string candidate = current + "/" + part;
            if (!present(candidate)) {
                std::string other = findFolded(current, part);
                if (other.empty()) found = false;
                else name = other;
            }
        }
        current += "/" + name;
        // The first part of a relative path gets no leading "/". For example, "Save/Data.bin" with
        // only save/data.bin on disk resolves "./save", then "./save/data.bin", and returns
        // "save/data.bin".
        out += (i == 0 && !absolute) ? name : "/" + name;
    }
    return out;
}

} // namespace QvIO::Core
