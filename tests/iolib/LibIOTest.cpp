// The IO table itself: its classes, constants and disk functions (mkdir, remove, move, copy),
// including a copy into itself and through a link back up the tree, which must end.
#include "IOScriptTest.h"

#include <algorithm>

namespace {

using QvTest::ScriptCase;

// The program directory holds two small files and a two-level tree. It is remade for each test, so
// a case that removes or moves them does not affect the next.
class IOFunctions : public QvTest::IOScriptTest, public ::testing::WithParamInterface<ScriptCase> {
protected:
    void SetUp() override
    {
        // The base set-up creates the temporary program directory and makes it current; write
        // resolves names against it, so the files can only be written afterwards.
        IOScriptTest::SetUp();
        write("f1.txt", "one");
        write("f2.txt", "two");
        write("tree/a.txt", "A");
        write("tree/sub/b.txt", "B");
    }
};

TEST_P(IOFunctions, Script)
{
    // Compares the comma-joined result of show; a script that fails to run yields "<failed>" and
    // so never matches.
    EXPECT_EQ(run(GetParam().body), GetParam().expected);
}

// mkdir accepts a trailing slash and returns true for a folder that already exists, but false over
// a file. Removing a path that does not exist counts as success. Onto an existing file, move
// refuses and leaves "two" while copy overwrites. Moving or copying a tree into itself is refused,
// yet copying tree/sub to its sibling tree/sub2 succeeds. Copying a tree onto an existing copy
// returns true again.
INSTANTIATE_TEST_SUITE_P(
    Cases, IOFunctions,
    ::testing::Values(
        ScriptCase{"Mkdir",
                   u"return show(IO.mkdir(\"m/n/o/\"), IO.existsDirectory(\"m/n/o\"), IO.mkdir(\"m/n\"), IO.mkdir(\"f1.txt\"));",
                   "true,true,true,false"},
        ScriptCase{"Remove",
                   u"return show(IO.remove(\"tree\"), IO.exists(\"tree\"), IO.remove(\"nothing/here\"), IO.remove(\"f1.txt\"),"
                   u"            IO.exists(\"f1.txt\"));",
                   "true,false,true,true,false"},
        ScriptCase{"Move",
                   u"return show(IO.move(\"f1.txt\", \"f2.txt\"), IO.readTextFile(\"f2.txt\"), IO.move(\"f1.txt\", \"moved.txt\"),"
                   u"            IO.exists(\"f1.txt\"), IO.readTextFile(\"moved.txt\"), IO.move(\"missing\", \"x\"),"
                   u"            IO.move(\"tree\", \"tree/sub/inner\"), IO.move(\"tree/\", \"forest\"), IO.readTextFile(\"forest/sub/b.txt\"));",
                   "false,two,true,false,one,false,false,true,B"},
        ScriptCase{"CopyFile",
                   u"return show(IO.copy(\"f1.txt\", \"f2.txt\"), IO.readTextFile(\"f2.txt\"), IO.copy(\"f1.txt\", \"f1.txt\"),"
                   u"            IO.copy(\"missing\", \"x\"), IO.exists(\"x\"), IO.copy(\"f1.txt\", \"no/dir/f.txt\"));",
                   "true,one,false,false,false,false"},
        ScriptCase{"CopyTree",
                   u"return show(IO.copy(\"tree\", \"copy/of/tree\"), IO.readTextFile(\"copy/of/tree/a.txt\"),"
                   u"            IO.readTextFile(\"copy/of/tree/sub/b.txt\"), IO.copy(\"tree\", \"copy/of/tree\"));",
                   "true,A,B,true"},
        ScriptCase{"CopyIntoItselfIsRefused",
                   u"return show(IO.copy(\"tree\", \"tree/sub/again\"), IO.exists(\"tree/sub/again\"), IO.copy(\"tree\", \"tree\"),"
                   u"            IO.copy(\"tree/\", \"./tree/../tree/x\"), IO.copy(\"tree/sub\", \"tree/sub2\"), IO.exists(\"tree/sub2/b.txt\"));",
                   "false,false,false,false,true,true"},
        // A zero byte would cut the path short and name another file: such paths are refused.
        ScriptCase{"PathsWithAZeroByteAreRefused",
                   u"local z = \"f1.txt\\x00tail\";"
                   u"return show(IO.writeTextFile(\"nul\\x00tail.txt\", \"x\"), IO.exists(\"nul\"), IO.exists(z),"
                   u"            IO.remove(z), IO.File(z).remove(), IO.mkdir(\"m\\x00n\"), IO.exists(\"m\"),"
                   u"            IO.copy(z, \"c.txt\"), IO.copy(\"f2.txt\", z), IO.move(z, \"m.txt\"),"
                   u"            caught(@() IO.BinaryWriter(z)) != \"\", IO.readTextFile(\"f1.txt\"));",
                   "false,false,false,false,false,false,false,false,false,false,true,one"},
        ScriptCase{"ArgumentsAreRequired",
                   u"return show(caught(@() IO.mkdir()), caught(@() IO.copy(\"a\")), caught(@() IO.move()));",
                   "wrong number of parameters,wrong number of parameters,wrong number of parameters"}),
    QvTest::caseName);

// A link inside the tree that points back up to it must not make the copy run for ever.
TEST_F(IOFunctions, CopyStopsAtALinkBackIntoTheTree)
{
    // The link tree/sub/loop points back at tree, so following links while copying would descend
    // without end.
    std::filesystem::create_directory_symlink(m_dir / "tree", m_dir / "tree" / "sub" / "loop");
    // The copy stops and reports failure instead of looping.
    EXPECT_EQ(run(u"return IO.copy(\"tree\", \"copied\");"), "false");
    // What was copied before the loop stays, as for any failed copy.
    EXPECT_EQ(read("copied/a.txt"), "A");
}

// Removing a tree removes a link inside it, never what the link points to.
TEST_F(IOFunctions, RemoveLeavesWhatALinkPointsTo)
{
    // This file lies outside the tree and must survive; two links lead to its folder, one inside
    // the tree and one at the top level.
    write("outside/precious.txt", "keep");
    std::filesystem::create_directory_symlink(m_dir / "outside", m_dir / "tree" / "sub" / "link");
    std::filesystem::create_directory_symlink(m_dir / "outside", m_dir / "toplink");
    EXPECT_EQ(run(u"return show(IO.remove(\"tree\"), IO.exists(\"tree\"), IO.remove(\"toplink\"), IO.exists(\"toplink\"));"),
              "true,false,true,false");
    // The file is still readable, so neither removal followed a link into outside.
    EXPECT_EQ(read("outside/precious.txt"), "keep");
}

// Removal refuses what rm -r refuses: a path ending in "." or "..", and the program's own
// folder (the current directory) or any folder above it, by whatever path it is named.
TEST_F(IOFunctions, RemoveRefusesTheCurrentDirectoryAndItsAncestors)
{
    const std::string here = m_dir.string();
    const std::string above = m_root.string();
    // Thirteen spellings of the current directory, its parent, the empty path and the filesystem
    // root, relative and absolute, with and without a trailing slash.
    const std::string refused[] = {".", "..", "", "/", "./", "tree/..", "tree/.", "tree/sub/..", "tree/../..",
                                   "tree/sub/../../", here, here + "/", above};
    std::u16string body = u"local out = \"\";";
    for (const std::string& path : refused) {
        const std::u16string quoted = QvIO::utf8ToUtf16("\"" + path + "\"");
        // Each path is tried through both the free function and File.remove, appending
        // "false/false " when both refuse.
        body += u"out += IO.remove(" + quoted + u") + \"/\" + IO.File(" + quoted + u").remove() + \" \";";
    }
    body += u"return out;";
    std::string expected;
    for (size_t i = 0; i < std::size(refused); ++i)
        expected += "false/false ";
    EXPECT_EQ(run(body), expected);
    // The tree and the loose file are still there, so no refused call removed anything along the
    // way.
    EXPECT_EQ(read("tree/sub/b.txt"), "B");
    EXPECT_EQ(read("f1.txt"), "one");
    // Other paths through "." and ".." are still removed where they lead.
    EXPECT_EQ(run(u"return show(IO.remove(\"tree/sub/../sub\"), IO.exists(\"tree/sub\"), IO.File(\"./f1.txt\").remove(),"
                  u"            IO.exists(\"f1.txt\"), IO.exists(\"tree/a.txt\"));"),
              "true,false,true,false,true");
}

TEST_F(IOFunctions, TableHoldsTheClassesFunctionsAndConstants)
{
    // The first eight names must be classes and the next eleven functions; reduce joins the typeof
    // results with commas.
    EXPECT_EQ(run(u"local names = [];"
                  u"foreach (n in [\"Blob\", \"BinaryReader\", \"BinaryWriter\", \"TextReader\", \"TextWriter\","
                  u"               \"StringReader\", \"StringWriter\", \"File\"]) names.push(typeof IO[n]);"
                  u"foreach (n in [\"mkdir\", \"remove\", \"move\", \"copy\", \"exists\", \"existsFile\", \"existsDirectory\","
                  u"               \"readTextFile\", \"writeTextFile\", \"appendTextFile\", \"enumerate\"]) names.push(typeof IO[n]);"
                  u"return names.reduce(@(a, b) a + \",\" + b);"),
              "class,class,class,class,class,class,class,class,"
              "function,function,function,function,function,function,function,function,function,function,function");
    // Checks each script constants table against ioEncodingConstants or ioOpenOptionConstants. The
    // script returns the table's length followed by every listed value in list order. The expected
    // text is built from the same list, so a missing, extra or renumbered constant changes the
    // output.
    for (const auto& [table, constants] : {std::pair{u"Encoding", Quorvantis::ioEncodingConstants()},
                                           std::pair{u"OpenOption", Quorvantis::ioOpenOptionConstants()}}) {
        std::u16string body = u"local t = IO." + std::u16string(table) + u"; return t.len()";
        for (const auto& constant : constants)
            body += u" + \",\" + t." + QvIO::utf8ToUtf16(constant.name);
        std::string expected = std::to_string(constants.size());
        for (const auto& constant : constants)
            expected += "," + std::to_string(constant.value);
        EXPECT_EQ(run(body + u";"), expected);
    }
    // SJIS and SHIFTJIS share the value 1. TRUNCATE, END and APPEND are 1, 2 and 4, distinct bits
    // that can be combined with |.
    EXPECT_EQ(run(u"local e = IO.Encoding, o = IO.OpenOption;"
                  u"return show(e.SJIS, e.SHIFTJIS, e.UTF8, e.UTF16, e.UTF16LE, e.UTF16BE, o.TRUNCATE, o.END, o.APPEND);"),
              "1,1,2,3,4,5,1,2,4");
}

} // namespace
