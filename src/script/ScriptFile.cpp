// Script files: opened through the process-wide file manager, so they may lie in the program
// directory, an archive or the linked data block, and decoded whole. Shift_JIS text is
// practically never valid UTF-8 once it holds a non-ASCII character, which is why valid UTF-8
// with one is taken as UTF-8 without any marker.
#include "script/ScriptFile.h"

#include "io/FileManagerSetup.h"
#include "io/Path.h"
#include "io/Unicode.h"

#include <algorithm>

namespace Quorvantis::Script {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// Where the text breaks in this encoding (bytes.size() when it does not): an invalid sequence
// or a NUL byte, which would end the text for the compiler.
size_t breakOffset(std::string_view bytes, QvIO::StrictSource source, std::u16string& text)
{
    const size_t nul = std::min(bytes.find('\0'), bytes.size());
    size_t bad = 0;
    if (!QvIO::decodeStrict(bytes.substr(0, nul), source, text, bad))
        return bad;
    return nul;
}

void dropCarriageReturns(std::u16string& text)
{
    size_t out = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            continue;
        text[out++] = text[i];
    }
    text.resize(out);
}

ScriptSource undecodable(std::string_view bytes, size_t offset, QvIO::StrictSource source)
{
    // The text before the break decodes; lines and columns are counted in it.
    std::u16string before;
    size_t ignored = 0;
    QvIO::decodeStrict(bytes.substr(0, offset), source, before, ignored);
    ScriptSource result;
    result.status = ScriptSource::Status::Undecodable;
    const size_t lineStart = before.rfind(u'\n');
    result.line = static_cast<uint32_t>(std::count(before.begin(), before.end(), u'\n') + 1);
    const size_t column = lineStart == std::u16string::npos ? before.size() : before.size() - lineStart - 1;
    // A surrogate pair is one character.
    size_t pairs = 0;
    for (size_t i = lineStart == std::u16string::npos ? 0 : lineStart + 1; i < before.size(); ++i)
        pairs += (before[i] & 0xFC00) == 0xDC00;
    result.column = static_cast<uint32_t>(column - pairs + 1);
    return result;
}

} // namespace

ScriptSource decodeScript(std::string_view bytes)
{
    using QvIO::StrictSource;
    ScriptSource result;
    result.status = ScriptSource::Status::Read;
    const bool marked = bytes.substr(0, kUtf8Mark.size()) == kUtf8Mark;
    if (marked)
        bytes.remove_prefix(kUtf8Mark.size());
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; });

    std::u16string utf8;
    const size_t utf8Break = breakOffset(bytes, StrictSource::Utf8, utf8);
    if (utf8Break == bytes.size() && (marked || !ascii)) {
        result.text = std::move(utf8);
    } else if (marked) {
        return undecodable(bytes, utf8Break, StrictSource::Utf8);
    } else {
        const size_t cp932Break = breakOffset(bytes, StrictSource::Cp932, result.text);
        if (cp932Break != bytes.size())
            return utf8Break > cp932Break ? undecodable(bytes, utf8Break, StrictSource::Utf8)
                                          : undecodable(bytes, cp932Break, StrictSource::Cp932);
    }
    dropCarriageReturns(result.text);
    return result;
}

ScriptSource readScriptFile(std::u16string_view path)
{
    const std::shared_ptr<QvIO::IFileManager> files = QvIO::getFileManager();
    if (!files)
        return {};
    std::shared_ptr<QvIO::IInputStream> stream =
        files->openInputStream(QvIO::Path::normalise(std::u16string(path)), 0);
    // A file with no bytes is an empty script, not a missing one.
    if (!stream)
        return {};
    const std::vector<uint8_t> bytes = stream->readAll();
    return decodeScript(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

} // namespace Quorvantis::Script
