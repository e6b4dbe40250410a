// The System library on a real main machine: include with its directory stack and included
// set, exec, eval, the fixed error texts, sleep, quit without a window, and the plug-in list.
// Script files live in one temporary directory that is the current directory while these run;
// the included set is process-wide, so every case uses names of its own.
#include "script/LibSystem.h"
#include "script/ScriptString.h"
#include "script/SystemPlugin.h"
#include "script/Output.h"
#include "script/Vm.h"

#include "io/Unicode.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace Quorvantis;
namespace fs = std::filesystem;

class LibSystem : public ::testing::Test {
protected:
    // Set up once for the whole suite: one temporary directory serves as the current directory and
    // as the error report directory, so relative script names resolve inside it.
    static void SetUpTestSuite()
    {
        std::string pattern = (fs::temp_directory_path() / "qvsystem-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        directory = pattern;
        previous = fs::current_path();
        fs::current_path(directory);
        Script::setErrorReportDirectory(directory);
    }
    static void TearDownTestSuite()
    {
        // The previous directory is restored before removal. The error_code overload keeps a
        // failed removal from throwing.
        fs::current_path(previous);
        std::error_code error;
        fs::remove_all(directory, error);
    }

    void SetUp() override
    {
        // Each test gets a fresh main machine, a bootstrap with default values and a loaded System
        // library; onLoad must succeed before the test body runs.
        vm = Script::openMainMachine();
        ASSERT_NE(vm, nullptr);
        ASSERT_TRUE(Script::runBootstrap(vm, {}));
        library = createSystemLibrary();
        ASSERT_TRUE(library->onLoad(vm));
    }
    void TearDown() override
    {
        // The library is unloaded before its machine is closed. The loader is then cleared,
        // because a test's loader lambda may hold references to that test's locals.
        library->onUnload(vm);
        Script::closeMachine(vm);
        setPluginLoader(nullptr);
    }

    static void write(const std::string& name, const std::string& text)
    {
        // Parent directories are created so names such as rel/x.nut work. Binary mode writes the
        // text byte for byte.
        const fs::path file = directory / name;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    // Runs body as a function in the root table; its return value in text form, or the
    // error it threw prefixed with "error: ".
    std::string run(const std::string& body)
    {
        const SQInteger top = sq_gettop(vm);
        std::string result;
        // compileText pushes a closure. sq_call runs it with the root table as this and leaves the
        // return value at -1.
        if (!Script::compileText(vm, QvIO::utf8ToUtf16(body), u"test")) {
            result = "compile error";
        } else {
            sq_pushroottable(vm);
            if (SQ_SUCCEEDED(sq_call(vm, 1, SQTrue, SQFalse)))
                result = QvIO::utf16ToUtf8(Script::toText(vm, -1));
            else
                result = "error: " + QvIO::utf16ToUtf8(Script::lastError(vm));
        }
        // Restoring the top drops the closure, the root table and the result.
        sq_settop(vm, top);
        return result;
    }

    static inline fs::path directory;
    static inline fs::path previous;
    HSQUIRRELVM vm = nullptr;
    std::shared_ptr<Library> library;
};

TEST_F(LibSystem, IncludeRunsAFileOnce)
{
    // The script counts its own runs in a root slot and returns 5.
    write("once.nut", "::onceRuns <- (\"onceRuns\" in getroottable()) ? ::onceRuns + 1 : 1; return 5;");
    EXPECT_EQ(run("return include(\"once.nut\");"), "5");
    // A second include of the same name returns null without running the file.
    EXPECT_EQ(run("return include(\"once.nut\") == null;"), "true");
    EXPECT_EQ(run("return ::onceRuns;"), "1");
}

TEST_F(LibSystem, IncludeResolvesAgainstTheIncludingDirectory)
{
    // y.nut exists both in rel and at the top; the include from rel/x.nut must pick the one beside
    // it.
    write("rel/x.nut", "::fromX <- include(\"y.nut\");");
    write("rel/y.nut", "return \"rel-y\";");
    write("y.nut", "return \"top-y\";");
    EXPECT_EQ(run("include(\"rel/x.nut\"); return ::fromX;"), "rel-y");
    // The resolved name was recorded, so the same file by its full name is not run again.
    EXPECT_EQ(run("return include(\"rel\\\\y.nut\") == null;"), "true");
}

TEST_F(LibSystem, IncludeWithRelativeFalseUsesTheNameAsGiven)
{
    // With false as the second argument the name is not joined with rel, so the top-level file is
    // used.
    write("flat/x.nut", "::flat <- include(\"flat-y.nut\", false);");
    write("flat/flat-y.nut", "return \"sub\";");
    write("flat-y.nut", "return \"top\";");
    EXPECT_EQ(run("include(\"flat/x.nut\"); return ::flat;"), "top");
}

TEST_F(LibSystem, AMissingIncludeLeavesTheDirectoryStackBalanced)
{
    // After the failed include the next relative include still resolves in stack, so a failure
    // must pop the directory it pushed.
    write("stack/x.nut", "try { include(\"missing.nut\"); } catch (e) { ::stackError <- e; }"
                         "::stackFound <- include(\"z.nut\");");
    write("stack/z.nut", "return \"stack-z\";");
    // The joined name in the error uses a backslash separator: 'stack\missing.nut'.
    EXPECT_EQ(run("include(\"stack/x.nut\"); return ::stackError + \"|\" + ::stackFound;"),
              "script 'stack\\missing.nut' is not found|stack-z");
    // Back at the top level nothing is joined any more.
    EXPECT_EQ(run("include(\"not-there.nut\");"), "error: script 'not-there.nut' is not found");
}

TEST_F(LibSystem, AnAbsoluteNameIsNeverJoined)
{
    write("abs.nut", "return \"abs\";");
    // An absolute path included from absdir/x.nut must be used as it stands.
    const std::string absolute = (directory / "abs.nut").string();
    write("absdir/x.nut", "::absResult <- include(\"" + absolute + "\");");
    EXPECT_EQ(run("include(\"absdir/x.nut\"); return ::absResult;"), "abs");
}

TEST_F(LibSystem, AFailedScriptCountsAsIncluded)
{
    // throws.nut fails at run time after counting its run; broken.nut fails to compile.
    write("throws.nut", "::throwsRuns <- (\"throwsRuns\" in getroottable()) ? ::throwsRuns + 1 : 1; throw \"boom\";");
    write("broken.nut", "return (1 +;");
    // The error is the fixed "execute error" text, not the script's own "boom".
    EXPECT_EQ(run("include(\"throws.nut\");"), "error: 'throws.nut' execute error");
    EXPECT_EQ(run("return include(\"throws.nut\") == null;"), "true");
    // The file ran once even though it failed, so it was recorded as included.
    EXPECT_EQ(run("return ::throwsRuns;"), "1");
    EXPECT_EQ(run("include(\"broken.nut\");"), "error: 'broken.nut' compile error");
    EXPECT_EQ(run("return include(\"broken.nut\") == null;"), "true");
}

TEST_F(LibSystem, ExecRunsEveryTime)
{
    // exec keeps no included set, so each call runs the file again and the count goes 1, 2, 3.
    write("count.nut", "::execRuns <- (\"execRuns\" in getroottable()) ? ::execRuns + 1 : 1; return ::execRuns;");
    EXPECT_EQ(run("return exec(\"count.nut\") + \",\" + exec(\"count.nut\") + \",\" + exec(\"count.nut\");"),
              "1,2,3");
    EXPECT_EQ(run("exec(\"nope.nut\");"), "error: script 'nope.nut' is not found");
}

TEST_F(LibSystem, ExecIsNotRelativeToTheIncludingScript)
{
    // exec is called from inside rel-style nesting, yet w.nut resolves against the current
    // directory, giving the top-level file.
    write("execdir/x.nut", "::execFrom <- exec(\"w.nut\");");
    write("execdir/w.nut", "return \"sub\";");
    write("w.nut", "return \"top\";");
    EXPECT_EQ(run("include(\"execdir/x.nut\"); return ::execFrom;"), "top");
}

TEST_F(LibSystem, EvalRunsTextAsUnknown)
{
    // eval compiles text under the name unknown and runs it in the root table, so the slot it
    // creates is visible afterwards.
    EXPECT_EQ(run("return eval(\"return 1+2;\");"), "3");
    EXPECT_EQ(run("return eval(\"return 1 +\");"), "error: 'unknown' compile error");
    EXPECT_EQ(run("return eval(\"throw 1;\");"), "error: 'unknown' execute error");
    EXPECT_EQ(run("eval(\"::evalSlot <- 4;\"); return ::evalSlot;"), "4");
}

TEST_F(LibSystem, ArgumentsAreChecked)
{
    // The wrong counts and the wrong types alike must all give the same "wrong number of
    // parameters" text.
    for (const char* call : {"include()", "include(1)", "include(\"a\", 1)", "include(\"a\", true, 1)",
                             "exec()", "exec(\"a\", \"b\")", "eval(1)", "import()", "import(1)"}) {
        EXPECT_EQ(run(std::string(call) + ";"), "error: wrong number of parameters") << call;
    }
}

TEST_F(LibSystem, SleepTakesANumberAndReturns)
{
    // Zero, negative and fractional times all return null; for bad calls only the "error: " prefix
    // is checked.
    EXPECT_EQ(run("return sleep(0) == null;"), "true");
    EXPECT_EQ(run("return sleep(-1000000) == null;"), "true");
    EXPECT_EQ(run("return sleep(1.5) == null;"), "true");
    EXPECT_NE(run("sleep(\"x\");").rfind("error: ", 0), std::string::npos);
    EXPECT_NE(run("sleep();").rfind("error: ", 0), std::string::npos);
}

TEST_F(LibSystem, QuitWithoutAWindowDoesNothing)
{
    EXPECT_EQ(run("return quit() == null;"), "true");
}

TEST_F(LibSystem, ImportWithoutALoaderFails)
{
    // With no loader set, import fails with a message naming the plug-in.
    EXPECT_EQ(run("import(\"libfoo.so\");"), "error: plugin 'libfoo.so' load error");
}

// A plug-in double that records its calls into a shared log (it may outlive the test body
// until the fixture unloads the library).
class FakePlugin : public IPlugin {
public:
    // loads decides what onLoad returns. The log is shared so it outlives the plug-in, which lives
    // until the fixture unloads the library.
    FakePlugin(std::string name, bool loads, std::shared_ptr<std::string> log)
        : m_name(std::move(name)), m_loads(loads), m_log(std::move(log))
    {
    }
    bool onLoad() override
    {
        *m_log += m_name + ".load ";
        return m_loads;
    }
    void onUnload() override { *m_log += m_name + ".unload "; }
    void onBeginFrame() override { *m_log += m_name + ".begin "; }
    void onEndFrame() override { *m_log += m_name + ".end "; }

private:
    std::string m_name;
    bool m_loads;
    std::shared_ptr<std::string> m_log;
};

TEST_F(LibSystem, ImportLoadsOnceAndForwardsTheHooks)
{
    auto log = std::make_shared<std::string>();
    int loads = 0;
    // The loader counts its calls, so the count shows how many imports actually loaded a plug-in.
    setPluginLoader([log, &loads](const std::u16string& name) -> std::shared_ptr<IPlugin> {
        ++loads;
        return std::make_shared<FakePlugin>(QvIO::utf16ToUtf8(name), true, log);
    });
    EXPECT_EQ(run("return import(\"a\") == null;"), "true");
    EXPECT_EQ(run("return import(\"a\") == null;"), "true");
    EXPECT_EQ(run("return import(\"b\") == null;"), "true");
    // Importing a twice loads it once, and b once more, for two loads in all.
    EXPECT_EQ(loads, 2);
    library->onBeginFrame(vm);
    library->onEndFrame(vm);
    library->onUnload(vm);
    library->onEndFrame(vm);
    // Each import loads and then immediately begins a frame. The frame hooks then reach both
    // plug-ins in import order. After onUnload, onEndFrame logs nothing, so unloaded plug-ins are
    // dropped.
    EXPECT_EQ(*log, "a.load a.begin b.load b.begin a.begin b.begin a.end b.end a.unload b.unload ");
}

TEST_F(LibSystem, APluginWhoseOnLoadFailsCanBeImportedAgain)
{
    auto log = std::make_shared<std::string>();
    // The loader captures loads by reference, so flipping it later changes what the next plug-in
    // returns.
    bool loads = false;
    setPluginLoader([log, &loads](const std::u16string&) -> std::shared_ptr<IPlugin> {
        return std::make_shared<FakePlugin>("p", loads, log);
    });
    EXPECT_EQ(run("return import(\"retry\") == null;"), "true");
    library->onBeginFrame(vm);
    loads = true;
    EXPECT_EQ(run("return import(\"retry\") == null;"), "true");
    // The plug-in whose onLoad failed gets no begin, so it was not kept. The second import loads
    // it again and begins it at once.
    EXPECT_EQ(*log, "p.load p.load p.begin ");
}

} // namespace
