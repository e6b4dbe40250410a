// IO.File from scripts over real files: the path parts, the attribute questions, creation and
// removal, the factories of the other classes, children, and enumerate's depth.
#include "IOScriptTest.h"

namespace {

using QvTest::ScriptCase;

// Each case starts from a tree three levels deep under d, a four-byte binary file, an empty file
// and a dot-named file.
class File : public QvTest::IOScriptTest, public ::testing::WithParamInterface<ScriptCase> {
protected:
    void SetUp() override
    {
        IOScriptTest::SetUp();
        // d holds a.txt and the directory s, which holds b.txt and t/c.txt; the Children and
        // EnumerateDepth expectations list a.txt before s at each level.
        write("d/a.txt", "A");
        write("d/s/b.txt", "B");
        write("d/s/t/c.txt", "C");
        // createBlob reads these bytes low byte first: 0x04030201 = 67305985.
        write("four.bin", std::string("\x01\x02\x03\x04", 4));
        // An empty file gives createBlob null rather than an empty blob.
        write("empty.bin", "");
        // isHidden is expected true for this dot-named file and false for four.bin.
        write(".hidden", "h");
    }
};

// EnumerateDepth: depth 0 visits only the root, 1 adds its direct children, null has no limit and
// visits each directory before its contents, and -1 visits nothing; getChildren lists only direct
// children.
TEST_P(File, Script)
{
    EXPECT_EQ(run(GetParam().body), GetParam().expected);
}

// Paths come back with backslashes and no trailing separator, so "a/b/" reads as a\b, and messages
// from the File factories quote that form. The extension is cut at the last dot of the whole path,
// so "dir.old\readme" gives "old\readme" while the name without extension is "readme". makeFile
// creates missing parents, makeDirectory returns true for an existing directory, and remove
// deletes "new" while new/deep still exists. createTextReader calls whatever IO.TextReader holds
// at that moment, passing option 4 and the default encoding 1; the saved class is put back before
// return.
INSTANTIATE_TEST_SUITE_P(
    Cases, File,
    ::testing::Values(
        ScriptCase{"PathParts",
                   u"local f = IO.File(\"a/b/\");"
                   u"return show(f.getPath(), f.getName(), f.getParentPath(), f.getParentName(), f.getParent().getPath());",
                   "a\\b,b,a,a,a"},
        ScriptCase{"NameAndExtension",
                   u"local f = IO.File(\"x/name.tar.gz\"); local g = IO.File(\"dir.old\\\\readme\");"
                   u"return show(f.getName(), f.getNameWithoutExtension(), f.getExtension(), g.getExtension(),"
                   u"            g.getNameWithoutExtension(), IO.File(\"plain\").getExtension().len());",
                   "name.tar.gz,name.tar,gz,old\\readme,readme,0"},
        ScriptCase{"ParentOfATopLevelFile",
                   u"local p = IO.File(\"x.txt\").getParent();"
                   u"return show(p.getPath().len(), p.exists(), IO.File(\"x.txt\").getParentName().len());",
                   "0,false,0"},
        ScriptCase{"AbsolutePath",
                   u"local a = IO.File(\"d/a.txt\").getAbsolutePath();"
                   u"return show(a.slice(0, 1), a.slice(a.len() - 8));",
                   "\\,\\d\\a.txt"},
        ScriptCase{"Attributes",
                   u"local f = IO.File(\"four.bin\"); local d = IO.File(\"d\"); local m = IO.File(\"missing\");"
                   u"return show(f.exists(), f.isFile(), f.isDirectory(), f.getSize(), f.isReadOnry(), f.isHidden(),"
                   u"            d.isDirectory(), d.isFile(), d.getSize(), m.exists(), m.getSize(),"
                   u"            IO.File(\".hidden\").isHidden());",
                   "true,true,false,4,false,false,true,false,0,false,0,true"},
        ScriptCase{"MakeAndRemove",
                   u"local f = IO.File(\"new/deep/file.txt\"); local d = IO.File(\"made/dir\");"
                   u"local r = [f.makeFile(), f.isFile(), d.makeDirectory(), d.isDirectory(), d.makeDirectory(),"
                   u"           f.remove(), f.exists(), IO.File(\"new\").remove(), IO.exists(\"new\")];"
                   u"return show(r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8]);",
                   "true,true,true,true,true,true,false,true,false"},
        ScriptCase{"CreateBlob",
                   u"local b = IO.File(\"four.bin\").createBlob();"
                   u"return show(b.getLength(), b.readInt32(), IO.File(\"empty.bin\").createBlob(),"
                   u"            IO.File(\"missing\").createBlob(), IO.File(\"d\").createBlob());",
                   "4,67305985,null,null,null"},
        ScriptCase{"CreateReadersAndWriters",
                   u"local f = IO.File(\"made.txt\");"
                   u"local w = f.createTextWriter(); w.write(\"x\\ny\"); w.close();"
                   u"local u = f.createTextWriter(IO.OpenOption.APPEND, IO.Encoding.UTF8); u.write(\"é\"); u.close();"
                   u"local r = f.createTextReader(0, IO.Encoding.UTF8); local text = r.readAll(); r.close();"
                   u"local bw = IO.File(\"made.bin\").createBinaryWriter(); bw.writeInt16(-2); bw.close();"
                   u"local ba = IO.File(\"made.bin\").createBinaryWriter(IO.OpenOption.APPEND); ba.writeInt8(7); ba.close();"
                   u"local br = IO.File(\"made.bin\").createBinaryReader(); local br0 = IO.File(\"made.bin\").createBinaryReader(0);"
                   u"return show(text == \"x\\nyé\", f.createTextReader().readLine(), br.readInt16(), br.readInt8(),"
                   u"            br0.getLength());",
                   "true,x,-2,7,3"},
        ScriptCase{"FactoriesRaiseTheConstructorsErrors",
                   u"local m = IO.File(\"sub/missing.txt\");"
                   u"return show(caught(@() m.createTextReader()), caught(@() m.createBinaryReader()),"
                   u"            caught(@() IO.File(\"d\").createTextWriter()), caught(@() m.createTextReader(\"x\")),"
                   u"            caught(@() IO.File(\"d/a.txt\").createTextReader(0, 9)));",
                   "ファイル 'sub\\missing.txt' の読み込みに失敗しました。,ファイル 'sub\\missing.txt' の読み込みに失敗しました。,"
                   "ファイル 'd' の生成に失敗しました。,wrong number of parameters,"
                   "ファイル 'd\\a.txt' の読み込みに失敗しました。"},
        ScriptCase{"FactoriesUseTheClassesInIO",
                   u"local saved = IO.TextReader; IO.TextReader = function(path, option, encoding) {"
                   u"    return path + \"|\" + option + \"|\" + encoding; };"
                   u"local made = IO.File(\"d/a.txt\").createTextReader(4); IO.TextReader = saved;"
                   u"return made;",
                   "d\\a.txt|4|1"},
        ScriptCase{"Children",
                   u"local names = \"\"; foreach (c in IO.File(\"d\").getChildren()) names += c.getPath() + \";\";"
                   u"return show(names, IO.File(\"d/a.txt\").getChildren().len(), IO.File(\"missing\").getChildren().len());",
                   "d\\a.txt;d\\s;,0,0"},
        ScriptCase{"EnumerateDepth",
                   u"local seen = [];"
                   u"local visit = function(f) { seen.push(f.getPath()); };"
                   u"IO.enumerate(\"d\", 0, visit); local zero = seen.len() + \":\" + seen[0]; seen.clear();"
                   u"IO.enumerate(\"d\", 1, visit); local one = seen.reduce(@(a, b) a + \";\" + b); seen.clear();"
                   u"IO.enumerate(\"d/\", null, visit); local all = seen.reduce(@(a, b) a + \";\" + b); seen.clear();"
                   u"IO.enumerate(\"d\", -1, visit);"
                   u"return show(zero, one, all, seen.len());",
                   "1:d,d;d\\a.txt;d\\s,d;d\\a.txt;d\\s;d\\s\\b.txt;d\\s\\t;d\\s\\t\\c.txt,0"},
        ScriptCase{"ExistsFunctions",
                   u"return show(IO.exists(\"d\"), IO.existsFile(\"d\"), IO.existsDirectory(\"d\"), IO.exists(\"d/a.txt\"),"
                   u"            IO.existsFile(\"d/a.txt\"), IO.exists(\"nothing\"));",
                   "true,false,true,true,true,false"},
        ScriptCase{"ConstructorErrors",
                   u"return show(caught(@() IO.File()), caught(@() IO.File(1)), caught(@() IO.File(\"a\", \"b\")));",
                   "wrong number of parameters,wrong number of parameters,wrong number of parameters"}),
    QvTest::caseName);

// A file of 5 GiB (sparse, so it takes no room): sizes saturate and a cursor that the 32-bit
// position could not report is refused, instead of wrapping to 1 GiB or a negative cursor.
TEST_F(File, SizesAndCursorsNeverWrap)
{
    // The file holds "head" before it grows to 5ll << 30 = 5368709120 bytes; the long long shift
    // is needed because 5 << 30 overflows a 32-bit int.
    write("big.bin", "head");
    // ASSERT ends the test if the file system refuses the size, so the script never runs on a
    // 4-byte file.
    ASSERT_EQ(truncate((m_dir / "big.bin").c_str(), 5ll << 30), 0);
    // Traced: both sizes saturate at 4294967295 = 2^32 - 1; 3000000000 is above 2147483647 = 2^31
    // - 1, so setCursor refuses it and the cursor stays 0; the cursor can reach 2147483647
    // exactly, and readInt8 there returns 0 without moving it.
    EXPECT_EQ(run(u"local r = IO.BinaryReader(\"big.bin\");"
                  u"return show(IO.File(\"big.bin\").getSize(), r.getLength(), r.setCursor(3000000000), r.getCursor(),"
                  u"            r.setCursor(2147483647), r.getCursor(), r.readInt8(), r.getCursor());"),
              "4294967295,4294967295,false,0,true,2147483647,0,2147483647");
}

// A disk entry whose name holds a "\\" cannot be named by a runtime path: listings, enumerate,
// copy and remove all leave it out, so a tree operation never reaches through it to files
// outside the tree. The directory that holds it cannot be removed; a move takes it along.
TEST_F(File, EntriesWithABackslashInTheirNameAreLeftOut)
{
    // An ordinary file that listing, enumerate, copy and move must still handle beside the odd
    // entry.
    write("box/plain.txt", "p");
    // On a POSIX file system a backslash is an ordinary name character, so this name is a single
    // entry in box, not a path.
    write("box/..\\..\\outside\\victim.txt", "odd");
    // victim.txt under m_root holds "keep", which the odd entry's "odd" never matches, so the
    // checks at the end show whether anything reached it.
    std::filesystem::create_directories(m_root / "outside");
    std::ofstream(m_root / "outside" / "victim.txt") << "keep";
    // Traced: only plain.txt is listed; enumerate counts 2, box and plain.txt; the copy holds one
    // child; remove returns false yet plain.txt is gone, leaving only the directory and the odd
    // entry; the move then succeeds.
    EXPECT_EQ(run(u"local names = \"\"; foreach (c in IO.File(\"box\").getChildren()) names += c.getName() + \";\";"
                  u"local seen = 0; IO.enumerate(\"box\", null, function(f) { seen++; });"
                  u"local copied = IO.copy(\"box\", \"copy\"); local removed = IO.File(\"box\").remove();"
                  u"return show(names, seen, copied, IO.exists(\"copy/plain.txt\"), IO.File(\"copy\").getChildren().len(),"
                  u"            removed, IO.exists(\"box/plain.txt\"), IO.move(\"box\", \"moved\"));"),
              "plain.txt;,2,true,true,1,false,false,true");
    // Still "keep", so neither copy nor remove wrote or deleted the file outside box.
    EXPECT_EQ(QvTest::readBytes(m_root / "outside" / "victim.txt"), "keep");
    // The move carried the odd entry along with its content.
    EXPECT_EQ(read("moved/..\\..\\outside\\victim.txt"), "odd");
}

} // namespace
