// The root table's built-in script run on a real main machine: frame control, the print
// family, acall, string replacement, multi-dimensional arrays and the event handlers.
#include "script/BuiltinScripts.h"
#include "script/ScriptString.h"
#include "script/Vm.h"

#include "io/Unicode.h"

#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

using namespace Quorvantis;

// Each test calls load itself. TearDown closes whatever machine load opened.
class SystemScript : public ::testing::Test {
protected:
    void TearDown() override { Script::closeMachine(vm); }

    // Opens the machine with DEBUG as given, runs the script, and captures every write of
    // the standard print into the array __out.
    void load(bool debug = false)
    {
        // Each test builds its own main machine, bootstrapped with the given DEBUG value.
        vm = Script::openMainMachine();
        ASSERT_NE(vm, nullptr);
        Script::Bootstrap bootstrap;
        bootstrap.debug = debug;
        ASSERT_TRUE(Script::runBootstrap(vm, bootstrap));
        ASSERT_TRUE(runBuiltinScript(vm, BuiltinScript::System));
        // The built-in script writes through squirrel_default_print__; replacing it after the
        // script runs sends each write to __out as a separate element.
        ASSERT_TRUE(Script::runText(vm, u"::__out <- [];"
                                        u"::squirrel_default_print__ = function(v) { ::__out.append(v); };"));
    }

    // Runs body as a function in the root table; its return value in text form, or the
    // error it threw prefixed with "error: ".
    std::string run(const std::string& body)
    {
        const SQInteger top = sq_gettop(vm);
        std::string result;
        if (!Script::compileText(vm, QvIO::utf8ToUtf16(body), u"test")) {
            result = "compile error";
        } else {
            sq_pushroottable(vm);
            if (SQ_SUCCEEDED(sq_call(vm, 1, SQTrue, SQFalse)))
                result = QvIO::utf16ToUtf8(Script::toText(vm, -1));
            else
                result = "error: " + QvIO::utf16ToUtf8(Script::lastError(vm));
        }
        sq_settop(vm, top);
        return result;
    }

    // Everything printed so far, joined.
    std::string printed()
    {
        // The pieces are joined with script +, so non-string writes are turned to text as the
        // script language does it.
        return run("local s = \"\"; foreach (p in ::__out) s += p; return s;");
    }

    HSQUIRRELVM vm = nullptr;
};

// Addresses in the default text forms differ from run to run.
std::string withoutAddresses(const std::string& text)
{
    // " : 0x...)" becomes ")", so default text forms compare equal across runs.
    return std::regex_replace(text, std::regex(" : 0x[0-9a-fA-Fx]+\\)"), ")");
}

TEST_F(SystemScript, RootSlotsStartCleared)
{
    load();
    // After the script runs, the exit flag is false and the exit code is 0.
    EXPECT_EQ(run("return ::__exit_flag__;"), "false");
    EXPECT_EQ(run("return ::__exit_code__;"), "0");
    EXPECT_EQ(run("return typeof ::exit_handlers;"), "instance");
}

TEST_F(SystemScript, HaltGivesTheFrameBack)
{
    load();
    // halt suspends the thread. before is 1 + "suspended", which gives "1suspended". wakeup then
    // resumes the thread after halt and sets x to 2.
    EXPECT_EQ(run("local t = ::newthread(function() { ::x <- 1; halt(); ::x = 2; });"
                  "t.call(); local before = ::x + t.getstatus(); t.wakeup();"
                  "return before + \",\" + ::x;"),
              "1suspended,2");
}

TEST_F(SystemScript, ExitSetsTheCodeAndNeverReturns)
{
    load();
    // exit suspends the thread after setting the flag and the code, so the slot after it is never
    // made. Calling exit with no argument gives code 0.
    EXPECT_EQ(run("local t = ::newthread(function() { exit(7); ::after <- true; });"
                  "t.call(); return t.getstatus() + \",\" + ::__exit_flag__ + \",\" + ::__exit_code__"
                  " + \",\" + (\"after\" in getroottable());"),
              "suspended,true,7,false");
    EXPECT_EQ(run("local t = ::newthread(function() { exit(); }); t.call(); return ::__exit_code__;"), "0");
}

TEST_F(SystemScript, ExitRejectsNonIntegers)
{
    load();
    // A float, a string, null and a bool must each throw the same message and leave the exit flag
    // false.
    for (const char* code : {"1.5", "\"x\"", "null", "true"}) {
        EXPECT_EQ(run(std::string("exit(") + code + ");"),
                  "error: exit():終了コードに指定できるのは整数値のみです")
            << code;
    }
    EXPECT_EQ(run("return ::__exit_flag__;"), "false");
}

TEST_F(SystemScript, StopNeverContinues)
{
    load();
    // Three wakeups still leave the thread suspended, and the code after stop never runs.
    EXPECT_EQ(run("local t = ::newthread(function() { stop(); ::after <- true; });"
                  "t.call(); t.wakeup(); t.wakeup(); t.wakeup();"
                  "return t.getstatus() + \",\" + (\"after\" in getroottable());"),
              "suspended,false");
}

TEST_F(SystemScript, AcallSpreadsTheArguments)
{
    load();
    // acall passes an array of zero to twelve elements as separate arguments. Given a class, it
    // constructs an instance. Thirteen elements are rejected.
    EXPECT_EQ(run("return acall(function(...) { return vargv.len(); }, []);"), "0");
    EXPECT_EQ(run("return acall(function(a, b, c) { return a + b + c; }, [1, 2, 3]);"), "6");
    EXPECT_EQ(run("return acall(function(...) { return vargv.len(); }, ::array(12, 0));"), "12");
    EXPECT_EQ(run("class P { a = 0; b = 0; constructor(x, y) { a = x; b = y; } }"
                  "local p = acall(P, [1, 2]); return (p instanceof P) + \",\" + p.a + \",\" + p.b;"),
              "true,1,2");
    EXPECT_EQ(run("return acall(function(...) { return 0; }, ::array(13, 0));"),
              "error: acall:指定できる引数は０～１２個です。");
}

TEST_F(SystemScript, PrintWritesLongStringsInPiecesOf400)
{
    load();
    // i % 10 is appended as a digit, giving 1000 characters. These arrive as three writes of 400,
    // 400 and 200 that join back to the original.
    run("local s = \"\"; for (local i = 0; i < 1000; ++i) s += (i % 10); ::long <- s; print(s);");
    EXPECT_EQ(run("local n = []; foreach (p in ::__out) n.append(p.len());"
                  "return n.len() + \":\" + n[0] + \",\" + n[1] + \",\" + n[2];"),
              "3:400,400,200");
    EXPECT_EQ(run("local s = \"\"; foreach (p in ::__out) s += p; return s == ::long;"), "true");
}

TEST_F(SystemScript, PrintOfAnEmptyStringWritesNothing)
{
    load();
    // An empty string makes no write at all.
    run("print(\"\");");
    EXPECT_EQ(run("return ::__out.len();"), "0");
}

TEST_F(SystemScript, PrintPassesOtherValuesUnchanged)
{
    load();
    // An integer, null and an array each reach the default print as one unchanged write.
    run("print(12); print(null); print([1]);");
    EXPECT_EQ(run("return typeof ::__out[0] + typeof ::__out[1] + typeof ::__out[2];"), "integernullarray");
}

TEST_F(SystemScript, PrintPiecesNeverSplitACharacter)
{
    load();
    // One unit then surrogate pairs (two units each): unit 400 is the second half of a pair.
    run("local s = \"y\"; for (local i = 0; i < 200; ++i) s += \"😀\"; ::long <- s; print(s);");
    EXPECT_EQ(run("local n = []; foreach (p in ::__out) n.append(p.len()); return n[0] + \",\" + n[1];"),
              "399,2");
    EXPECT_EQ(printed(), run("return ::long;"));
    // Characters of one unit are cut at 400 exactly.
    run("::__out.clear(); local s = \"yy\"; for (local i = 0; i < 400; ++i) s += \"日\"; print(s);");
    EXPECT_EQ(run("local n = []; foreach (p in ::__out) n.append(p.len()); return n[0] + \",\" + n[1];"),
              "400,2");
}

TEST_F(SystemScript, PrintlnAndPrintf)
{
    load();
    run("println(\"a\"); printf(\"%d-%d\", 1, 2); printf(\"|%s\", \"x\"); println(5);");
    // println adds "\n" and printf adds nothing, so the joined output runs the printf texts
    // together.
    EXPECT_EQ(printed(), "a\n1-2|x5\n");
    // Ten arguments after the format are accepted; top() gives the last write. Eleven arguments
    // throw.
    EXPECT_EQ(run("printf(\"%d%d%d%d%d%d%d%d%d%d\", 1, 2, 3, 4, 5, 6, 7, 8, 9, 0);"
                  "return ::__out.top();"),
              "1234567890");
    EXPECT_EQ(run("printf(\"%d\", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11);"),
              "error: printfのパラメータ引数が多すぎます。(最大10個まで)");
}

TEST_F(SystemScript, PrintRShowsContainersInDepth)
{
    load();
    run("print_r([1, \"a\\tb\"]);");
    // The format: the type in parentheses, braces, a four-space indent, keys in brackets, and
    // strings quoted with their escapes kept.
    EXPECT_EQ(withoutAddresses(printed()), "(array)\n{\n    [0] => 1\n    [1] => \"a\\tb\"\n}\n");
}

TEST_F(SystemScript, PrintRIndentsNestedValues)
{
    load();
    // A nested container opens on its key's line, and its body indents by four more spaces.
    run("print_r({k = [null, \"x\\ny\"]});");
    EXPECT_EQ(withoutAddresses(printed()),
              "(table)\n{\n    [k] => (array)\n    {\n        [0] => null\n"
              "        [1] => \"x\\ny\"\n    }\n}\n");
}

TEST_F(SystemScript, PrintRShowsAnInstanceByItsClassMembers)
{
    load();
    // An instance is shown through its class's member names, with the instance's own value 6.
    run("class Q { v = 5; } local q = Q(); q.v = 6; print_r(q);");
    EXPECT_EQ(withoutAddresses(printed()), "(instance)\n{\n    [v] => 6\n}\n");
}

TEST_F(SystemScript, PrintRPlainValues)
{
    load();
    run("print_r(3); print_r(null); print_r(\"s\"); print_r(true); printv_indent(2);");
    // Plain values print on one line each, with strings quoted. printv_indent(2) prints eight
    // spaces, four per level.
    EXPECT_EQ(printed(), "3\nnull\n\"s\"\ntrue\n        ");
}

TEST_F(SystemScript, DebugPrintsFollowDebug)
{
    load(false);
    run("dprint(\"a\"); dprintln(\"b\"); dprintf(\"%d\", 1); dprint_r([1]);");
    // With DEBUG false, none of the debug prints write anything.
    EXPECT_EQ(printed(), "");
}

TEST_F(SystemScript, DebugPrintsPrintWhenDebugIsOn)
{
    load(true);
    run("dprint(\"a\"); dprintln(\"b\"); dprintf(\"%d\", 1); dprint_r(2);");
    // With DEBUG on, the writes are a, b\n, 1 and dprint_r's 2\n.
    EXPECT_EQ(printed(), "ab\n12\n");
}

struct ReplaceCase {
    const char* call;
    const char* expected;
};

TEST_F(SystemScript, ReplaceStr)
{
    load();
    // Matches are replaced from left to right without overlap, so "aaa" gives "ba". The
    // replacement is not scanned again, so "aaaa" doubles to eight a's. An empty pattern returns
    // the input unchanged.
    const ReplaceCase cases[] = {
        {"replace_str(\"aaa\", \"aa\", \"b\")", "ba"},
        {"replace_str(\"abcabc\", \"b\", \"XX\")", "aXXcaXXc"},
        {"replace_str(\"aaaa\", \"a\", \"aa\")", "aaaaaaaa"},
        {"replace_str(\"abc\", \"d\", \"X\")", "abc"},
        {"replace_str(\"abc\", \"abc\", \"\")", ""},
        {"replace_str(\"日本語日本\", \"日本\", \"X\")", "X語X"},
        {"replace_str(\"abc\", \"\", \"X\")", "abc"},
        {"replace_str(\"\", \"\", \"X\")", ""},
    };
    for (const ReplaceCase& c : cases)
        EXPECT_EQ(run(std::string("return ") + c.call + ";"), c.expected) << c.call;
}

TEST_F(SystemScript, ReplaceReg)
{
    load();
    // The pattern may be a string or a regexp object. Matches of the empty string are skipped, so
    // "a*" on "baaac" replaces only "aaa".
    const ReplaceCase cases[] = {
        {"replace_reg(\"baaac\", \"a+\", \"X\")", "bXc"},
        {"replace_reg(\"a1b22c333\", regexp(\"[0-9]+\"), \"#\")", "a#b#c#"},
        {"replace_reg(\"日a本\", \"a\", \"X\")", "日X本"},
        {"replace_reg(\"abc\", \"z\", \"X\")", "abc"},
        // Expressions that match the empty string: empty matches are not replaced.
        {"replace_reg(\"baaac\", \"a*\", \"X\")", "bXc"},
        {"replace_reg(\"abc\", \"x*\", \"X\")", "abc"},
        {"replace_reg(\"日本\", \"x*\", \"X\")", "日本"},
        {"replace_reg(\"\", \"a*\", \"X\")", ""},
    };
    for (const ReplaceCase& c : cases)
        EXPECT_EQ(run(std::string("return ") + c.call + ";"), c.expected) << c.call;
}

TEST_F(SystemScript, MultiDimensionalArrays)
{
    load();
    // Rows are separate arrays: setting a[0][0] leaves a[1][0] at the fill value 0. With no fill,
    // array3's cells are null; array4 fills with "x".
    EXPECT_EQ(run("local a = array2(2, 3, 0); a[0][0] = 1;"
                  "return a.len() + \",\" + a[1].len() + \",\" + a[1][0] + \",\" + a[0][0];"),
              "2,3,0,1");
    EXPECT_EQ(run("local a = array3(2, 3, 4);"
                  "return a.len() + \",\" + a[1].len() + \",\" + a[1][2].len() + \",\" + (a[1][2][3] == null);"),
              "2,3,4,true");
    EXPECT_EQ(run("local a = array4(1, 2, 3, 4, \"x\");"
                  "return a[0].len() + \",\" + a[0][1][2].len() + \",\" + a[0][1][2][3];"),
              "2,4,x");
}

TEST_F(SystemScript, EventHandlersKeepOrderAndDuplicates)
{
    load();
    // Handlers run in the order added, duplicates included, and each receives the call's
    // arguments: f12, then g, then f12.
    EXPECT_EQ(run("local h = SystemEventHandlers__(); ::log <- \"\";"
                  "local f = function(a, b) { ::log += \"f\" + a + b; };"
                  "local g = function(a, b) { ::log += \"g\"; };"
                  "h.add(f); h.add(g); h.add(f); h.call(1, 2);"
                  "return ::log + \",\" + h.contains(g) + \",\" + h.isEmpty();"),
              "f12gf12,true,false");
}

TEST_F(SystemScript, EventHandlersRemoval)
{
    load();
    // removeAt with 5 or -1 returns false. remove returns true once, then false. clear empties the
    // handlers, and getHandlers returns the m_handlers array itself.
    EXPECT_EQ(run("local h = SystemEventHandlers__(); local f = function() {}; local g = function() {};"
                  "h.add(f); h.add(g);"
                  "local r = [h.removeAt(5), h.removeAt(-1), h.getHandlers().len()];"
                  "r.append(h.remove(f)); r.append(h.remove(f)); r.append(h.getHandlers()[0] == g);"
                  "r.append(h.removeAt(0)); r.append(h.isEmpty());"
                  "h.add(f); h.clear(); r.append(h.isEmpty()); r.append(h.getHandlers() == h.m_handlers);"
                  "local s = \"\"; foreach (x in r) s += x + \" \"; return s;"),
              "false false 2 true false true true true true true ");
}

TEST_F(SystemScript, EventHandlersTakeAtMostFiveArguments)
{
    load();
    // Five arguments reach the handler; six throw before any handler is called.
    EXPECT_EQ(run("local h = SystemEventHandlers__(); ::n <- 0;"
                  "h.add(function(...) { ::n += vargv.len(); }); h.call(1, 2, 3, 4, 5); return ::n;"),
              "5");
    EXPECT_EQ(run("local h = SystemEventHandlers__(); h.call(1, 2, 3, 4, 5, 6);"),
              "error: システムイベントハンドラーの呼び出し引数が多すぎます。");
}

TEST_F(SystemScript, OnExitCallsTheExitHandlers)
{
    load();
    // f was added twice, so _on_exit_ calls it twice and n ends at 2.
    EXPECT_EQ(run("::n <- 0; local f = function() { ::n++; };"
                  "exit_handlers.add(f); exit_handlers.add(f); _on_exit_(); return ::n;"),
              "2");
}

} // namespace
