// qvapack: makes archives in the runtime's format with the runtime's key.
//   qvapack -o OUT.qva DIR             packs DIR (directories included, names relative, "\")
//   qvapack --fuse EXE -o OUT DIR      writes EXE followed by the archive and its trailer
// Names that differ only in letter case are packed all the same, with a warning for each pair:
// the runtime finds the one asked for exactly, but a program that asks in another case gets
// the first of them.
#include "io/Unicode.h"
#include "io/archive/ArchiveReader.h"
#include "io/archive/ArchiveWriter.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* kUsage =
    "usage: qvapack -o OUT.qva DIR\n"
    "       qvapack --fuse EXE -o OUT DIR\n"
    "Packs every file and directory under DIR into an archive named OUT.qva; with --fuse,\n"
    "writes a copy of EXE with the archive appended, so that EXE serves it by itself.\n";

int fail(const std::string& message) {
    std::fprintf(stderr, "qvapack: %s\n", message.c_str());
    return 1;
}

// Reads in one piece: a byte-wise copy of an executable takes seconds in sanitized builds.
bool readFile(const fs::path& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    if (size < 0 || !in.seekg(0)) return false;
    bytes.resize(static_cast<size_t>(size));
    return static_cast<bool>(in.read(reinterpret_cast<char*>(bytes.data()), size));
}

// Adds DIR's entries sorted by path, so the same tree always gives the same archive.
bool pack(const fs::path& root, Qva::ArchiveWriter& writer, std::string& error) {
    std::error_code ec;
    std::vector<fs::path> paths;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        paths.push_back(it->path());
    }
    if (ec) {
        error = "cannot read directory " + root.string() + ": " + ec.message();
        return false;
    }
    std::sort(paths.begin(), paths.end());
    std::map<std::u16string, std::vector<std::string>> alike; // folded name -> names as written
    for (const auto& path : paths) {
        std::string relative = path.lexically_relative(root).generic_string();
        std::replace(relative.begin(), relative.end(), '/', '\\');
        std::u16string name = QvIO::utf8ToUtf16(relative);
        if (QvIO::cp932ToUtf16(QvIO::utf16ToCp932(name)) != name) {
            error = "name cannot be stored in code page 932: " + relative;
            return false;
        }
        std::vector<std::string>& same = alike[Qva::ArchiveReader::fold(name)];
        for (const std::string& earlier : same)
            std::fprintf(stderr, "qvapack: warning: %s and %s differ only in letter case\n", earlier.c_str(),
                         relative.c_str());
        same.push_back(relative);
        if (fs::is_directory(path, ec)) {
            writer.addDirectory(name);
        } else if (fs::is_regular_file(path, ec)) {
            std::vector<uint8_t> bytes;
            if (!readFile(path, bytes)) {
                error = "cannot read " + path.string();
                return false;
            }
            writer.addFile(name, std::move(bytes));
        }
    }
    return true;
}

bool writeFile(const fs::path& path, const std::vector<std::vector<uint8_t>>& parts) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const auto& part : parts) out.write(reinterpret_cast<const char*>(part.data()), part.size());
    out.close();
    return !out.fail();
}

} // namespace

int main(int argc, char** argv) {
    std::string output, fuse, directory;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if ((arg == "-o" || arg == "--fuse") && i + 1 < argc) {
            (arg == "-o" ? output : fuse) = argv[++i];
        } else if (arg == "-h" || arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (!arg.empty() && arg[0] != '-' && directory.empty()) {
            directory = arg;
        } else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    if (output.empty() || directory.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::error_code ec;
    if (!fs::is_directory(directory, ec)) return fail("not a directory: " + directory);

    Qva::ArchiveWriter writer;
    std::string error;
    if (!pack(directory, writer, error)) return fail(error);
    std::vector<uint8_t> archive = writer.build();
    if (archive.empty()) return fail("the archive would exceed 4 GiB");

    if (fuse.empty()) {
        if (!writeFile(output, {archive})) return fail("cannot write " + output);
        return 0;
    }

    std::vector<uint8_t> executable;
    if (!readFile(fuse, executable)) return fail("cannot read " + fuse);
    uint64_t total = uint64_t(executable.size()) + archive.size() + Qva::TRAILER_SIZE;
    if (total > 0xFFFFFFFFu) return fail("the fused file would exceed 4 GiB");
    auto trailer = Qva::ArchiveWriter::linkedDataTrailer(static_cast<uint32_t>(executable.size()),
                                                         static_cast<uint32_t>(archive.size()));
    if (!writeFile(output, {executable, archive, trailer})) return fail("cannot write " + output);
    // Keep the executable's permissions (at least its execute bits) on the copy.
    fs::permissions(output, fs::status(fuse, ec).permissions(), fs::perm_options::replace, ec);
    if (ec) return fail("cannot set permissions of " + output + ": " + ec.message());
    return 0;
}
