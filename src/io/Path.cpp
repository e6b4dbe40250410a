// Path rules on UTF-16 strings. fullPath is lexical: it does not touch the disk beyond
// asking for the current directory.
#include "io/Path.h"

#include "io/Unicode.h"

#include <unistd.h>

#include <climits>
#include <vector>

namespace QvIO::Path {
namespace {

// Linux allows much longer paths than the 260 units of the original platform.
constexpr size_t kMaxPath = PATH_MAX;

std::u16string currentDirectory() {
    std::string buffer(kMaxPath, '\0');
    // When getcwd fails, for instance when the directory name exceeds the buffer, the result is
    // empty and fullPath fails in turn.
    if (!getcwd(buffer.data(), buffer.size())) return {};
    buffer.resize(buffer.find('\0'));
    return utf8ToUtf16(buffer);
}

} // namespace

std::u16string normalise(const std::u16string& path) {
    std::u16string out = path;
    for (auto& c : out) {
        if (c == u'/') c = u'\\';
    }
    // Only one separator is dropped, so a name followed by two keeps one, and the root "\" becomes
    // empty.
    if (!out.empty() && out.back() == u'\\') out.pop_back();
    return out;
}

std::u16string parent(const std::u16string& path) {
    auto pos = path.rfind(u'\\');
    if (pos == std::u16string::npos) return {};
    return normalise(path.substr(0, pos));
}

std::u16string fileName(const std::u16string& path) {
    auto pos = path.rfind(u'\\');
    return pos == std::u16string::npos ? path : path.substr(pos + 1);
}

std::u16string nameWithoutExtension(const std::u16string& path) {
    std::u16string name = fileName(path);
    auto pos = name.rfind(u'.');
    // A leading dot counts: ".cfg" has an empty name, and "a.tar.gz" gives "a.tar".
    return pos == std::u16string::npos ? name : name.substr(0, pos);
}

std::u16string extension(const std::u16string& path) {
    auto pos = path.rfind(u'.');
    return pos == std::u16string::npos ? std::u16string() : path.substr(pos + 1);
}

std::u16string combine(const std::u16string& base, const std::u16string& rel) {
    if (rel.find(u':') != std::u16string::npos) return {};
    return normalise(base + u"\\" + rel);
}

std::u16string fullPath(const std::u16string& path) {
    if (path.empty()) return {};
    std::u16string p = path;
    for (auto& c : p) {
        if (c == u'/') c = u'\\';
    }
    // Only a leading "\" (after "/" is converted) marks a path absolute; anything else is joined
    // to the current directory.
    if (p.front() != u'\\') {
        std::u16string cwd = currentDirectory();
        if (cwd.empty()) return {};
        for (auto& c : cwd) {
            if (c == u'/') c = u'\\';
        }
        p = cwd + u"\\" + p;
    }
    // Resolve "." and ".." lexically; ".." at the root stays at the root.
    std::vector<std::u16string> parts;
    size_t start = 0;
    // "<=" lets the text after the last separator form a part even when empty; start then passes
    // the end and the loop stops. With current directory "\home\x", "..\y\.\z" gives "\home\y\z".
    while (start <= p.size()) {
        size_t end = p.find(u'\\', start);
        if (end == std::u16string::npos) end = p.size();
        std::u16string part = p.substr(start, end - start);
        if (part == u"..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != u".") {
            parts.push_back(std::move(part));
        }
        start = end + 1;
    }
    std::u16string out;
    for (const auto& part : parts) out += u"\\" + part;
    // A trailing separator survives, as the platform's own full-path call keeps it.
    if (out.empty() || p.back() == u'\\') out += u"\\";
    if (out.size() >= kMaxPath) return {};
    return out;
}

bool isPlainName(const std::u16string& name) {
    // The view takes an explicit length of 4 because the zero unit would otherwise end the literal
    // and drop out of the set.
    return !name.empty() && name != u"." && name != u".." &&
           name.find_first_of(std::u16string_view(u"\\/:\0", 4)) == std::u16string::npos;
}

bool endsInDotName(const std::u16string& path) {
    const std::u16string name = fileName(normalise(path));
    // "a\b\" normalises to "a\b" and is not a dot name, while "a\." and "\" (empty once
    // normalised) are.
    return normalise(path).empty() || name == u"." || name == u"..";
}

char16_t foldCase(char16_t c) {
    // ASCII letters lose 32 ("a" becomes "A"); other units below 0x80 come back unchanged.
    if (c >= u'a' && c <= u'z') return c - 32;
    if (c < 0x80) return c;
    // Three further ranges fold by 32 and one by 80; any other unit, surrogates included, is
    // returned as is, so one unit always maps to one unit.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7) || (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) ||
        (c >= 0x430 && c <= 0x44F)) {
        return c - 32;
    }
    if (c >= 0x450 && c <= 0x45F) return c - 80;
    if (c >= 0xFF41 && c <= 0xFF5A) return c - 32;
    return c;
}

bool pathEquals(const std::u16string& a, const std::u16string& b) {
    // Since folding keeps one unit per unit, paths of differing length can never match.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (foldCase(a[i]) != foldCase(b[i])) return false;
    }
    return true;
}

} // namespace QvIO::Path
