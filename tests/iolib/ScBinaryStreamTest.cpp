// IO.BinaryReader and IO.BinaryWriter from scripts over real files: the bytes on disk, the
// values read back, reads past the end, options, close, and the constructors' file messages.
#include "IOScriptTest.h"

namespace {

using QvTest::ScriptCase;

// Each case starts from a fresh four.bin holding the bytes 01 02 03 04, written after the base
// setup has run.
class BinaryStream : public QvTest::IOScriptTest, public ::testing::WithParamInterface<ScriptCase> {
protected:
    void SetUp() override
    {
        IOScriptTest::SetUp();
        // The explicit length keeps all four bytes, and the cases depend on their order:
        // readUint16 at cursor 0 reads them low byte first as 0x0201 = 513.
        write("four.bin", std::string("\x01\x02\x03\x04", 4));
    }
};

// Each parameter carries a script body and the exact text its result must show; the test names
// come from QvTest::caseName given at the instantiation.
TEST_P(BinaryStream, Script)
{
    // The script's result comes back as one comma-joined text and is compared whole, so a single
    // wrong value fails the case.
    EXPECT_EQ(run(GetParam().body), GetParam().expected);
}

// Traced: setCursor(4) on the 4-byte file succeeds but isReadable is then false, while 5 and -1
// are refused; from cursor 2 readInt32 sees 03 04 00 00 = 1027 and moves the cursor only to 4; the
// write counts 1+2+4+1+2+4+8 give length and cursor 22; writeBlob(b, 2, 9) is cut to the 2 bytes
// left, so the file holds 4 + 2 = 6; APPEND grows four.bin to 5 while no option leaves 1 byte; the
// reader refuses TRUNCATE with the same message as a missing file.
INSTANTIATE_TEST_SUITE_P(
    Cases, BinaryStream,
    ::testing::Values(
        ScriptCase{"ReaderCursorAndLength",
                   u"local r = IO.BinaryReader(\"four.bin\");"
                   u"local a = [r.getLength(), r.getCursor(), r.isReadable(), r.readUint16(), r.getCursor()];"
                   u"a.push(r.setCursor(4)); a.push(r.isReadable()); a.push(r.setCursor(5)); a.push(r.setCursor(-1));"
                   u"a.push(r.setCursor(3)); a.push(r.readInt8());"
                   u"return show(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10]);",
                   "4,0,true,513,2,true,false,false,false,true,4"},
        ScriptCase{"ReaderPastTheEndGivesZerosForMissingBytes",
                   u"local r = IO.BinaryReader(\"four.bin\"); r.setCursor(2);"
                   u"return show(r.readInt32(), r.getCursor(), r.readInt8(), r.readFloat32(), r.readBlob());",
                   "1027,4,0,0,null"},
        ScriptCase{"ReaderBlobs",
                   u"local r = IO.BinaryReader(\"four.bin\"); local head = r.readBlob(1); local rest = r.readBlob();"
                   u"return show(head.getLength(), head.readInt8(), rest.getLength(), rest.readInt8(), r.getCursor());",
                   "1,1,3,2,4"},
        // Closed streams are kept: nothing more is read or written through them.
        ScriptCase{"ReaderClosed",
                   u"local r = IO.BinaryReader(\"four.bin\"); r.close();"
                   u"return show(r.readInt8(), r.readInt32(), r.isReadable(), r.readBlob());",
                   "0,0,false,null"},
        ScriptCase{"ReaderFileMessages",
                   u"return show(caught(@() IO.BinaryReader(\"missing.bin\")),"
                   u"            caught(@() IO.BinaryReader(\"four.bin\", IO.OpenOption.TRUNCATE)),"
                   u"            caught(@() IO.BinaryReader(\"sub/../missing.bin\")), caught(@() IO.BinaryReader()),"
                   u"            caught(@() IO.BinaryReader(\"four.bin\", 0, 1)));",
                   "ファイル 'missing.bin' の読み込みに失敗しました。,"
                   "ファイル 'four.bin' の読み込みに失敗しました。,"
                   "ファイル 'sub/../missing.bin' の読み込みに失敗しました。,"
                   "wrong number of parameters,wrong number of parameters"},
        ScriptCase{"WriterCountsAndReadBack",
                   u"local w = IO.BinaryWriter(\"values.bin\");"
                   u"local n = [w.writeInt8(-2), w.writeInt16(-3), w.writeInt32(70000), w.writeUint8(200),"
                   u"           w.writeUint16(65535), w.writeFloat32(1.25), w.writeFloat64(0.5), w.getLength(), w.getCursor()];"
                   u"w.close();"
                   u"local r = IO.BinaryReader(\"values.bin\");"
                   u"return show(n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7], n[8],"
                   u"            r.readInt8(), r.readInt16(), r.readInt32(), r.readUint8(), r.readUint16(),"
                   u"            r.readFloat32(), r.readFloat64(), r.isReadable());",
                   "1,2,4,1,2,4,8,22,22,-2,-3,70000,200,65535,1.25,0.5,false"},
        ScriptCase{"WriterBlobs",
                   u"local b = IO.Blob(4); foreach (v in [1, 2, 3, 4]) b.writeInt8(v);"
                   u"local w = IO.BinaryWriter(\"blob.bin\");"
                   u"local n = [w.writeBlob(b), w.writeBlob(b, 2, 9), w.writeBlob(b, 4, 1), w.writeBlob(IO.Blob(0)),"
                   u"           w.writeBlob(b, -1, 1), w.flush()];"
                   u"w.close();"
                   u"return show(n[0], n[1], n[2], n[3], n[4], n[5], IO.File(\"blob.bin\").getSize());",
                   "4,2,0,0,0,true,6"},
        ScriptCase{"WriterOptions",
                   u"local w = IO.BinaryWriter(\"four.bin\", IO.OpenOption.APPEND); w.writeInt8(5); w.close();"
                   u"local appended = IO.File(\"four.bin\").getSize();"
                   u"w = IO.BinaryWriter(\"four.bin\"); w.writeInt8(9); w.close();"
                   u"return show(appended, IO.File(\"four.bin\").getSize());",
                   "5,1"},
        ScriptCase{"WriterClosed",
                   u"local w = IO.BinaryWriter(\"closed.bin\"); w.writeInt8(1); w.close();"
                   u"return show(w.writeInt32(1), w.writeBlob(IO.Blob(2)), IO.File(\"closed.bin\").getSize());",
                   "0,0,1"},
        ScriptCase{"WriterFileMessage",
                   u"IO.mkdir(\"adir\");"
                   u"return show(caught(@() IO.BinaryWriter(\"adir\")), caught(@() IO.BinaryWriter(\"no/such/dir/x.bin\")));",
                   "ファイル 'adir' の生成に失敗しました。,ファイル 'no/such/dir/x.bin' の生成に失敗しました。"}),
    QvTest::caseName);

// The bytes on disk are little-endian, and a Float64 holds the script's float as a double.
TEST_F(BinaryStream, WritesLittleEndianBytes)
{
    // ASSERT rather than EXPECT, so the byte check below never runs on a file the script failed to
    // write.
    ASSERT_EQ(run(u"local w = IO.BinaryWriter(\"f.bin\"); w.writeFloat64(0.5); w.writeInt16(0x0102);"
                  u"w.writeInt32(-2); w.writeFloat32(1.0); w.close(); return true;"),
              "true");
    // Per value: 0.5 as a double is 0x3FE0000000000000, stored low byte first; 0x0102 becomes 02
    // 01; -2 as 32-bit two's complement is FFFFFFFE, stored FE FF FF FF; 1.0 as a float is
    // 0x3F800000. The length 18 (8 + 2 + 4 + 4) must be given because the literal holds NUL bytes,
    // where a plain C-string constructor would stop.
    EXPECT_EQ(read("f.bin"), std::string("\x00\x00\x00\x00\x00\x00\xE0\x3F"
                                         "\x02\x01"
                                         "\xFE\xFF\xFF\xFF"
                                         "\x00\x00\x80\x3F",
                                         18));
}

} // namespace
