// Test helpers: a temporary directory under /tmp that is removed afterwards, and small
// file helpers on POSIX paths.
#pragma once

#include "io/Unicode.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace QvTest {

// mkdtemp replaces the X characters to make a fresh, unique directory. If it fails, path_ stays
// empty, and at() then returns "" or "/name".
class TempDir {
public:
    TempDir() {
        char pattern[] = "/tmp/qv_io_XXXXXX";
        const char* made = mkdtemp(pattern);
        path_ = made ? made : "";
    }
    // Removes the whole tree, using the error_code overload so that failures are ignored. Nothing
    // is removed when creation failed.
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    // Copying is removed so that two objects never both delete the same directory.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // POSIX path of a name inside the directory.
    std::string at(const std::string& name = "") const { return name.empty() ? path_ : path_ + "/" + name; }
    // The runtime's form of the same path ("\tmp\qv_io_x\name").
    std::u16string runtime(const std::string& name = "") const {
        // The POSIX path is converted to UTF-16 before every slash becomes a backslash.
        std::u16string p = QvIO::utf8ToUtf16(at(name));
        for (auto& c : p) {
            if (c == u'/') c = u'\\';
        }
        return p;
    }

    // Parent directories are created first so that nested names like "a/b.txt" work. Binary mode
    // keeps the content byte for byte.
    void write(const std::string& name, const std::string& content) const {
        std::filesystem::create_directories(std::filesystem::path(at(name)).parent_path());
        std::ofstream(at(name), std::ios::binary) << content;
    }
    void write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        std::filesystem::create_directories(std::filesystem::path(at(name)).parent_path());
        std::ofstream(at(name), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    std::string read(const std::string& name) const {
        // A missing file leaves the stream failed, so the iterator range is empty and the result
        // is "".
        std::ifstream in(at(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(at(name)); }

private:
    std::string path_;
};

// Changes the current directory for the lifetime of the object.
class ScopedCwd {
public:
    // The old directory is captured before switching, and the destructor returns to it, ignoring
    // errors.
    explicit ScopedCwd(const std::string& dir) : old_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~ScopedCwd() {
        std::error_code ec;
        std::filesystem::current_path(old_, ec);
    }

private:
    std::filesystem::path old_;
};

// Copies each char into a byte, and text() does the reverse, for comparing archive data with
// string literals.
inline std::vector<uint8_t> bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

inline std::string text(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

} // namespace QvTest
