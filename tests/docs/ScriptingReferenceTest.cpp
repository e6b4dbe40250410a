// docs/scripting.md against tests/api/listing.txt (which the API test keeps equal to what the
// runtime registers). A name counts as documented when it opens a code span in a heading or
// in the first cell of a table row, outside code blocks: "### `IO.File(path)`" documents
// IO.File, "| `Log.Level.DEBUG` | 0 |" documents Log.Level.DEBUG. A library's own section
// heading ("## IO") documents its table.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kSource = QV_SOURCE_DIR;
const char* const kLibraries[] = {"Graphics", "Audio", "Input", "System", "Math",
                                  "IO",       "Util",  "Collision", "Collection", "Log"};

std::vector<std::string> readLines(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> split(const std::string& name)
{
    std::vector<std::string> parts;
    std::stringstream in(name);
    for (std::string part; std::getline(in, part, '.');)
        parts.push_back(part);
    return parts;
}

bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.rfind(prefix, 0) == 0;
}

bool endsWith(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The names a listing line stands for as a script author sees them: "X.__getTable.p" is the
// property X.p; slots of the binding layer and of built-in scripts (a part beginning or ending
// in two underscores), constructors, weakref, metamethods (the machine lists a class's `_get`,
// `_cloned`, ... with its members) and the m_ fields of script classes are nobody's to call.
// Empty when the line names nothing an author uses.
std::string authorName(const std::string& line)
{
    if (line.find("__sqrat_ol_ ") != std::string::npos)
        return "";
    const std::string name = line.substr(0, line.find(' '));
    std::vector<std::string> parts = split(name);
    std::string result;
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        if (part == "__getTable" || part == "__setTable") {
            if (i + 1 == parts.size())
                return "";
            continue;
        }
        if (startsWith(part, "__") || endsWith(part, "__"))
            return "";
        result += (result.empty() ? "" : ".") + part;
    }
    static const std::set<std::string> metamethods = {
        "_set", "_get", "_newslot", "_delslot", "_add", "_sub", "_mul", "_div", "_modulo", "_unm",
        "_typeof", "_cmp", "_call", "_cloned", "_nexti", "_tostring", "_inherited", "_newmember"};
    const std::string& last = parts.back();
    if (last == "constructor" || last == "weakref" || (parts.size() > 1 && startsWith(last, "m_")) ||
        (parts.size() > 1 && metamethods.count(last)))
        return "";
    return result;
}

std::set<std::string> listedNames(bool authorsOnly)
{
    std::set<std::string> names;
    for (const std::string& line : readLines(kSource + "/tests/api/listing.txt")) {
        std::string name = authorName(line);
        if (!name.empty())
            names.insert(name);
        else if (!authorsOnly)
            names.insert(line.substr(0, line.find(' ')));
    }
    return names;
}

struct Reference {
    std::set<std::string> names;    // documented names
    std::set<std::string> sections; // level-two headings
};

Reference readReference()
{
    static const std::regex codeSpan("`([^`]*)`");
    static const std::regex leadingName("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)*");
    Reference reference;
    bool inCode = false;
    for (const std::string& line : readLines(kSource + "/docs/scripting.md")) {
        if (startsWith(line, "```")) {
            inCode = !inCode;
            continue;
        }
        if (inCode)
            continue;
        std::string marked;
        if (startsWith(line, "#")) {
            marked = line;
            if (startsWith(line, "## ")) {
                reference.sections.insert(line.substr(3));
                reference.names.insert(line.substr(3));
            }
        } else if (startsWith(line, "|")) {
            const size_t end = line.find('|', 1);
            marked = line.substr(1, end == std::string::npos ? std::string::npos : end - 1);
        }
        for (std::sregex_iterator it(marked.begin(), marked.end(), codeSpan), done; it != done; ++it) {
            const std::string span = (*it)[1];
            std::smatch name;
            if (std::regex_search(span, name, leadingName))
                reference.names.insert(name.str());
        }
    }
    return reference;
}

TEST(ScriptingReference, DocumentsEveryRegisteredName)
{
    const Reference reference = readReference();
    const std::set<std::string> listed = listedNames(true);
    ASSERT_FALSE(listed.empty());
    std::string missing;
    for (const std::string& name : listed)
        if (!reference.names.count(name))
            missing += "  " + name + "\n";
    EXPECT_EQ(missing, "") << "registered but not documented in docs/scripting.md:\n" << missing;
}

TEST(ScriptingReference, DocumentsOnlyRegisteredLibraryNames)
{
    const Reference reference = readReference();
    const std::set<std::string> listed = listedNames(false);
    std::string stale;
    for (const std::string& name : reference.names) {
        const std::string first = split(name).front();
        for (const char* library : kLibraries)
            if (first == library && name != first && !listed.count(name))
                stale += "  " + name + "\n";
    }
    EXPECT_EQ(stale, "") << "documented in docs/scripting.md but not registered:\n" << stale;
}

TEST(ScriptingReference, HasASectionPerLibrary)
{
    const Reference reference = readReference();
    for (const char* library : kLibraries)
        EXPECT_TRUE(reference.sections.count(library)) << "no \"## " << library << "\" section";
}

// The rules above decide what must be documented; check them on the forms the listing has.
TEST(ScriptingReference, AuthorNamesFromListingLines)
{
    const std::pair<const char*, const char*> cases[] = {
        {"IO.File.getName function", "IO.File.getName"},
        {"Collision.Circle.__getTable.radius function", "Collision.Circle.radius"},
        {"Collision.Circle.__setTable table", ""},
        {"IO.Blob.__sqrat_ol_ readBlob_0 function", ""},
        {"IO.File.constructor function", ""},
        {"IO.File.weakref function", ""},
        {"Util.Counter.m_value integer = 0", ""},
        {"Log.write__ function", ""},
        {"SystemEventHandlers__.add function", ""},
        {"Util.serialize_markers__.@A#^r%Y bool = true", ""},
        {"Util.serialize_ function", "Util.serialize_"},
        {"Log.g_outputPath string = log.txt", "Log.g_outputPath"},
        {"_on_exit_ function", "_on_exit_"},
        {"exit function", "exit"},
    };
    for (const auto& [line, name] : cases)
        EXPECT_EQ(authorName(line), name) << line;
}

} // namespace
