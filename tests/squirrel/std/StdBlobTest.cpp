// The blob library: the blob class as a stream and a byte array, the byte-order globals, and
// the C functions over blobs.
#include "StdCases.h"

#include <sqstdblob.h>

#include <cstring>

using namespace QvSqStdTest;

TEST(StdBlob, BytesAndSizes)
{
    StdVm vm;
    // Element stores keep only the low byte: 300 is 0x12C, so b[1] reads back 44 (0x2C). resize
    // zero-fills new bytes and pulls the cursor back inside a shorter blob. The swap cases expect
    // writen to store 0x01020304 little-endian as 4,3,2,1; swap2 gives 3,4,1,2 and swap4 gives
    // 1,2,3,4. On a 3-byte blob, swap4 finds no whole 4-byte group and swap2 swaps only the first
    // pair, giving 0,1,0.
    const ValueCase cases[] = {
        {"blob(4).len()", "4"},
        {"typeof blob(1)", "blob"},
        {"blob(1) instanceof blob", "true"},
        {"local b = blob(4); b[1] = 300; return b[1];", "44"},
        {"blob(4)[4]", "E:index out of range"},
        {"blob(4)[-1]", "E:index out of range"},
        {"local b = blob(4); b[0] = \"x\";", "E:parameter 2 has an invalid type 'string' ; expected: 'integer|float'"},
        {"blob(-1)", "E:cannot create blob with negative size"},
        {"blob(4).resize(-5)", "E:cannot resize blob with negative size"},
        {"local b = blob(4); b[3] = 9; b.resize(10); return b.len() + \" \" + b[3] + \" \" + b[9];", "10 9 0"},
        {"local b = blob(4); b.seek(3); b.resize(2); return b.len() + \" \" + b.tell();", "2 2"},
        {"local b = blob(2); b[0] = 9; local c = clone b; c[0] = 1; return b[0] + \",\" + c[0] + \",\" + c.len();", "9,1,2"},
        {"local b = blob(3); b[1] = 5; local s = \"\"; foreach (i, v in b) s += i + \"=\" + v + \";\"; return s;", "0=0;1=5;2=0;"},
        {"local s = \"\"; foreach (i, v in blob(0)) s += i; return s;", ""},
        {"local b = blob(0); b.writen(0x01020304, 'i'); b.swap2(); return b[0] + \",\" + b[1] + \",\" + b[2] + \",\" + b[3];", "3,4,1,2"},
        {"local b = blob(0); b.writen(0x01020304, 'i'); b.swap4(); return b[0] + \",\" + b[1] + \",\" + b[2] + \",\" + b[3];", "1,2,3,4"},
        {"local b = blob(3); b[0] = 1; b.swap4(); b.swap2(); return b[0] + \",\" + b[1] + \",\" + b[2];", "0,1,0"},
        {"local b = blob(2); b.constructor(5); return b.len();", "5"},
        {"local B = class extends blob { constructor() { base.constructor(3); } }; local b = B(); b[2] = 7; return b.len() + \" \" + (clone b)[2];", "3 7"},
    };
    expectValues(vm, cases);
}

TEST(StdBlob, StreamMethods)
{
    StdVm vm;
    // On a 4-byte blob, seek returns -1 for targets outside it, such as 100, -1 or 1e30. seek(-1,
    // 'e') lands at 3, and seek(2, 'c') from 1 lands at 3. readblob(100) returns only the 4 bytes
    // left. writeblob of a blob onto its own end appends its 2 bytes, giving length 4 with 1 and 2
    // at indices 2 and 3.
    const ValueCase cases[] = {
        {"blob(4).tell()", "0"},
        {"blob(4).eos()", "null"},
        {"local b = blob(4); b.seek(0, 'e'); return b.eos();", "1"},
        {"blob(4).seek(100)", "-1"},
        {"blob(4).seek(-1)", "-1"},
        {"blob(4).seek(1e30)", "-1"},
        {"local b = blob(4); return b.seek(-1, 'e') + \" \" + b.tell();", "0 3"},
        {"local b = blob(4); b.seek(1); b.seek(2, 'c'); return b.tell();", "3"},
        {"blob(4).seek(0, 'z')", "E:invalid origin"},
        {"blob(4).readn('x')", "E:invalid format"},
        {"blob(4).writen(1, 'x')", "E:invalid format"},
        {"local b = blob(4); b.seek(0, 'e'); return b.readn('i');", "E:io error"},
        {"local b = blob(2); return b.readn('i');", "E:io error"},
        {"local b = blob(0); b.writen(7, 'i'); return b.len() + \" \" + b.tell();", "4 4"},
        {"local b = blob(4); b[0] = 7; local c = b.readblob(100); return c.len() + \" \" + c[0] + \" \" + b.tell();", "4 7 4"},
        {"blob(4).readblob(0)", "E:no data left to read"},
        {"local b = blob(4); b.seek(0, 'e'); return b.readblob(1);", "E:no data left to read"},
        {"local b = blob(2); b[0] = 1; b[1] = 2; b.seek(0, 'e'); return b.writeblob(b) + \":\" + b.len() + \":\" + b[2] + b[3];", "2:4:12"},
        {"blob(1).writeblob(1)", "E:parameter 1 has an invalid type 'integer' ; expected: 'instance'"},
        {"blob(1).flush()", "1"},
        {"blob(1).readn()", "E:wrong number of parameters"},
    };
    expectValues(vm, cases);
}

TEST(StdBlob, NumbersRoundTrip)
{
    StdVm vm;
    // writen(value, written as), then readn(read as) from the start.
    const struct {
        const char* value;
        char written, read;
        const char* expected;
    } cases[] = {
        {"-1", 'c', 'c', "-1"},      {"-1", 'c', 'b', "255"},          {"70000", 'w', 'w', "4464"},
        {"-3", 's', 's', "-3"},      {"-3", 'w', 'w', "65533"},        {"-2", 'l', 'l', "-2"},
        {"2.5", 'i', 'i', "2"},      {"0x80000000", 'i', 'i', "-2147483648"}, {"1.5", 'f', 'f', "1.5"},
        {"2.5", 'd', 'd', "2.5"},    {"7", 'f', 'f', "7"},             {"0x1234", 'w', 'b', "52"},
        {"9223372036854775807", 'l', 'l', "9223372036854775807"},
    };
    for (const auto& c : cases) {
        // Each case writes into an empty blob, rewinds, and reads back, which shows truncation and
        // reinterpretation. 70000 as 'w' keeps 70000 mod 65536 = 4464, and -3 as 'w' reads 65533.
        // 2.5 as 'i' truncates to 2. 0x1234 written as 'w' and read as 'b' gives its first stored
        // byte, 0x34 = 52, on a little-endian host.
        std::string body = std::string("local b = blob(0); b.writen(") + c.value + ", '" + c.written + "'); b.seek(0); return b.readn('" + c.read + "');";
        // A one-element array gives each generated body its own trace in expectValues.
        const ValueCase one[] = {{body.c_str(), c.expected}};
        expectValues(vm, one);
    }
}

TEST(StdBlob, ByteOrderGlobals)
{
    StdVm vm;
    // castf2i and casti2f reinterpret bits, so 1.0 is 0x3F800000 = 1065353216. swap2 and swap4
    // reverse bytes and return the result unsigned: swap2(0x1234) = 0x3412 = 13330, swap2(-1) =
    // 0xFFFF = 65535, and swap4(0x80) = 0x80000000 = 2147483648. swap4(1.5) first makes the
    // integer 1, giving 0x01000000 = 16777216.
    const ValueCase cases[] = {
        {"castf2i(1.0)", "1065353216"},
        {"castf2i(-1.0)", "-1082130432"},
        {"casti2f(1065353216)", "1"},
        {"casti2f(castf2i(0.25))", "0.25"},
        {"swap2(0x1234)", "13330"},
        {"swap2(0x80)", "32768"},
        {"swap2(-1)", "65535"},
        {"swap4(0x12345678)", "2018915346"},
        {"swap4(0x80)", "2147483648"},
        {"swap4(1.5)", "16777216"},
        {"swapfloat(swapfloat(3.5))", "3.5"},
        {"castf2i(\"x\")", "E:parameter 1 has an invalid type 'string' ; expected: 'integer|float'"},
    };
    expectValues(vm, cases);
}

TEST(StdBlob, CFunctions)
{
    StdVm vm;
    HSQUIRRELVM v = vm.vm();
    SQInteger top = sq_gettop(v);
    // sqstd_createblob pushes a new blob and returns its byte buffer, which the test fills
    // directly.
    auto* data = static_cast<unsigned char*>(sqstd_createblob(v, 3));
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(sq_gettop(v), top + 1);
    std::memcpy(data, "\x01\x02\x03", 3);
    EXPECT_EQ(sqstd_getblobsize(v, -1), 3);
    SQUserPointer again = nullptr;
    // sqstd_getblob hands back the same buffer that the create call returned.
    ASSERT_TRUE(SQ_SUCCEEDED(sqstd_getblob(v, -1, &again)));
    EXPECT_EQ(again, data);

    // The blob is an ordinary script value.
    sq_pushroottable(v);
    sq_pushstring(v, _SC("made"), -1);
    // After the root table and the key are pushed, the blob sits at -3. A copy is pushed as the
    // slot value, so the newslot at -3 targets the root table.
    sq_push(v, -3);
    sq_newslot(v, -3, SQFalse);
    // Dropping the blob and the root table from the stack leaves the blob alive, because the
    // global made still refers to it.
    sq_settop(v, top);
    ScriptResult r = vm.run("print(made.len() + \":\" + made[0] + made[1] + made[2]);");
    // The length 3 is followed by made[0], made[1] and made[2] printed with no separator.
    EXPECT_EQ(r.out, "3:123");

    EXPECT_NE(sqstd_createblob(v, 0), nullptr); // empty, but still a blob
    EXPECT_EQ(sqstd_getblobsize(v, -1), 0);
    sq_pushinteger(v, 5);
    // An integer is not a blob, so the size reports -1 and sqstd_getblob fails.
    EXPECT_EQ(sqstd_getblobsize(v, -1), -1);
    EXPECT_TRUE(SQ_FAILED(sqstd_getblob(v, -1, &again)));
    sq_settop(v, top);
}
