// IO.TextReader, IO.TextWriter, IO.StringReader and IO.StringWriter from scripts: the five
// encodings on disk, CR LF, the end of the text, the write forms with their counts, close,
// and the constructors' messages.
#include "IOScriptTest.h"

namespace {

using QvTest::ScriptCase;

// Each case starts with a two-character file, a three-line file with CR LF breaks and no final
// break, and keep.txt for writer cases that must leave it alone or extend it.
class Text : public QvTest::IOScriptTest, public ::testing::WithParamInterface<ScriptCase> {
protected:
    void SetUp() override
    {
        IOScriptTest::SetUp();
        write("ab.txt", "ab");
        // No break after l3, so readLines gives three lines and readAll after the second line
        // returns "l3".
        write("lines.txt", "l1\r\nl2\r\nl3");
        write("keep.txt", "keep");
    }
};

// Counts are in UTF-16 units: "日本語" has length 3 and write(text, 1, 1) writes "本", while "😀"
// counts 2. WriterAppends traces "keep" + "er" + "s" to "keepers".
TEST_P(Text, Script)
{
    // read(3) after the first line returns "l2\n" because the file reader turns CR LF into one LF;
    // StringReader keeps the CR, so its first line is "a\r" and the rest "\nc" splits into an
    // empty line and "c".
    EXPECT_EQ(run(GetParam().body), GetParam().expected);
}

// A reader refuses TRUNCATE, APPEND, encoding 9 and a missing file with the same read message,
// while readTextFile returns null for them instead of raising. In a file writer a count alone that
// passes the text writes nothing, but a start with a count is cut to the text, so writeLine("abc",
// 1, 5) writes "bc" and a break and returns 3; a start at or past the end, or a negative one,
// writes nothing, not even the break.
INSTANTIATE_TEST_SUITE_P(
    Cases, Text,
    ::testing::Values(
        ScriptCase{"ReaderAtTheEnd",
                   u"local r = IO.TextReader(\"ab.txt\"); local head = r.read(2);"
                   u"return show(head, r.read(), r.isReadable(), r.read(5).len(), r.readLine().len(), r.readAll().len());",
                   "ab,\xEF\xBF\xBF,false,0,0,0"},
        ScriptCase{"ReaderLinesAndCounts",
                   u"local r = IO.TextReader(\"lines.txt\");"
                   u"local first = r.readLines(1); local none = r.readLines(-1); local rest = r.readLines();"
                   u"return show(first.len(), first[0], none.len(), rest.len(), rest[0], rest[1], r.read(-1).len());",
                   "1,l1,0,2,l2,l3,0"},
        ScriptCase{"ReaderReadsCrLfAsLf",
                   u"local r = IO.TextReader(\"lines.txt\", 0, IO.Encoding.UTF8);"
                   u"return show(r.readLine(), r.read(3) == \"l2\\n\", r.readAll());",
                   "l1,true,l3"},
        ScriptCase{"ReaderMessages",
                   u"return show(caught(@() IO.TextReader(\"missing.txt\")),"
                   u"            caught(@() IO.TextReader(\"ab.txt\", 0, 9)),"
                   u"            caught(@() IO.TextReader(\"ab.txt\", IO.OpenOption.TRUNCATE)),"
                   u"            caught(@() IO.TextReader(\"ab.txt\", IO.OpenOption.APPEND)),"
                   u"            caught(@() IO.TextReader(1)), IO.readTextFile(\"missing.txt\"), IO.readTextFile(\"ab.txt\", 9));",
                   "ファイル 'missing.txt' の読み込みに失敗しました。,ファイル 'ab.txt' の読み込みに失敗しました。,"
                   "ファイル 'ab.txt' の読み込みに失敗しました。,ファイル 'ab.txt' の読み込みに失敗しました。,"
                   "wrong number of parameters,null,null"},
        // The reader keeps its closed stream: nothing more is read from it.
        ScriptCase{"ReaderClose",
                   u"local r = IO.TextReader(\"ab.txt\"); r.close();"
                   u"return show(r.readAll().len(), r.isReadable(), r.read(), r.readLines().len());",
                   "0,false,\xEF\xBF\xBF,0"},
        ScriptCase{"WriterForms",
                   u"local w = IO.TextWriter(\"forms.txt\");"
                   u"local n = [w.write(123), w.write(\"hello\", 3), w.write(\"hello\", 1, 3), w.write(\"hello\", 9, 1),"
                   u"           w.write(\"hello\", 5, 1), w.write(\"x\", -1, 1), w.write(\"abc\", -2), w.writeLine(\"ab\"),"
                   u"           w.writeLine(\"abc\", 1), w.writeLine(\"abc\", 1, 5), w.writeLine(\"x\", 7, 1), w.flush()];"
                   u"w.close();"
                   u"return show(n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7], n[8], n[9], n[10], n[11],"
                   u"            IO.readTextFile(\"forms.txt\") == \"123helell\" + \"ab\\na\\nbc\\n\");",
                   "3,3,3,0,0,0,0,3,2,3,0,true,true"},
        // A count past the end of the text: a file writer writes nothing (a line only its
        // break), a string writer the whole text.
        ScriptCase{"CountLongerThanTheText",
                   u"local w = IO.TextWriter(\"long.txt\"); local s = IO.StringWriter();"
                   u"local n = [w.write(\"abc\", 10), w.writeLine(\"abc\", 4), w.write(\"abc\", 3),"
                   u"           s.write(\"abc\", 10), s.writeLine(\"abc\", 4)];"
                   u"w.close();"
                   u"return show(n[0], n[1], n[2], n[3], n[4], IO.readTextFile(\"long.txt\") == \"\\nabc\","
                   u"            s.getString() == \"abcabc\\n\");",
                   "0,1,3,3,4,true,true"},
        ScriptCase{"WriterClosedDropsItsHandle",
                   u"local w = IO.TextWriter(\"closed.txt\"); w.write(\"a\"); w.close();"
                   u"return show(w.isClosed(), w.isWritable(), w.write(\"b\"), w.writeLine(\"c\"), w.flush(),"
                   u"            IO.readTextFile(\"closed.txt\"));",
                   "true,false,0,0,false,a"},
        ScriptCase{"WriterMessagesLeaveTheFileAlone",
                   u"IO.mkdir(\"adir\");"
                   u"return show(caught(@() IO.TextWriter(\"keep.txt\", 0, 0)), caught(@() IO.TextWriter(\"adir\")),"
                   u"            caught(@() IO.TextWriter()), IO.writeTextFile(\"keep.txt\", \"x\", 6),"
                   u"            IO.readTextFile(\"keep.txt\"));",
                   "ファイル 'keep.txt' の生成に失敗しました。,ファイル 'adir' の生成に失敗しました。,"
                   "wrong number of parameters,false,keep"},
        ScriptCase{"WriterAppends",
                   u"local w = IO.TextWriter(\"keep.txt\", IO.OpenOption.APPEND); local n = w.write(\"er\"); w.close();"
                   u"return show(n, IO.appendTextFile(\"keep.txt\", \"s\"), IO.readTextFile(\"keep.txt\"));",
                   "2,true,keepers"},
        ScriptCase{"CountsAreScriptStringUnits",
                   u"local w = IO.StringWriter(); local text = \"日本語\";"
                   u"return show(text.len(), w.write(text), w.write(text, 2), w.write(text, 1, 1), w.writeLine(\"é\"),"
                   u"            w.getString(), IO.writeTextFile(\"jp.txt\", text), IO.readTextFile(\"jp.txt\"),"
                   u"            w.write(\"😀\"));",
                   "3,3,2,1,2,日本語日本本é\n,true,日本語,2"},
        ScriptCase{"StringReader",
                   u"local r = IO.StringReader(\"a\\r\\nb\\nc\");"
                   u"local line = r.readLine(); local c = r.read(); local lines = r.readLines();"
                   u"local e = IO.StringReader(\"\");"
                   u"return show(line == \"a\\r\", c, lines.len(), lines[0], lines[1], r.isReadable(), r.read(),"
                   u"            e.isReadable(), e.readLines().len(), caught(@() IO.StringReader()),"
                   u"            caught(@() IO.StringReader(1)));",
                   "true,b,2,,c,false,\xEF\xBF\xBF,false,0,wrong number of parameters,wrong number of parameters"},
        ScriptCase{"StringWriter",
                   u"local w = IO.StringWriter();"
                   u"local n = [w.write(\"a\\nb\"), w.writeLine(1.5), w.isWritable()]; w.close();"
                   u"return show(n[0], n[1], n[2], w.isClosed(), w.write(\"z\"), w.getString() == \"a\\nb1.5\\n\","
                   u"            caught(@() IO.StringWriter(1)));",
                   "3,4,true,true,0,true,wrong number of parameters"}),
    QvTest::caseName);

// writeTextFile and readTextFile in every encoding: the exact bytes on disk (LF written as
// CR LF, no byte-order mark) and the same text read back.
struct EncodingCase {
    // Test name, returned by the name generator at the instantiation.
    const char* name;
    // Encoding number passed to writeTextFile and readTextFile as script text.
    int encoding;
    // Exact file content expected after the write.
    std::string bytes;
};

// No files are prepared; each encoding writes and rereads t.txt.
class TextEncoding : public QvTest::IOScriptTest, public ::testing::WithParamInterface<EncodingCase> {};

TEST_P(TextEncoding, RoundTrip)
{
    // The number becomes source digits in the script, e.g. 3 becomes u"3".
    const std::u16string n = QvIO::utf8ToUtf16(std::to_string(GetParam().encoding));
    // The script text holds LF, which must appear on disk as CR LF.
    EXPECT_EQ(run(u"return IO.writeTextFile(\"t.txt\", \"a\\nβ日本\", " + n + u");"), "true");
    // Compared byte for byte, so a byte-order mark or a bare LF fails the case.
    EXPECT_EQ(read("t.txt"), GetParam().bytes);
    // Reading with the same encoding must give back the LF form.
    EXPECT_EQ(run(u"return IO.readTextFile(\"t.txt\", " + n + u") == \"a\\nβ日本\";"), "true");
}

// UTF16 (3) writes the same big-endian bytes as UTF16BE (5), with no mark. The UTF-16 texts are
// six units, 12 bytes with NULs, so the length is given, and "\x00" "a" is split because \x00a
// would be read as one hex escape. The UTF-8 text has no NUL: CR LF after a, then 2 + 3 + 3 bytes.
INSTANTIATE_TEST_SUITE_P(
    Encodings, TextEncoding,
    ::testing::Values(
        EncodingCase{"SJIS", 1, "a\r\n\x83\xC0\x93\xFA\x96\x7B"},
        EncodingCase{"UTF8", 2, "a\r\n\xCE\xB2\xE6\x97\xA5\xE6\x9C\xAC"},
        EncodingCase{"UTF16", 3, std::string("\x00" "a\x00\r\x00\n\x03\xB2\x65\xE5\x67\x2C", 12)},
        EncodingCase{"UTF16LE", 4, std::string("a\x00\r\x00\n\x00\xB2\x03\xE5\x65\x2C\x67", 12)},
        EncodingCase{"UTF16BE", 5, std::string("\x00" "a\x00\r\x00\n\x03\xB2\x65\xE5\x67\x2C", 12)}),
    [](const ::testing::TestParamInfo<EncodingCase>& info) { return std::string(info.param.name); });

// UTF16 writes big-endian, but reading follows a leading FF FE mark, so these little-endian bytes
// give "ab".
TEST_F(Text, Utf16ReadsByTheByteOrderMark)
{
    // Six bytes with NULs, so the length is explicit.
    write("le.txt", std::string("\xFF\xFE" "a\x00" "b\x00", 6));
    EXPECT_EQ(run(u"return IO.readTextFile(\"le.txt\", IO.Encoding.UTF16);"), "ab");
}

TEST_F(Text, WriteTextFileWritesCrLfInShiftJis)
{
    // Both calls use the default encoding; the text read back must equal the LF form written.
    EXPECT_EQ(run(u"return show(IO.writeTextFile(\"crlf.txt\", \"a\\nb\"), IO.readTextFile(\"crlf.txt\") == \"a\\nb\");"),
              "true,true");
    // The script's "a\nb" lands as four bytes, the LF expanded to CR LF.
    EXPECT_EQ(read("crlf.txt"), "a\r\nb");
}

} // namespace
