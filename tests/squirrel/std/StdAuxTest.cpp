// The error handlers: the runtime error report (message, call stack, locals of the innermost
// ten frames) and the compile error line, word for word.
#include "StdHarness.h"

#include <sqstdaux.h>

#include <gtest/gtest.h>

using namespace QvSqStdTest;

TEST(StdAux, RuntimeErrorReport)
{
    StdVm vm;
    ScriptResult r = vm.run("function f(a, b) {\n"
                            "  local c = 1.5, s = \"str\", n = null, t = true, fl = 0.1, neg = -3;\n"
                            "  throw \"boom\";\n"
                            "}\n"
                            "f(1, \"x\");\n",
                            "err.nut");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.out, "");
    // Locals are listed innermost frame first and, within a frame, last declared first, so neg
    // comes before the parameters a and b; the main chunk then adds its own vargv and this. 0.1
    // prints as 0.10000000149012, which is 0.1 stored as a 32-bit float, so this expectation
    // assumes that float width.
    EXPECT_EQ(r.err, "\nAN ERROR HAS OCCURED [boom]\n"
                     "\nCALLSTACK\n"
                     "*FUNCTION [f()] err.nut line [3]\n"
                     "*FUNCTION [main()] err.nut line [5]\n"
                     "\nLOCALS\n"
                     "[neg] -3\n"
                     "[fl] 0.10000000149012\n"
                     "[t] true\n"
                     "[n] NULL\n"
                     "[s] \"str\"\n"
                     "[c] 1.5\n"
                     "[b] \"x\"\n"
                     "[a] 1\n"
                     "[this] TABLE\n"
                     "[vargv] ARRAY\n"
                     "[this] TABLE\n");
}

TEST(StdAux, EveryKindOfLocal)
{
    StdVm vm;
    ScriptResult r = vm.run("class C {}\n"
                            "function g() { yield 1; }\n"
                            "function h() {\n"
                            "  local tb = {}, ar = [], cl = h, nc = print, ge = g(), c = C, i = C(), w = tb.weakref(),"
                            " th = newthread(h), bl = blob(1), big = 1e20;\n"
                            "  throw 7;\n"
                            "}\n"
                            "h();\n",
                            "kinds.nut");
    // A thrown non-string is reported as [unknown]. Other values print as their type name in
    // capitals; the blob shows as INSTANCE, and 1e20 shows its 32-bit float rounding.
    EXPECT_EQ(r.err, "\nAN ERROR HAS OCCURED [unknown]\n"
                     "\nCALLSTACK\n"
                     "*FUNCTION [h()] kinds.nut line [5]\n"
                     "*FUNCTION [main()] kinds.nut line [7]\n"
                     "\nLOCALS\n"
                     "[big] 1.0000000200409e+20\n"
                     "[bl] INSTANCE\n"
                     "[th] THREAD\n"
                     "[w] WEAKREF\n"
                     "[i] INSTANCE\n"
                     "[c] CLASS\n"
                     "[ge] GENERATOR\n"
                     "[nc] NATIVECLOSURE\n"
                     "[cl] CLOSURE\n"
                     "[ar] ARRAY\n"
                     "[tb] TABLE\n"
                     "[this] TABLE\n"
                     "[vargv] ARRAY\n"
                     "[this] TABLE\n");
}

TEST(StdAux, LocalsOfTheInnermostTenFramesOnly)
{
    StdVm vm;
    ScriptResult r = vm.run("function r(n) { local k = n * 10; if (n == 0) throw \"deep\"; r(n - 1); }\nr(12);\n", "deep.nut");
    std::string expected = "\nAN ERROR HAS OCCURED [deep]\n\nCALLSTACK\n";
    // One line for each call, from r(12) down to r(0).
    for (int i = 0; i < 13; ++i)
        expected += "*FUNCTION [r()] deep.nut line [1]\n";
    expected += "*FUNCTION [main()] deep.nut line [2]\n\nLOCALS\n";
    // Level 0 is the handler itself (a native function, no locals): nine script frames show.
    for (int n = 0; n < 9; ++n)
        expected += "[k] " + std::to_string(n * 10) + "\n[n] " + std::to_string(n) + "\n[this] TABLE\n";
    // The locals stop after r(8), so r(9) to r(12) and the main chunk appear only in the call
    // stack.
    EXPECT_EQ(r.err, expected);
}

TEST(StdAux, CompileErrorLine)
{
    StdVm vm;
    const struct {
        const char* source;
        const char* report;
    } cases[] = {
        {"local x = ;", "c.nut line = (1) column = (11) : error expression expected\n"},
        {"local x = 1;\n\n  y = \"abc\n", "c.nut line = (3) column = (11) : error newline in a constant\n"},
    };
    for (const auto& c : cases) {
        ScriptResult r = vm.run(c.source, "c.nut");
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.err, c.report) << c.source;
    }
}

TEST(StdAux, WithoutAnErrorFunctionNothingIsPrinted)
{
    StdVm vm;
    // With both print functions cleared, the error handler has nowhere to write, so err stays
    // empty.
    sq_setprintfunc(vm.vm(), nullptr, nullptr);
    ScriptResult r = vm.run("throw \"quiet\";");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.err, "");
    // Printing the call stack with no error function set must simply return; nothing is checked
    // after it.
    sqstd_printcallstack(vm.vm());
}
