// The main and setup machines, the bootstrap text, running texts and files, the print
// function and the error report.
#include "ScriptTestSupport.h"

#include "io/Unicode.h"
#include "script/Output.h"
#include "script/ScriptString.h"
#include "script/Vm.h"

#include <gtest/gtest.h>

using namespace Quorvantis::Script;
using QvTest::MachineTest;

namespace {

// Reads the root table's cmdline array back as UTF-16 strings. It returns an empty vector when the
// slot is absent or holds something other than an array, and it restores the stack top so the
// caller's stack is unchanged. Each element is expected to be a string, and any element that is
// not fails the test.
std::vector<std::u16string> cmdlineOf(HSQUIRRELVM v)
{
    std::vector<std::u16string> result;
    // The saved top lets the single sq_settop at the end drop the root table and everything pushed
    // after it, whichever branch was taken.
    const SQInteger top = sq_gettop(v);
    sq_pushroottable(v);
    sq_pushstring(v, _SC("cmdline"), -1);
    // On success sq_get replaces the key with the value. The type check means a non-array slot
    // yields an empty result rather than being indexed.
    if (SQ_SUCCEEDED(sq_get(v, -2)) && sq_gettype(v, -1) == OT_ARRAY) {
        // The size is read from the array at -1 on each pass; this stays valid because every pass
        // pops exactly what it pushed.
        for (SQInteger i = 0; i < sq_getsize(v, -1); ++i) {
            sq_pushinteger(v, i);
            // With the index at -1 the array sits at -2, and sq_get swaps the index for the
            // element.
            sq_get(v, -2);
            std::u16string s;
            EXPECT_TRUE(getString(v, -1, s));
            result.push_back(s);
            // Popping the element puts the array back at -1 for the next index.
            sq_poptop(v);
        }
    }
    sq_settop(v, top);
    return result;
}

} // namespace

// The arguments are no part of the text: they go in as values (see the cmdline cases below).
TEST(Bootstrap, TextHoldsTheConstantsAndFlagsOnly)
{
    Bootstrap b;
    b.debug = true;
    // The quoted argument would need escaping if it were spliced into the script text; the
    // expected text shows the arguments are left out entirely.
    b.cmdline = std::vector<std::u16string>{u"prog", u"say \"hi\""};
    EXPECT_EQ(bootstrapText(b),
              u"const QUORVANTIS_VERSION = 10107;const SQUIRREL_VERSION = 30004;DEBUG <- true;CONSOLE <- false;");
    b.debug = false;
    // With cmdline emptied, only the DEBUG value in the text changes.
    b.cmdline.reset();
    EXPECT_EQ(bootstrapText(b),
              u"const QUORVANTIS_VERSION = 10107;const SQUIRREL_VERSION = 30004;DEBUG <- false;"
              u"CONSOLE <- false;");
}

TEST_F(MachineTest, BootstrapDefinesVersionsAndFlags)
{
    // Both passes bootstrap the same machine, so a second bootstrap over the first's constants
    // must succeed, and DEBUG must take the latest value.
    for (bool debug : {false, true}) {
        Bootstrap b;
        b.debug = debug;
        b.cmdline = std::vector<std::u16string>{u"prog"};
        ASSERT_TRUE(runBootstrap(m_vm, b));
        EXPECT_EQ(eval(u"return QUORVANTIS_VERSION;"), u"10107");
        EXPECT_EQ(eval(u"return SQUIRREL_VERSION;"), u"30004");
        EXPECT_EQ(eval(u"return typeof DEBUG;"), u"bool");
        EXPECT_EQ(eval(u"return DEBUG;"), debug ? u"true" : u"false");
        EXPECT_EQ(eval(u"return CONSOLE;"), u"false");
    }
}

TEST_F(MachineTest, CmdlineCarriesEveryArgumentUnchanged)
{
    // The cases cover backslashes, embedded quotes, non-ASCII text, an empty argument and a tab.
    // Each must come back exactly as given, so no quoting or escaping is applied on the way in.
    const std::vector<std::vector<std::u16string>> cases = {
        {u"prog"},
        {u"prog", u"x", u"y z"},
        {u"prog", u"D:\\data\\", u"\\\\server\\share"},
        {u"prog", u"say \"hi\"", u"\"", u"\"\"", u"\\\""},
        {u"prog", u"日本語", u"", u"a\tb"},
    };
    for (const auto& args : cases) {
        Bootstrap b;
        b.cmdline = args;
        // Every case bootstraps the same machine again, and cmdlineOf compares the whole vector,
        // so an array left over from an earlier, longer case would fail the check.
        ASSERT_TRUE(runBootstrap(m_vm, b));
        EXPECT_EQ(cmdlineOf(m_vm), args);
    }
}

TEST_F(MachineTest, CmdlineSurvivesArgumentsThatAreNotUtf8)
{
    // These are raw bytes: the second entry is two bytes that are not valid UTF-8, and the third
    // ends in an incomplete multi-byte sequence.
    const char* argv[] = {"prog", "\xff\xfe", "ok\xc3"};
    Bootstrap b;
    b.cmdline = argumentsFromArgv(3, argv);
    ASSERT_TRUE(runBootstrap(m_vm, b));
    // Each stray byte in the second entry becomes its own U+FFFD, and the incomplete tail of the
    // third becomes a single U+FFFD.
    const std::vector<std::u16string> expected = {u"prog", u"\uFFFD\uFFFD", u"ok\uFFFD"};
    EXPECT_EQ(cmdlineOf(m_vm), expected);
}

TEST_F(MachineTest, NoCmdlineSlotWhenTheCommandLineCouldNotBeSplit)
{
    // A default Bootstrap leaves cmdline empty; the machine then has no cmdline slot at all,
    // rather than an empty array.
    ASSERT_TRUE(runBootstrap(m_vm, Bootstrap{}));
    EXPECT_EQ(eval(u"return \"cmdline\" in getroottable();"), u"false");
}

TEST_F(MachineTest, StandardLibrariesAreRegisteredOnlyInTheMainMachine)
{
    // The fixture's machine must hold a slot from each standard library checked here, all in its
    // root table.
    EXPECT_EQ(eval(u"return (\"blob\" in getroottable()) && (\"regexp\" in getroottable()) && "
                   u"(\"sqrt\" in getroottable()) && (\"file\" in getroottable()) && "
                   u"(\"clock\" in getroottable());"),
              u"true");
    // The setup machine is opened separately from the fixture's machine and must be closed
    // explicitly at the end.
    HSQUIRRELVM setup = openSetupMachine();
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(QvTest::eval(setup, u"return \"blob\" in getroottable();"), u"false");
    // No error function: a failing setup script reports nothing.
    EXPECT_FALSE(runText(setup, u"throw \"x\";"));
    EXPECT_FALSE(std::filesystem::exists(m_dir / "error.txt"));
    closeMachine(setup);
}

TEST_F(MachineTest, RunTextReportsSuccessAndFailures)
{
    std::u16string error;
    // The same error string is passed to every call, so each call must overwrite or clear what the
    // previous one left.
    EXPECT_TRUE(runText(m_vm, u"x <- 1;", &error));
    EXPECT_FALSE(runText(m_vm, u"this is not squirrel", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(runText(m_vm, u"throw \"boom\";", &error));
    // A thrown string comes back as the error text unchanged, with no position or source added.
    EXPECT_EQ(error, u"boom");
    // A stale error never leaks into a later success.
    EXPECT_TRUE(runText(m_vm, u"x <- 2;", &error));
    EXPECT_EQ(eval(u"return x;"), u"2");
    // A top of zero after both successes and failures shows that runText leaves nothing on the
    // stack.
    EXPECT_EQ(sq_gettop(m_vm), 0);
}

TEST_F(MachineTest, CompileFileReadsShiftJisAndUtf8Text)
{
    const std::filesystem::path file = m_dir / "script.nut";
    // compileFile takes a UTF-16 path, so the filesystem path is converted first.
    const std::u16string path = QvIO::utf8ToUtf16(file.string());
    const std::string text = "answer <- \"日本語\";";
    // The same source is written as code page 932, as plain UTF-8 and as UTF-8 with a byte-order
    // mark. Each write truncates the file, and every form must yield the same string, so
    // compileFile detects the encoding itself.
    for (const std::string& bytes : {QvIO::utf16ToCp932(QvIO::utf8ToUtf16(text)), text, "\xEF\xBB\xBF" + text}) {
        std::ofstream(file, std::ios::binary) << bytes;
        // On Compiled the closure is left for runClosure to call.
        ASSERT_EQ(compileFile(m_vm, path, u"script.nut"), FileCompile::Compiled) << bytes;
        ASSERT_TRUE(runClosure(m_vm));
        EXPECT_EQ(eval(u"return answer;"), u"日本語") << bytes;
    }
    std::u16string error = u"unset";
    // The error starts as "unset" to show that a missing file clears it. A missing file is not an
    // error, so no report is written.
    EXPECT_EQ(compileFile(m_vm, path + u".missing", u"missing.nut", &error), FileCompile::Missing);
    EXPECT_TRUE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(m_dir / "error.txt"));
}

TEST_F(MachineTest, CompileFileReportsUndecodableTextLikeACompileError)
{
    const std::filesystem::path file = m_dir / "broken.nut";
    // The second line holds a byte inside a string literal that the test expects cannot be
    // decoded.
    std::ofstream(file, std::ios::binary) << "local a = 1;\nlocal b = \"\xFF\";\n";
    const SQInteger top = sq_gettop(m_vm);
    std::u16string error;
    EXPECT_EQ(compileFile(m_vm, QvIO::utf8ToUtf16(file.string()), u"broken.nut", &error), FileCompile::Failed);
    // A failed compile pushes nothing.
    EXPECT_EQ(sq_gettop(m_vm), top) << "nothing pushed";
    // The caller gets the fixed UndecodableText value, while the report carries a compiler-style
    // position.
    EXPECT_EQ(error, UndecodableText);
    const std::string report = QvTest::readBytes(m_dir / "error.txt");
    EXPECT_NE(report.find("broken.nut line = (2) column = (12) : error invalid character"), std::string::npos) << report;
}

TEST_F(MachineTest, ErrorReportIsEmptiedAtTheFirstErrorThenAppendedInShiftJis)
{
    const std::filesystem::path report = m_dir / "error.txt";
    // Content from an earlier run, which the first error of this run must replace.
    std::ofstream(report, std::ios::binary) << "report of an earlier run\r\n";
    ASSERT_TRUE(runText(m_vm, u"local fine = 1;"));
    // A successful run does not touch the report.
    EXPECT_EQ(QvTest::readBytes(report), "report of an earlier run\r\n");

    EXPECT_FALSE(runText(m_vm, u"throw \"最初のエラー\";"));
    const std::string first = QvTest::readBytes(report);
    // The first error truncates the old content before writing.
    EXPECT_EQ(first.find("earlier run"), std::string::npos);
    EXPECT_NE(first.find(QvIO::utf16ToCp932(u"最初のエラー")), std::string::npos);

    EXPECT_FALSE(runText(m_vm, u"throw \"二番目\";"));
    // The report is decoded from code page 932 and encoded again, so the prefix check below holds
    // only if the whole report survives that round trip.
    const std::string both = QvIO::utf16ToCp932(QvIO::cp932ToUtf16(QvTest::readBytes(report)));
    // rfind with position 0 tests for a prefix: the first report must still open the file
    // unchanged.
    EXPECT_EQ(both.rfind(first, 0), 0u) << "the second error is appended after the first";
    EXPECT_NE(both.find(QvIO::utf16ToCp932(u"二番目")), std::string::npos);

    // Every line break is CR LF.
    EXPECT_NE(both.find("\r\n"), std::string::npos);
    // Every LF found must have a CR directly before it.
    for (size_t i = both.find('\n'); i != std::string::npos; i = both.find('\n', i + 1))
        EXPECT_EQ(both[i - 1], '\r');
}

TEST_F(MachineTest, ErrorReportThatCannotBeOpenedIsDropped)
{
    // This directory does not exist. The report is dropped, and the directory is not created.
    setErrorReportDirectory(m_dir / "missing" / "directory");
    EXPECT_FALSE(runText(m_vm, u"throw \"lost\";"));
    EXPECT_FALSE(std::filesystem::exists(m_dir / "missing"));
    // The next writable directory still gets a fresh report.
    setErrorReportDirectory(m_dir);
    // Once a writable directory is set again, the next error writes a report there.
    EXPECT_FALSE(runText(m_vm, u"throw \"kept\";"));
    EXPECT_NE(QvTest::readBytes(m_dir / "error.txt").find("kept"), std::string::npos);
}

TEST_F(MachineTest, PrintWritesLongMessagesWhole)
{
    std::u16string text;
    for (int i = 0; i < 700; ++i)
        text += u"あ";  // 2100 bytes: far past any fixed buffer, 3-byte sequences throughout
    // 700 characters of three bytes each give 2100 bytes of UTF-8. The trailing one-byte "!" makes
    // 2101, so a cut at any point would show.
    text += u"!";
    // The text is stored in a root slot so the script prints an exact string, with no escaping in
    // its source.
    sq_pushroottable(m_vm);
    sq_pushstring(m_vm, _SC("big"), -1);
    pushString(m_vm, text);
    // The root table is at -3, the key at -2 and the value at -1; newslot pops the key and value,
    // leaving the root table for the pop below.
    sq_newslot(m_vm, -3, SQFalse);
    sq_poptop(m_vm);
    ::testing::internal::CaptureStdout();
    ASSERT_TRUE(runText(m_vm, u"print(big);"));
    const std::string out = ::testing::internal::GetCapturedStdout();
    // The capture must equal the UTF-8 form exactly, so print adds no newline and cuts nothing.
    EXPECT_EQ(out, QvIO::utf16ToUtf8(text));
    // hasPrinted must report that print has written output.
    EXPECT_TRUE(hasPrinted());
}
