// IO.Blob from scripts: the cursor rules, value widths and signs, reads and blob writes that
// would pass the end (cut to the blob, never beyond it), and the constructor's errors.
#include "IOScriptTest.h"

namespace {

using QvTest::ScriptCase;

// Blobs live in memory, so this fixture adds no files. A negative count means the rest for
// readBlob (3 bytes from cursor 1 in ReadBlobCounts) but writes nothing for writeBlob(src, 0, -3).
// In WriteBlobIntoItself, copying bytes 0 to 2 over offsets 1 to 3 gives 1,1,2,3, so the source
// range is read as it stood before the write; a forward byte-by-byte copy would give 1,1,1,1.
class Blob : public QvTest::IOScriptTest, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(Blob, Script)
{
    // Traced: a write that does not fit returns false and leaves the cursor at 1, so the later
    // Uint16 still fits and reads back as 0x0201 = 513; bytes 1,2,3 read as an Int32 give
    // 0x00030201 = 197121, with the missing fourth byte taken as zero.
    EXPECT_EQ(run(GetParam().body), GetParam().expected);
}

// Unlike the file reader, a blob refuses setCursor at its length, even 0 on an empty blob. Only
// the low bits of a value are kept: 0x100000002 is stored as 02 00 00 00 and 0x12345 as 45 23,
// read back as 9029; rereading from 0 gives -1 and, from offset 1, 65535. writeBlob copies from
// the source's start whatever its cursor, so the second copy is cut to the one free byte and the
// blob ends 1,2,3,1.
INSTANTIATE_TEST_SUITE_P(
    Cases, Blob,
    ::testing::Values(
        ScriptCase{"CursorRules",
                   u"local b = IO.Blob(4);"
                   u"return show(b.getCursor(), b.writeInt32(1), b.getCursor(), b.writeInt8(0), b.setCursor(4),"
                   u"            b.setCursor(-1), b.setCursor(0), b.readInt32(), b.getLength());",
                   "0,true,4,false,false,false,true,1,4"},
        ScriptCase{"ReadBlobTakesTheRest",
                   u"local b = IO.Blob(4); foreach (v in [1, 2, 3, 4]) b.writeInt8(v); b.setCursor(1);"
                   u"local c = b.readBlob();"
                   u"return show(c.getLength(), c.getCursor(), c.readInt8(), c.readInt8(), c.readInt8(),"
                   u"            b.getCursor(), b.readBlob());",
                   "3,0,2,3,4,4,null"},
        ScriptCase{"ReadBlobCounts",
                   u"local b = IO.Blob(4);"
                   u"local two = b.readBlob(2).getLength(); local cursor = b.getCursor();"
                   u"b.setCursor(1); local negative = b.readBlob(-1).getLength();"
                   u"b.setCursor(1); local tooMany = b.readBlob(99).getLength();"
                   u"return show(two, cursor, negative, tooMany, b.getCursor());",
                   "2,2,3,3,4"},
        ScriptCase{"WidthsAndSigns",
                   u"local b = IO.Blob(16);"
                   u"b.writeInt8(-1); b.writeUint16(0xFFFF); b.writeInt32(0x100000002); b.writeInt16(0x12345);"
                   u"b.setCursor(0);"
                   u"local r = [b.readUint8(), b.readInt16(), b.readInt32(), b.readUint16()];"
                   u"b.setCursor(0); r.push(b.readInt8()); r.push(b.readUint16());"
                   u"b.setCursor(0); b.writeInt32(0xFFFFFFFF); b.setCursor(0); r.push(b.readInt32());"
                   u"return show(r[0], r[1], r[2], r[3], r[4], r[5], r[6]);",
                   "255,-1,2,9029,-1,65535,-1"},
        ScriptCase{"Floats",
                   u"local b = IO.Blob(12); b.writeFloat32(1.5); b.writeFloat64(0.5); b.setCursor(0);"
                   u"local f32 = b.readFloat32(); local f64 = b.readFloat64();"
                   u"b.setCursor(4); local bytes = [];"
                   u"for (local i = 0; i < 8; ++i) bytes.push(b.readUint8());"
                   u"return show(f32, f64, bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7]);",
                   "1.5,0.5,0,0,0,0,0,0,224,63"},
        ScriptCase{"ValueWritesThatDoNotFitStoreNothing",
                   u"local b = IO.Blob(3); b.writeInt8(7);"
                   u"local r = [b.writeInt32(-1), b.writeFloat32(1.0), b.writeFloat64(1.0), b.getCursor(),"
                   u"           b.writeUint16(0x0201), b.writeUint8(9)];"
                   u"b.setCursor(0);"
                   u"return show(r[0], r[1], r[2], r[3], r[4], r[5], b.readInt8(), b.readUint16());",
                   "false,false,false,1,true,false,7,513"},
        ScriptCase{"ReadsPastTheEndGiveZerosForMissingBytes",
                   u"local b = IO.Blob(3); b.writeInt8(1); b.writeInt8(2); b.writeInt8(3); b.setCursor(0);"
                   u"local first = b.readInt32(); local after = b.readInt8();"
                   u"return show(first, b.getCursor(), after, b.readFloat64(), b.readBlob());",
                   "197121,3,0,0,null"},
        ScriptCase{"WriteBlobIsCutToTheRoomLeft",
                   u"local src = IO.Blob(3); foreach (v in [1, 2, 3]) src.writeInt8(v);"
                   u"local b = IO.Blob(4);"
                   u"local r = [b.writeBlob(src), b.getCursor(), b.writeBlob(src), b.writeBlob(src), b.writeBlob(IO.Blob(0))];"
                   u"b.setCursor(0);"
                   u"return show(r[0], r[1], r[2], r[3], r[4], b.readInt8(), b.readInt8(), b.readInt8(), b.readInt8());",
                   "3,3,1,0,0,1,2,3,1"},
        ScriptCase{"WriteBlobPart",
                   u"local src = IO.Blob(4); foreach (v in [1, 2, 3, 4]) src.writeInt8(v);"
                   u"local b = IO.Blob(8);"
                   u"local r = [b.writeBlob(src, 1, 2), b.writeBlob(src, 2, 99), b.writeBlob(src, -1, 2),"
                   u"           b.writeBlob(src, 4, 1), b.writeBlob(src, 0, -3)];"
                   u"b.setCursor(0); local bytes = [];"
                   u"for (local i = 0; i < 4; ++i) bytes.push(b.readInt8());"
                   u"return show(r[0], r[1], r[2], r[3], r[4], bytes[0], bytes[1], bytes[2], bytes[3]);",
                   "2,2,0,0,0,2,3,3,4"},
        ScriptCase{"WriteBlobIntoItself",
                   u"local b = IO.Blob(4); foreach (v in [1, 2, 3, 4]) b.writeInt8(v);"
                   u"b.setCursor(1); local n = b.writeBlob(b, 0, 3); b.setCursor(0);"
                   u"return show(n, b.readInt8(), b.readInt8(), b.readInt8(), b.readInt8());",
                   "3,1,1,2,3"},
        ScriptCase{"ConstructorErrors",
                   u"return show(caught(@() IO.Blob(-1)), caught(@() IO.Blob()), caught(@() IO.Blob(\"4\")),"
                   u"            caught(@() IO.Blob(1, 2)), caught(@() IO.Blob(0x100000000)), IO.Blob(2.9).getLength());",
                   "failed create instance,wrong number of parameters,wrong number of parameters,"
                   "wrong number of parameters,failed create instance,2"},
        ScriptCase{"EmptyBlob",
                   u"local b = IO.Blob(0);"
                   u"return show(b.getLength(), b.setCursor(0), b.writeInt8(1), b.readInt8(), b.readBlob());",
                   "0,false,false,0,null"}),
    QvTest::caseName);

} // namespace
