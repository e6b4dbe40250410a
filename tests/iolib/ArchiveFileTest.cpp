// IO classes over files that exist only in an archive beside the program or in the data block
// appended to the executable: found, read-only, readable through every reader, never removed,
// and written as a new file in the program's directory.
#include "IOScriptTest.h"

#include "io/archive/ArchiveWriter.h"

namespace {

using QvTest::ScriptCase;

std::vector<uint8_t> bytesOf(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

std::vector<uint8_t> packedArchive(const std::string& fileName)
{
    Qva::ArchiveWriter writer;
    writer.addFile(QvIO::utf8ToUtf16(fileName), bytesOf("packed\r\ntext"));
    writer.addDirectory(u"adir");
    writer.addFile(u"adir\\inner.bin", bytesOf(std::string("\x01\x02\x03\x04", 4)));
    return writer.build();
}

// "only.txt" and "adir" in data.qva beside the program.
class ArchiveFile : public QvTest::IOScriptTest, public ::testing::WithParamInterface<ScriptCase> {
protected:
    void prepareProgram() override
    {
        const std::vector<uint8_t> archive = packedArchive("only.txt");
        write("data.qva", std::string(archive.begin(), archive.end()));
    }
};

// "only.txt" and "adir" in the data block appended to a stand-in executable.
class LinkedFile : public ArchiveFile {
protected:
    void prepareProgram() override
    {
        std::string host = "stand-in executable bytes";
        const std::vector<uint8_t> archive = packedArchive("only.txt");
        const std::vector<uint8_t> trailer = Qva::ArchiveWriter::linkedDataTrailer(
            static_cast<uint32_t>(host.size()), static_cast<uint32_t>(archive.size()));
        host.append(archive.begin(), archive.end());
        host.append(trailer.begin(), trailer.end());
        std::ofstream(m_root / "linked.exe", std::ios::binary) << host;
    }
    std::string executablePath() override { return (m_root / "linked.exe").string(); }
};

const auto kPackedCases = ::testing::Values(
    ScriptCase{"FileInThePackIsFoundAndReadOnly",
               u"local f = IO.File(\"only.txt\");"
               u"return show(f.exists(), f.isFile(), f.isDirectory(), f.isReadOnry(), f.getSize(), f.remove(), f.exists(),"
               u"            IO.remove(\"only.txt\"), IO.exists(\"only.txt\"));",
               "true,true,false,true,12,false,true,true,true"},
    ScriptCase{"ReadersReadThePackedCopy",
               u"local f = IO.File(\"only.txt\"); local r = f.createTextReader(); local text = r.readAll(); r.close();"
               u"local b = f.createBlob(); local br = IO.BinaryReader(\"only.txt\");"
               u"return show(text == \"packed\\ntext\", IO.readTextFile(\"only.txt\") == text, b.getLength(), b.readUint8(),"
               u"            br.getLength(), br.readInt8());",
               "true,true,12,112,12,112"},
    ScriptCase{"DirectoriesInThePack",
               u"local d = IO.File(\"adir\"); local names = \"\";"
               u"IO.enumerate(\"adir\", null, function(f) { names += f.getPath() + \";\"; });"
               u"local inner = IO.BinaryReader(\"adir/inner.bin\");"
               u"return show(d.isDirectory(), d.getChildren().len(), names, inner.readInt32(), IO.existsDirectory(\"adir\"));",
               "true,1,adir;adir\\inner.bin;,67305985,true"},
    ScriptCase{"DiskFunctionsDoNotSeeThePack",
               u"return show(IO.copy(\"only.txt\", \"copy.txt\"), IO.move(\"only.txt\", \"moved.txt\"), IO.exists(\"copy.txt\"));",
               "false,false,false"});

TEST_P(ArchiveFile, Script)
{
    EXPECT_EQ(run(GetParam().body), GetParam().expected);
}

TEST_P(LinkedFile, Script)
{
    EXPECT_EQ(run(GetParam().body), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ArchiveFile, kPackedCases, QvTest::caseName);
INSTANTIATE_TEST_SUITE_P(Cases, LinkedFile, kPackedCases, QvTest::caseName);

// Writing a packed path makes a new file in the program's directory; the disk copy then comes
// before the archive beside the program, while the appended block keeps the first place.
TEST_F(ArchiveFile, WriterMakesANewFileBesideTheProgram)
{
    EXPECT_EQ(run(u"local w = IO.File(\"only.txt\").createTextWriter(); local n = w.write(\"new\"); w.close();"
                  u"return show(n, IO.readTextFile(\"only.txt\"), IO.File(\"only.txt\").isReadOnry());"),
              "3,new,false");
    EXPECT_EQ(read("only.txt"), "new");
}

TEST_F(LinkedFile, WriterMakesANewFileBesideTheProgram)
{
    EXPECT_EQ(run(u"local w = IO.File(\"only.txt\").createTextWriter(); local n = w.write(\"new\"); w.close();"
                  u"return show(n, IO.readTextFile(\"only.txt\") == \"packed\\ntext\");"),
              "3,true");
    EXPECT_EQ(read("only.txt"), "new");
}

} // namespace
