// The Util library's native part from scripts: what onLoad registers, Util.Timer's stop,
// start, set and reset rules, Util.Fps's allocator and a rate of 0, and Util.fwait giving
// the frame back before it waits.
#include "UtilTestSupport.h"

using QvTest::ScriptCase;

namespace {

class LibUtil : public QvTest::UtilMachine {
protected:
    void expectCases(std::initializer_list<ScriptCase> cases)
    {
        for (const ScriptCase& c : cases)
            EXPECT_EQ(run(c.body), c.expected) << c.body;
    }
};

TEST_F(LibUtil, RegistersTheTableAndRunsItsScript)
{
    expectCases({
        {"return typeof Util.Timer + \" \" + typeof Util.Fps + \" \" + typeof Util.serialize_;", "class class function"},
        {"return Util.g_quorvantis_fps instanceof Util.Fps;", "true"},
        {"return Util.g_quorvantis_fps.getFps();", "60"},
        {"return SERIALIZE_MARKER_ARRAY + SERIALIZE_MARKER_TABLE + SERIALIZE_MARKER_INSTANCE + SERIALIZE_MARKER_REF;",
         "@A#^r%Y@T#^a%B@I#^n%S@R#^e%F"},
        {"return typeof Util.fwait + \" \" + typeof Util.RingBuffer + \" \" + typeof Util.deserialize_;",
         "function class function"},
        {"return Util.serialize_();", "error: wrong number of parameters"},
        {"return Util.serialize_(1, 2);", "error: wrong number of parameters"},
    });
}

TEST_F(LibUtil, TimerStopStartSetReset)
{
    expectCases({
        {"local t = Util.Timer(); return t.isStopped() + \" \" + (t.get() >= 0);", "false true"},
        {"local t = Util.Timer(1, 2, 3); return t.isStopped();", "false"},  // reads no arguments
        // Stopped, the time stays where it was.
        {"local t = Util.Timer(); t.stop(); local a = t.get(); ::sleep(3); return t.isStopped() + \" \" + (t.get() == a);",
         "true true"},
        {"local t = Util.Timer(); t.stop(); t.set(5000); ::sleep(3); return t.get() + \" \" + t.isStopped();",
         "5000 true"},
        {"local t = Util.Timer(); t.stop(); t.set(5000); t.start(); return (t.get() >= 5000) + \" \" + t.isStopped();",
         "true false"},
        // A second stop keeps the stored time; start on a running timer changes nothing.
        {"local t = Util.Timer(); t.stop(); t.set(100); t.stop(); return t.get();", "100"},
        {"local t = Util.Timer(); t.set(100000); t.start(); return (t.get() >= 100000) + \" \" + t.isStopped();",
         "true false"},
        {"local t = Util.Timer(); t.set(5000); t.stop(); t.reset(); return t.get() + \" \" + t.isStopped();", "0 true"},
        {"local t = Util.Timer(); t.set(5000); t.reset(); return t.get() < 5000;", "true"},
        {"local t = Util.Timer(); return [t.set(1), t.stop(), t.start(), t.reset()].find(true) == null;", "true"},
    });
}

TEST_F(LibUtil, FpsAllocatorAndMethods)
{
    expectCases({
        {"return Util.Fps(0).wait();", "false"},
        {"return Util.Fps(60.0).getFps();", "60"},
        {"return Util.Fps(30).getFps();", "30"},
        {"local f = Util.Fps(30); return f.setFps(0) + \" \" + f.getFps() + \" \" + f.wait();", "true 0 false"},
        {"return Util.Fps();", "error: wrong number of parameters"},
        {"return Util.Fps(1, 2);", "error: wrong number of parameters"},
        {"return Util.Fps(\"60\");", "error: wrong number of parameters"},
    });
}

// fwait ends the frame first (halt suspends the script's coroutine) and waits on the shared
// limiter only when resumed; a rate of 0 waits for nothing.
TEST_F(LibUtil, FwaitGivesTheFrameBackThenWaits)
{
    expectCases({
        {"local steps = [];"
         "local co = ::newthread(function() { Util.fwait(0); steps.append(\"resumed\"); return \"done\"; });"
         "co.call();"
         "steps.append(co.getstatus() + \" \" + Util.g_quorvantis_fps.getFps());"
         "steps.append(co.wakeup());"
         "return steps.reduce(@(a, b) a + \", \" + b);",
         "suspended 0, resumed, done"},
        {"Util.g_quorvantis_fps.setFps(0);"
         "local co = ::newthread(function() { Util.fwait(0.0); return Util.g_quorvantis_fps.getFps(); });"
         "co.call(); return co.wakeup();", "0"},
    });
}

} // namespace
