// The executable end to end: start-up failures, exit codes, error.txt, cmdline, closing the
// window, and the single-instance rules, on small program folders run with --root.
#include "frame/IMonitor.h"
#include "io/archive/ArchiveWriter.h"
#include "support/ProgramRunner.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <regex>
#include <string>

using QvTest::ProgramDir;
using QvTest::runProgram;

namespace {

// The process sees only the low 8 bits of the exit code.
constexpr int exitStatus(int code)
{
    // For example, 99999 & 0xFF = 159, since 99999 = 390 × 256 + 159.
    return code & 0xFF;
}

std::filesystem::path programs()
{
    // These are ready-made program folders kept in the source tree and used by name.
    return std::filesystem::path(QV_SOURCE_DIR) / "tests/programs/host";
}

// An ID no other test process uses at the same moment.
std::string uniqueId(const std::string& name)
{
    // The process id keeps parallel test runs apart, for example "qvtest-1234-close".
    return "qvtest-" + std::to_string(getpid()) + "-" + name;
}

TEST(Startup, NoSetupScriptEndsWithOneAndSaysWhere)
{
    ProgramDir dir;
    dir.write("start.nut", "print(\"started\\n\"); return 0;");
    QvTest::ProgramResult result = runProgram(dir.path());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output, "");
    // start.nut would print "started", so empty output shows the run stopped before it. The
    // message names the exact folder.
    EXPECT_EQ(result.errors, "quorvantis: no setup.nut found in " + dir.path().string() + "\n");
    EXPECT_FALSE(dir.exists("error.txt"));
}

TEST(Startup, FailingSetupScriptEndsWithOneAndSaysWhereItBroke)
{
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"width = ;", "setup.nut line 1: expression expected"},
        {"title = \"x\";\n\nthrow \"no\";", "setup.nut line 3: no"},
        {"Graphics.getScreenCanvas();", "setup.nut line 1: the index 'Graphics' does not exist"},
        // The innermost line of the script, not the line of the call.
        {"function f() {\n  x.y = 1;\n}\nf();", "setup.nut line 2: the index 'x' does not exist"},
        {"print(\"x\"); local t = {}; t.y.z = 1;", "setup.nut line 1: the index 'y' does not exist"},
    };
    // Each case must give exactly one line on standard error, with no output and no error.txt.
    for (const Case& c : cases) {
        ProgramDir dir;
        dir.write("setup.nut", c.script);
        dir.write("start.nut", "print(\"started\\n\"); return 0;");
        QvTest::ProgramResult result = runProgram(dir.path());
        EXPECT_EQ(result.exitCode, 1) << c.script;
        EXPECT_EQ(result.output, "") << c.script;
        EXPECT_EQ(result.errors, std::string("quorvantis: ") + c.error + "\n") << c.script;
        EXPECT_FALSE(dir.exists("error.txt")) << "the setup machine writes no report: " << c.script;
    }
}

TEST(Startup, MissingRootDirectoryEndsWithOne)
{
    // A --root folder that does not exist.
    QvTest::ProgramResult missing = runProgram("/nonexistent/qv-program");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.errors, "quorvantis: no folder /nonexistent/qv-program\n");
    // --root given as the last argument, with no value after it.
    QvTest::ProgramProcess noDir(QvTest::quorvantisPath(), {"--root"});
    QvTest::ProgramResult result = noDir.wait();
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.errors, "quorvantis: --root needs a value (quorvantis --help shows the usage)\n");
}

TEST(Startup, WithoutAProgramHelpAndVersionAnswer)
{
    // The build folder holds no program, so the executable reads its options.
    QvTest::ProgramProcess help(QvTest::quorvantisPath(), {"--help"});
    QvTest::ProgramResult usage = help.wait();
    EXPECT_EQ(usage.exitCode, 0);
    // rfind from position 0 can only match at the start, so this tests that the output begins with
    // the usage line.
    EXPECT_EQ(usage.output.rfind("usage: quorvantis [--root DIR]", 0), 0u) << usage.output;
    EXPECT_EQ(usage.errors, "");

    QvTest::ProgramProcess version(QvTest::quorvantisPath(), {"--version"});
    QvTest::ProgramResult answer = version.wait();
    EXPECT_EQ(answer.exitCode, 0);
    // The whole output must be "quorvantis", three dotted numbers and a newline.
    EXPECT_TRUE(std::regex_match(answer.output, std::regex("quorvantis [0-9]+\\.[0-9]+\\.[0-9]+\n"))) << answer.output;

    // Anything else without --root is looked for beside the executable and not found.
    QvTest::ProgramProcess bare(QvTest::quorvantisPath(), {"x"});
    QvTest::ProgramResult missing = bare.wait();
    EXPECT_EQ(missing.exitCode, 1);
    // The QV_BINARY_DIR literal is joined to the strings around it at compile time, so the message
    // must name the build folder.
    EXPECT_NE(missing.errors.find("no setup.nut found in " QV_BINARY_DIR " (quorvantis --root DIR runs the program in DIR)"),
              std::string::npos)
        << missing.errors;
}

TEST(Startup, WindowThatCannotOpenSaysWhy)
{
    ProgramDir dir;
    dir.write("setup.nut", "width = 320; height = 200;");
    dir.write("start.nut", "return 0;");
    // Runs with no extra arguments, a 30-second limit and SDL_VIDEODRIVER naming a driver that
    // does not exist. Only the prefix, with the size taken from setup.nut, is checked; the reason
    // after it is not.
    QvTest::ProgramResult result = runProgram(dir.path(), {}, std::chrono::seconds(30), {"SDL_VIDEODRIVER=no-such-driver"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.errors.rfind("quorvantis: cannot open a 320 x 200 window: ", 0), 0u) << result.errors;
}

TEST(Startup, ReturnValueIsTheExitCode)
{
    ProgramDir dir(programs() / "return-three");
    QvTest::ProgramResult result = runProgram(dir.path());
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.output, "frame one\n");
}

TEST(Startup, UncaughtErrorEndsWith99999AndIsReported)
{
    ProgramDir dir(programs() / "uncaught-error");
    // The stale report is written first; after the run it must be gone, replaced by a report that
    // mentions boom and ends its lines in CR LF.
    dir.write("error.txt", "an earlier run's report");
    QvTest::ProgramResult result = runProgram(dir.path());
    EXPECT_EQ(result.exitCode, exitStatus(99999));
    std::string report = dir.read("error.txt");
    EXPECT_NE(report.find("boom"), std::string::npos) << report;
    EXPECT_EQ(report.find("an earlier run"), std::string::npos) << "the first error empties the report";
    EXPECT_NE(report.find("\r\n"), std::string::npos) << "lines end in CR LF";
}

TEST(Startup, MissingStartScriptEndsWithZero)
{
    ProgramDir dir(programs() / "no-start");
    QvTest::ProgramResult result = runProgram(dir.path());
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_FALSE(dir.exists("error.txt"));
}

TEST(Startup, SetupKeysAndCommandLineReachTheScript)
{
    ProgramDir dir(programs() / "keys");
    // The arguments must reach the script's cmdline unchanged, including spaces, backslashes and
    // quotes; the keys program prints one per line.
    QvTest::ProgramResult result = runProgram(dir.path(), {"x", "y z", "D:\\data\\", "say \"hi\""});
    EXPECT_EQ(result.exitCode, 5);
    EXPECT_EQ(result.output, "DEBUG true bool\nCONSOLE false\narg x\narg y z\narg D:\\data\\\narg say \"hi\"\n");
}

// The setup's lists are file names, never source text: "\\" separates directories, and a name
// with quotes and code in it is only a file that does not exist.
TEST(Startup, ListedScriptNamesAreOnlyNames)
{
    ProgramDir dir;
    // After C++ and Squirrel unescaping, the first name is lib\actors.nut, found as
    // lib/actors.nut. The second is x"); print("injected"); //, whose quotes and code are only
    // part of a file name.
    dir.write("setup.nut", "scripts = [\"lib\\\\actors.nut\", \"x\\\"); print(\\\"injected\\\"); //\"];");
    dir.write("lib/actors.nut", "print(\"actors\\n\");");
    dir.write("start.nut", "print(\"start\\n\");");
    QvTest::ProgramResult result = runProgram(dir.path());
    EXPECT_EQ(result.exitCode, 99999 & 0xFF); // a listed script that is missing is an error
    // Only the listed script printed. start.nut never ran, and "injected" never appeared.
    EXPECT_EQ(result.output, "actors\n");
    EXPECT_NE(dir.read("error.txt").find("'x\"); print(\"injected\"); //' is not found"), std::string::npos)
        << dir.read("error.txt");
}

// Whatever root table the script sets, exit() and the exit handlers work in the one the host
// made; a root table that is no table is refused with an error the script can catch.
TEST(Startup, ReplacedRootTableLeavesExitAndItsHandlersWorking)
{
    struct Case {
        const char* start;
        int exitCode;
        const char* output;
    };
    const Case cases[] = {
        {"setroottable({}); exit(3);", 3, ""},
        {"exit_handlers.add(@() print(\"handler\\n\")); setroottable({ x = 1 }); halt(); exit(6);", 6, "handler\n"},
        {"exit_handlers.add(@() print(\"handler\\n\")); setroottable({}); return 5;", 5, "handler\n"},
        {"try { setroottable(null); } catch (e) { print(e + \"\\n\"); } setroottable(null);", exitStatus(99999),
         "setroottable: the root table must be a table\n"},
    };
    // A zero signal shows that no case crashed the process. error.txt is required to be absent
    // only when the expected code is not the script-error one.
    for (const Case& c : cases) {
        ProgramDir dir;
        dir.write("setup.nut", "");
        dir.write("start.nut", c.start);
        QvTest::ProgramResult result = runProgram(dir.path());
        EXPECT_EQ(result.signal, 0) << c.start;
        EXPECT_EQ(result.exitCode, c.exitCode) << c.start;
        EXPECT_EQ(result.output, c.output) << c.start;
        if (c.exitCode != exitStatus(99999)) {
            EXPECT_FALSE(dir.exists("error.txt")) << c.start << dir.read("error.txt");
        }
    }
}

TEST(Startup, DebugDefaultsToFalse)
{
    ProgramDir dir;
    dir.write("setup.nut", "");
    // setup.nut leaves debug unset, so DEBUG is false and the script returns 4.
    dir.write("start.nut", "return DEBUG ? 2 : 4;");
    EXPECT_EQ(runProgram(dir.path()).exitCode, 4);
}

TEST(Startup, ScriptErrorAfterExitCodeKeepsFirstReportLines)
{
    // A second error in the same run is appended below the first.
    ProgramDir dir;
    dir.write("setup.nut", "");
    // _on_exit_ runs after the uncaught "first" and throws again; both must be in the report, with
    // "second" below.
    dir.write("start.nut", "function _on_exit_() { throw \"second\"; } throw \"first\";");
    EXPECT_EQ(runProgram(dir.path()).exitCode, exitStatus(99999));
    std::string report = dir.read("error.txt");
    ASSERT_NE(report.find("first"), std::string::npos);
    EXPECT_GT(report.find("second"), report.find("first"));
}

// Converts text to the byte vector ArchiveWriter takes.
std::vector<uint8_t> bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

// A copy of the executable in dir under name, with an archive appended when one is given.
std::filesystem::path copyExecutable(const ProgramDir& dir, const std::string& name,
                                     const std::vector<uint8_t>& archive = {})
{
    std::filesystem::path target = dir.path() / name;
    // The whole executable is read into memory, and the archive and its trailer are appended to
    // that copy, not to the original.
    std::string image = QvTest::readFileBytes(QvTest::quorvantisPath());
    if (!archive.empty()) {
        // The trailer is built from the image size, where the archive begins, and the archive
        // size. Both are cast to 32 bits.
        std::vector<uint8_t> trailer = Qva::ArchiveWriter::linkedDataTrailer(
            static_cast<uint32_t>(image.size()), static_cast<uint32_t>(archive.size()));
        image.append(archive.begin(), archive.end());
        image.append(trailer.begin(), trailer.end());
    }
    dir.write(name, image);
    // owner_all lets the copy be run.
    std::filesystem::permissions(target, std::filesystem::perms::owner_all);
    return target;
}

TEST(Startup, WithoutArgumentsRunsTheProgramBesideTheExecutable)
{
    ProgramDir dir;
    dir.write("setup.nut", "");
    // With no arguments cmdline has one entry; with the four below it has five, so every option
    // reaches the program.
    dir.write("start.nut", "print(cmdline.len() + \"\\n\"); return 12;");
    QvTest::ProgramProcess copied(copyExecutable(dir, "game").string(), {});
    QvTest::ProgramResult result = copied.wait();
    EXPECT_EQ(result.exitCode, 12);
    EXPECT_EQ(result.output, "1\n");

    // With a program beside it the executable reads no options: every argument is the program's.
    QvTest::ProgramProcess withArgs((dir.path() / "game").string(), {"--help", "--root", "/nonexistent", "--version"});
    EXPECT_EQ(withArgs.wait().output, "5\n");
}

TEST(Startup, LinkedDataBlockComesBeforeTheDirectory)
{
    Qva::ArchiveWriter archive;
    archive.addFile(u"setup.nut", bytes("title = \"fused\";"));
    archive.addFile(u"start.nut", bytes("return 21;"));
    ProgramDir dir;
    dir.write("setup.nut", "throw \"the one beside the executable\";");
    dir.write("start.nut", "return 22;");
    // The archive inside the executable wins: its start.nut returns 21. The setup.nut beside it
    // would throw, and the start.nut beside it would return 22.
    QvTest::ProgramProcess fused(copyExecutable(dir, "game", archive.build()).string(), {});
    EXPECT_EQ(fused.wait().exitCode, 21);

    // A program inside the executable alone makes --version the program's own argument too.
    ProgramDir alone;
    // The folder alone is empty, so the program comes only from inside the executable. --version
    // prints nothing, and the run ends with 21.
    QvTest::ProgramProcess shipped(copyExecutable(alone, "game", archive.build()).string(), {"--version"});
    QvTest::ProgramResult result = shipped.wait();
    EXPECT_EQ(result.exitCode, 21);
    EXPECT_EQ(result.output, "");
}

TEST(Startup, ScriptsAreFoundInArchivesBesideTheProgram)
{
    Qva::ArchiveWriter archive;
    archive.addFile(u"start.nut", bytes("return 23;"));
    ProgramDir dir;
    dir.write("setup.nut", "");
    std::vector<uint8_t> built = archive.build();
    // Only data.qva holds start.nut; an exit code of 23 shows it was found there.
    dir.write("data.qva", std::string(built.begin(), built.end()));
    EXPECT_EQ(runProgram(dir.path()).exitCode, 23);
}

// Runs the looping program of tests/programs/host/until-stopped with this setup.
class RunningInstance {
public:
    // Copies the until-stopped start.nut, writes this setup and starts the process without waiting
    // for it.
    explicit RunningInstance(const std::string& setup)
    {
        std::filesystem::copy(programs() / "until-stopped" / "start.nut", dir.path() / "start.nut");
        dir.write("setup.nut", setup);
        process = QvTest::startProgram(dir.path());
    }
    // Waits for ready.txt to appear in the folder.
    bool waitUntilRunning() { return QvTest::waitForFile(dir.path() / "ready.txt"); }
    QvTest::ProgramResult stop()
    {
        // Writes stop.txt and then waits for the process; the tests expect it to end with 5.
        dir.write("stop.txt", "");
        return process->wait();
    }

    // Members are destroyed in reverse order, so process is destroyed before dir.
    ProgramDir dir;
    std::unique_ptr<QvTest::ProgramProcess> process;
};

std::string setupFor(const std::string& id, bool single)
{
    // For example, setupFor("a", true) gives ID = "a"; single = true;.
    return "ID = \"" + id + "\"; single = " + (single ? "true" : "false") + ";";
}

TEST(Startup, ClosingTheWindowEndsWithZeroAfterTheExitHandlers)
{
    // SIGTERM reaches the window as a close request; headless, it counts as confirmed.
    RunningInstance first(setupFor(uniqueId("close"), false));
    ASSERT_TRUE(first.waitUntilRunning());
    ASSERT_TRUE(first.process->signal(SIGTERM));
    // Output of "exit handler" shows the handlers ran before the run ended with zero.
    QvTest::ProgramResult result = first.process->wait();
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, "exit handler\n");
}

TEST(Startup, SecondSingleInstanceEndsWithOne)
{
    std::string id = uniqueId("single");
    RunningInstance first(setupFor(id, true));
    ASSERT_TRUE(first.waitUntilRunning());

    ProgramDir second;
    second.write("setup.nut", setupFor(id, true));
    second.write("start.nut", "print(\"second runs\\n\"); return 0;");
    // The refused second instance runs nothing of start.nut, ends with 1 and gives exactly this
    // message.
    QvTest::ProgramResult refused = runProgram(second.path());
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.output, "");
    EXPECT_EQ(refused.errors, "quorvantis: another instance of " + id + " is running (setup.nut asks for a single one)\n");

    // The first one is undisturbed and ends normally.
    QvTest::ProgramResult result = first.stop();
    EXPECT_EQ(result.exitCode, 5);
    EXPECT_EQ(result.output, "exit handler\n");

    // Once the first has ended, a new instance runs.
    EXPECT_EQ(runProgram(second.path()).exitCode, 0);
}

TEST(Startup, SecondSingleInstanceAsksTheFirstToComeToTheFront)
{
    // This test process plays the first instance.
    std::string id = uniqueId("front");
    // The ID is widened byte by byte, which keeps its ASCII characters; isFirst() shows this
    // process holds the ID.
    std::shared_ptr<QvFrame::IMonitor> monitor = QvFrame::createMonitor(std::u16string(id.begin(), id.end()));
    ASSERT_TRUE(monitor->isFirst());
    ProgramDir second;
    second.write("setup.nut", setupFor(id, true));
    second.write("start.nut", "return 0;");
    EXPECT_EQ(runProgram(second.path()).exitCode, 1);
    // The refused second instance must leave a restore request for this process to take.
    EXPECT_TRUE(monitor->takeRestoreRequest());
}

TEST(Startup, InstancesRunSideBySideUnlessSingleWithTheSameId)
{
    struct Pair {
        const char* name;
        bool sameId;
        bool single;
    };
    // First, different IDs, both single; second, the same ID without single. In both the second
    // runs to 6 while the first is running, and the first then stops with 5.
    for (Pair pair : {Pair{"different-ids", false, true}, Pair{"not-single", true, false}}) {
        RunningInstance first(setupFor(uniqueId(std::string(pair.name) + "-a"), pair.single));
        ASSERT_TRUE(first.waitUntilRunning());
        ProgramDir second;
        std::string secondId = uniqueId(std::string(pair.name) + (pair.sameId ? "-a" : "-b"));
        second.write("setup.nut", setupFor(secondId, pair.single));
        second.write("start.nut", "return 6;");
        EXPECT_EQ(runProgram(second.path()).exitCode, 6) << pair.name;
        EXPECT_EQ(first.stop().exitCode, 5) << pair.name;
    }
}

} // namespace
