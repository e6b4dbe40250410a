// The io library: the file class, the standard streams, and loading, running and
// serializing scripts (UTF-8 with or without a mark, UTF-16 of either order, compiled).
#include "StdCases.h"

#include <sqstdio.h>

#include <fstream>

using namespace QvSqStdTest;

namespace {

void writeBytes(const std::string& path, const std::string& bytes)
{
    // The temporary stream is flushed and closed at the end of the statement, so the file is
    // complete before a script reads it.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string utf16(const std::u16string& text, bool bigEndian)
{
    // Starts with the byte-order mark for the chosen order, then writes each unit low byte first
    // or high byte first. é (U+00E9) becomes E9 00 little-endian and 00 E9 big-endian.
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t c : text) {
        char hi = char(c >> 8), lo = char(c & 0xFF);
        out += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
    }
    return out;
}

} // namespace

TEST(StdIo, FileStreams)
{
    TempDir dir;
    StdVm vm;
    // Stores the file path as the root-table global path, which every case below reads.
    ASSERT_TRUE(vm.run("path <- \"" + dir.file("data.bin") + "\";").ok);
    // The first case writes 4 bytes for 'i' and 8 for 'd', giving length 12, and 0x41424344 reads
    // back as 1094861636. Later cases reuse that file, so order matters: appending 2 bytes in "ab"
    // mode makes it 14, which the reopen case expects. After close, len and readn both fail with
    // an invalid stream, even after a second close.
    const ValueCase cases[] = {
        {"local f = file(path, \"wb+\"); f.writen(0x41424344, 'i'); f.writen(2.5, 'd'); f.seek(0);"
         " local r = f.readn('i') + \" \" + f.readn('d') + \" \" + f.len() + \" \" + f.eos(); f.close(); return r;",
         "1094861636 2.5 12 1"},
        {"local f = file(path, \"rb\"); local r = typeof f + \" \" + (f instanceof file) + \" \" + f.tell() + \" \" + (f.eos() == null); f.close(); return r;",
         "file true 0 true"},
        {"local f = file(path, \"rb\"); f.seek(-8, 'e'); local b = f.readblob(100); f.close(); return b.len() + \" \" + b.readn('d');", "8 2.5"},
        {"local f = file(path, \"rb\"); f.seek(0, 'e'); local r = \"\"; try { f.readn('i'); } catch (e) { r = e; } f.close(); return r;", "io error"},
        {"local f = file(path, \"rb\"); f.seek(0, 'e'); return f.readblob(4);", "E:no data left to read"},
        {"local f = file(path, \"ab\"); local b = blob(2); b[0] = 65; b[1] = 66; local n = f.writeblob(b); f.close(); return n + \" \" + file(path, \"rb\").len();", "2 14"},
        {"local f = file(path, \"rb\"); f.constructor(path, \"rb\"); local n = f.len(); f.close(); return n;", "14"},
        {"local f = file(path, \"rb\"); f.close(); f.close(); return f.len();", "E:the stream is invalid"},
        {"local f = file(path, \"rb\"); f.close(); return f.readn('b');", "E:the stream is invalid"},
        {"file(path, \"q\")", "E:cannot open file"},
        {"file(path, \"rz\")", "E:cannot open file"},
        {"file(path + \".missing\", \"r\")", "E:cannot open file"},
        {"file(path)", "E:wrong number of parameters"},
        {"file(path, 1)", "E:wrong parameter"},
        {"typeof stdout + typeof stdin + typeof stderr", "filefilefile"},
        {"stdout instanceof file", "true"},
        {"file(path, \"rb\").flush()", "1"},
    };
    expectValues(vm, cases);
}

TEST(StdIo, LoadAndRunFiles)
{
    TempDir dir;
    // The same source as UTF-16 and as UTF-8. this == getroottable() is concatenated as true only
    // when the loaded code runs with the root table as this.
    const std::u16string text = u"return \"é日本\" + (this == getroottable());";
    const std::string utf8 = "return \"é日本\" + (this == getroottable());";
    const struct {
        const char* name;
        std::string bytes;
    } files[] = {
        {"plain.nut", utf8},
        {"bom8.nut", "\xEF\xBB\xBF" + utf8},
        {"le16.nut", utf16(text, false)},
        {"be16.nut", utf16(text, true)},
    };
    StdVm vm;
    // One machine loads every encoding, and each must yield the same string, so the marks never
    // reach the value and UTF-16 of either order is converted.
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        writeBytes(dir.file(f.name), f.bytes);
        std::string path = dir.file(f.name);
        // dofile runs the file at once; loadfile returns the compiled closure, which is called
        // here with no arguments.
        std::string run = "dofile(\"" + path + "\")", load = "loadfile(\"" + path + "\")()";
        const ValueCase cases[] = {{run.c_str(), "é日本true"}, {load.c_str(), "é日本true"}};
        expectValues(vm, cases);
    }
}

TEST(StdIo, LoadErrors)
{
    TempDir dir;
    writeBytes(dir.file("bad.nut"), "local x = ;");
    writeBytes(dir.file("empty.nut"), "");
    StdVm vm;
    std::string bad = dir.file("bad.nut");
    std::string loadMissing = "loadfile(\"" + dir.file("missing.nut") + "\")", runMissing = "dofile(\"" + dir.file("missing.nut") + "\")";
    std::string loadBad = "loadfile(\"" + bad + "\")", runEmpty = "dofile(\"" + dir.file("empty.nut") + "\")";
    std::string loadDir = "loadfile(\"" + dir.path() + "\")";
    // An empty file compiles to a chunk that returns nothing, so dofile yields null. A directory
    // path fails to open, just like a missing file.
    const ValueCase cases[] = {
        {loadMissing.c_str(), "E:cannot open the file"},
        {runMissing.c_str(), "E:cannot open the file"},
        {loadBad.c_str(), "E:expression expected"},
        {runEmpty.c_str(), "null"},
        {loadDir.c_str(), "E:cannot open the file"},
        {"loadfile(1)", "E:parameter 1 has an invalid type 'integer' ; expected: 'string'"},
    };
    expectValues(vm, cases);

    // Only with raiseerror set does the compile error reach the error function.
    ScriptResult quiet = vm.run("try { loadfile(\"" + bad + "\"); } catch (e) {}");
    EXPECT_EQ(quiet.err, "");
    // The second argument, true, is raiseerror. The compile error line then names the full path
    // and column 11, where the semicolon stands.
    ScriptResult loud = vm.run("try { loadfile(\"" + bad + "\", true); } catch (e) {}");
    EXPECT_EQ(loud.err, bad + " line = (1) column = (11) : error expression expected\n");
}

TEST(StdIo, CompiledClosures)
{
    TempDir dir;
    StdVm vm;
    std::string out = dir.file("f.cnut");
    // The expected text needs typeof of writeclosuretofile's result to be "function", and the
    // reloaded closure to return 7 * 6 = 42.
    ScriptResult r = vm.run("local f = function(a) { return a * 6; };"
                            " print(typeof writeclosuretofile(\"" + out + "\", f));"
                            " print(\" \" + loadfile(\"" + out + "\")(7));");
    EXPECT_EQ(r.out, "function 42") << r.err;

    // A file that starts like compiled code but is not is refused, not trusted.
    for (const std::string& start : {std::string("\xFA\xFA", 2), std::string("QVSQ")}) {
        // Each start is followed by bytes that are not valid compiled code; the load must throw,
        // so the script prints refused.
        writeBytes(dir.file("broken.cnut"), start + "garbage");
        ScriptResult broken = vm.run("try { loadfile(\"" + dir.file("broken.cnut") + "\"); print(\"loaded\"); } catch (e) { print(\"refused\"); }");
        EXPECT_EQ(broken.out, "refused");
    }

    // The test takes this directory to be absent, so opening fails and the uncaught error reaches
    // err through the error handler.
    EXPECT_EQ(vm.run("writeclosuretofile(\"/nonexistent-qv/x.cnut\", function() {});").err.find("cannot open the file") != std::string::npos, true);
}

TEST(StdIo, CFunctions)
{
    TempDir dir;
    StdVm vm;
    HSQUIRRELVM v = vm.vm();
    SqString path = toSq(dir.file("c.txt"));
    SQFILE f = sqstd_fopen(path.c_str(), _SC("wb+"));
    ASSERT_NE(f, nullptr);
    // fwrite returns the count of items written, here five 1-byte items.
    EXPECT_EQ(sqstd_fwrite(const_cast<char*>("hello"), 1, 5, f), 5);
    EXPECT_EQ(sqstd_ftell(f), 5);
    EXPECT_EQ(sqstd_fseek(f, 1, SQ_SEEK_SET), 0);
    char buf[8] = {};
    // Reading from offset 1 asks for 8 bytes but gets the 4 that are left. buf was zeroed, so it
    // ends in a terminator for STREQ, and the short read sets end of file.
    EXPECT_EQ(sqstd_fread(buf, 1, 8, f), 4);
    EXPECT_STREQ(buf, "ello");
    EXPECT_NE(sqstd_feof(f), 0);
    EXPECT_EQ(sqstd_fflush(f), 0);

    // A file object over a host stream that the host keeps.
    SQInteger top = sq_gettop(v);
    // SQFalse means the file object does not own f. After the object is dropped and garbage is
    // collected, f is still open, and the host closes it.
    ASSERT_TRUE(SQ_SUCCEEDED(sqstd_createfile(v, f, SQFalse)));
    SQFILE back = nullptr;
    ASSERT_TRUE(SQ_SUCCEEDED(sqstd_getfile(v, -1, &back)));
    EXPECT_EQ(back, f);
    sq_settop(v, top);
    sq_collectgarbage(v);
    EXPECT_EQ(sqstd_fseek(f, 0, SQ_SEEK_END), 0); // still open
    EXPECT_EQ(sqstd_fclose(f), 0);

    // Mode x is not accepted here, so no stream is returned.
    EXPECT_EQ(sqstd_fopen(path.c_str(), _SC("x")), nullptr);
    sq_pushinteger(v, 1);
    EXPECT_TRUE(SQ_FAILED(sqstd_getfile(v, -1, &back)));
    sq_settop(v, top);

    // sqstd_dofile runs with the table on top as `this` and leaves it there.
    std::ofstream(dir.file("r.nut")) << "return answer * 2;";
    SqString script = toSq(dir.file("r.nut"));
    sq_newtable(v);
    sq_pushstring(v, _SC("answer"), -1);
    sq_pushinteger(v, 21);
    sq_newslot(v, -3, SQFalse);
    // With retval SQTrue, the script's return value is pushed above the table, which stays as
    // this; printerror SQFalse keeps errors away from the error function.
    ASSERT_TRUE(SQ_SUCCEEDED(sqstd_dofile(v, script.c_str(), SQTrue, SQFalse)));
    SQInteger result = 0;
    sq_getinteger(v, -1, &result);
    EXPECT_EQ(result, 42);
    EXPECT_EQ(sq_gettype(v, -2), OT_TABLE);
    // The table and the returned 42 remain, two slots above the saved top.
    EXPECT_EQ(sq_gettop(v), top + 2);
    sq_settop(v, top);
}
