// The Util built-in script on a real machine: the serializer classes (round trips, shared
// references, marker strings, instances, values that contain themselves, bad keys), the
// counters' wrap and clamp rules and the ring buffer.
#include "UtilTestSupport.h"

using QvTest::ScriptCase;

namespace {

// Fixture for the Util script tests: on top of UtilMachine it defines a class that can be
// serialized and two helpers, and each test then runs a list of script bodies and compares their
// text results.
class UtilScript : public QvTest::UtilMachine {
protected:
    // The base SetUp has to run first, because it opens the machine and loads Util before the
    // script below is compiled on it.
    void SetUp() override
    {
        // Pair__.serialize_process is the one method used in both directions: o.process writes a
        // field and returns it on a serializer, and returns the next value read on a deserializer
        // (see the step-by-step test). So assigning each field back works for both. again__ makes
        // a full round trip through the serialized text.
        UtilMachine::SetUp();
        // A class that takes part in serialization, reachable from the root table.
        ASSERT_TRUE(Quorvantis::Script::runText(m_vm, uR"nut(
            class Pair__ {
                first = null;
                second = null;
                constructor() {}
                function serialize_class() { return "Pair__"; }
                function serialize_process(o) {
                    first = o.process(first);
                    second = o.process(second);
                }
                function show() { return "Pair(" + show__(first) + "," + show__(second) + ")"; }
            }
            function pair__(a, b) { local p = Pair__(); p.first = a; p.second = b; return p; }
            function again__(v) { return Util.deserialize(Util.serialize(v)); }
        )nut"));
    }

    // Each case runs on its own. EXPECT (not ASSERT) lets every case run after a failure, and the
    // streamed body tells which case failed.
    void expectCases(std::initializer_list<ScriptCase> cases)
    {
        for (const ScriptCase& c : cases)
            EXPECT_EQ(run(c.body), c.expected) << c.body;
    }
};

TEST_F(UtilScript, ValuesSurviveARoundTrip)
{
    // The string case holds a quote, a newline and a backslash. show__ adds only the outer quotes
    // and escapes nothing, so the expected text holds those raw characters. {[3] = null} shows
    // that an integer key with a null value is kept.
    expectCases({
        {"return show__(again__(null));", "null"},
        {"return show__(again__(-12));", "-12"},
        {"return show__(again__(\"a\\\"b\\nc\\\\d\"));", "\"a\"b\nc\\d\""},
        {"return show__(again__([1, \"a\", {x = [true, null]}, 2.5]));", "[1,\"a\",{\"x\":[true,null]},2.5f]"},
        {"return show__(again__({[3] = null, s = {}}));", "{3:null,\"s\":{}}"},
        // Floats keep six significant digits; one without a fraction comes back as an integer.
        {"local v = again__(3.0); return typeof v + \" \" + v;", "integer 3"},
        {"return show__(again__(3.14159265));", "3.14159f"},
        {"return show__(again__([]));", "[]"},
    });
}

TEST_F(UtilScript, SharedObjectsAreRebuiltAsOne)
{
    // The last case fits a layout of marker, id and count for each container: the array takes
    // entries 0–2, the empty table 3–5, and the second t only a reference marker and id at 6–7,
    // which makes 8 entries.
    expectCases({
        {"local t = {a = 1}; local r = again__([t, t]); r[0].a = 5; return r[1].a + \" \" + (r[0] != t);",
         "5 true"},
        {"local a = [1]; local r = again__({p = a, q = {r = a}}); return r.p == r.q.r;", "true"},
        {"local p = pair__(1, 2); local r = again__([p, p]); return (r[0] == r[1]) + \" \" + r[0].show();",
         "true Pair(1,2)"},
        // The second occurrence is written as a reference, not again in full.
        {"local t = {}; local s = Util.Serializer(); s.push([t, t]);"
         "return s.m_buffer.len() + \" \" + (s.m_buffer[6] == SERIALIZE_MARKER_REF);", "8 true"},
    });
}

TEST_F(UtilScript, MarkerStringsInsideValuesStayStrings)
{
    // Marker strings used as plain values, as table keys and as instance fields all come back as
    // strings. So does a string that is only the start of a marker.
    expectCases({
        {"return show__(again__(SERIALIZE_MARKER_ARRAY));", "\"@A#^r%Y\""},
        {"return show__(again__([SERIALIZE_MARKER_TABLE, SERIALIZE_MARKER_INSTANCE, SERIALIZE_MARKER_REF,"
         " SERIALIZE_MARKER_STRING, \"@A#^r%\"]));",
         "[\"@T#^a%B\",\"@I#^n%S\",\"@R#^e%F\",\"@S#^t%R\",\"@A#^r%\"]"},
        {"return show__(again__({[SERIALIZE_MARKER_REF] = SERIALIZE_MARKER_ARRAY}));", "{\"@R#^e%F\":\"@A#^r%Y\"}"},
        {"return show__(again__(pair__(SERIALIZE_MARKER_REF, [SERIALIZE_MARKER_TABLE])));",
         "Pair(\"@R#^e%F\",[\"@T#^a%B\"])"},
    });
}

TEST_F(UtilScript, InstancesGoThroughTheirOwnProcess)
{
    // The last case replaces the 6 characters of "Pair__" in the text with an unknown name.
    // Deserializing then fails at the class lookup instead of giving a table. A class with no
    // serialize_class fails earlier, on the serializing side.
    expectCases({
        {"return show__(again__(pair__(pair__(1, \"x\"), {k = [2]})));", "Pair(Pair(1,\"x\"),{\"k\":[2]})"},
        {"local r = again__(pair__(1, 2)); return r instanceof Pair__;", "true"},
        // The serializer and the deserializer tell themselves apart.
        {"local s = Util.Serializer(); local d = Util.Deserializer(\"[]\");"
         "return s.isSerializer() + \" \" + s.isDeserializer() + \" \" + d.isSerializer() + \" \" + d.isDeserializer();",
         "true false false true"},
        {"class NoClass__ { function serialize_process(o) {} } try { Util.serialize(NoClass__()); }"
         " catch (e) { return e; }", "the index 'serialize_class' does not exist"},
        {"local text = Util.serialize(pair__(1, 2)).slice(0);"
         "text = text.slice(0, text.find(\"Pair__\")) + \"Missing__\" + text.slice(text.find(\"Pair__\") + 6);"
         "try { Util.deserialize(text); } catch (e) { return e; }", "Util.Deserializer: no class named 'Missing__'"},
    });
}

TEST_F(UtilScript, SerializerAndDeserializerStepByStep)
{
    // push and process both append to the same sequence. pop and process(null) read it back in
    // order: 1, then "two", then [3]. The flat text ends each item with a comma, as in "[7,]".
    // reset empties the serializer, or gives the deserializer new text. deserialize_ reads the
    // nested text form, and "[1," fails at character 3, where the text ends.
    expectCases({
        {"local s = Util.Serializer(); s.push(1); s.push(\"two\"); s.process([3]);"
         "local d = Util.Deserializer(s.serialize());"
         "return d.pop() + \" \" + d.process(null) + \" \" + show__(d.pop());", "1 two [3]"},
        {"local s = Util.Serializer(); return s.process(7) + \" \" + s.serialize();", "7 [7,]"},
        {"local s = Util.Serializer(); s.push(1); s.reset(); s.push(2); return s.serialize();", "[2,]"},
        {"local d = Util.Deserializer(\"[1,2,]\"); d.pop(); d.reset(\"[5,]\"); return d.pop();", "5"},
        {"return Util.deserialize_(\"{\\\"a\\\":[1,],}\").a[0];", "1"},
        {"try { Util.deserialize_(\"[1,\"); } catch (e) { return e; }", "Util.deserialize_: not a serialized value at character 3"},
        {"return Util.serialize(\"x\");", "[\"x\",]"},
    });
}

// Ids are the objects' texts, which hold their addresses: a temporary freed while the
// serializer is still writing must not lend its id to the next one.
TEST_F(UtilScript, TemporariesKeepTheirOwnIds)
{
    // The sum of i from 0 to 199 is 199*200/2 = 19900. If a freed array's id were reused, a later
    // pop would get the wrong array and the sum would change. The second case checks that the
    // array stays alive after its function returns, because the serializer still holds it.
    expectCases({
        {"local s = Util.Serializer(); for (local i = 0; i < 200; ++i) s.push([i]);"
         "local d = Util.Deserializer(s.serialize()); local sum = 0;"
         "for (local i = 0; i < 200; ++i) sum += d.pop()[0];"
         "return sum;", "19900"},
        // The serializer holds what it wrote, so no address can be reused meanwhile.
        {"local s = Util.Serializer(); local w = null;"
         "(function() { local a = [1]; w = a.weakref(); s.push(a); })();"
         "return w.ref() != null;", "true"},
    });
}

TEST_F(UtilScript, BrokenDataFailsWithAnError)
{
    // The array claims 1000000000000 elements, but the buffer has only indices 0–3, so reading
    // stops with a missing index 4. A reference to an id never written ("nothing") fails the same
    // way.
    expectCases({
        // A length far beyond the data runs out of data, not of memory.
        {"try { Util.deserialize(\"[\\\"@A#^r%Y\\\",\\\"id\\\",1000000000000,1,]\"); } catch (e) { return e; }",
         "the index '4' does not exist"},
        {"try { Util.deserialize(\"[\\\"@R#^e%F\\\",\\\"nothing\\\",]\"); } catch (e) { return e; }",
         "the index 'nothing' does not exist"},
    });
}

TEST_F(UtilScript, ValuesThatContainThemselvesStopWithAnError)
{
    // All Serializer paths share this message, while serialize_ reports under its own name. Unlike
    // the shared references above, these values reach themselves.
    const char* expected = "error: Util.Serializer: value contains itself";
    // The cycles are a table holding itself, an array holding itself, two tables holding each
    // other under an array, and an instance reached through an array in its field.
    expectCases({
        {"local t = {}; t.self <- t; return Util.serialize(t);", expected},
        {"local a = [1]; a.append(a); return Util.serialize(a);", expected},
        {"local a = {}; local b = {a = a}; a.b <- b; return Util.serialize([a]);", expected},
        {"local p = Pair__(); p.first = [p]; return Util.serialize(p);", expected},
        {"local t = {}; t.self <- t; return Util.serialize_(t);", "error: Util.serialize_: value contains itself"},
    });
}

TEST_F(UtilScript, KeysWithoutATextFormAreRefused)
{
    // The flat serializer refuses float keys and array keys, even when nested. serialize_ writes a
    // string key with a quote, escaping it, but refuses a boolean key.
    expectCases({
        {"return Util.serialize({[1.5] = 1});", "error: Util.Serializer: table key cannot be written"},
        {"return Util.serialize({a = {[[]] = 1}});", "error: Util.Serializer: table key cannot be written"},
        {"return Util.serialize_({[\"a\\\"b\"] = 1});", "{\"a\\\"b\":1,}"},
        {"return Util.serialize_({[true] = 1});", "error: Util.serialize_: table key cannot be written"},
        // Through the flat buffer, any string key comes back as it was.
        {"return show__(again__({[\"a\\\"b\\\\c\\nd\"] = 1}));", "{\"a\"b\\c\nd\":1}"},
    });
}

TEST_F(UtilScript, Counters)
{
    // Counter starts at 0 and steps by 1: 0+1+5-1 = 5, and (10-4)*2 = 12. LoopCounter(min, max,
    // value) starts at min when no value is given and wraps over max-min+1 values. 0..3 has 4
    // values, so 2+3 = 5 gives 1, dec from 0 gives 3, and inc(-5) from 0 gives 3. -2..2 has 5
    // values, so 2+1 gives -2. In the large case the net step is -1, so 0 gives 3. 0.5..2.5 holds
    // 0.5, 1.5 and 2.5, so three steps return to 0.5. StopCounter clamps instead: 0+10 gives 3,
    // 1-5 gives 0, and then 0+2 gives 2. ReverseCounter swaps inc and dec: 5-1+3 = 7. On a
    // StopCounter, dec(9) clamps to 3, and set passes through unchanged. Cloning the
    // ReverseCounter gives a separate inner counter, so r keeps 1 while the clone goes to 0.
    expectCases({
        {"local c = Util.Counter(); c.inc(); c.inc(5); c.dec(); return c.get();", "5"},
        {"local c = Util.Counter(10); c.dec(4); c.set(c.get() * 2); return c.get();", "12"},
        {"local c = Util.Counter(1); local d = clone c; d.inc(); return c.get() + \" \" + d.get();", "1 2"},
        {"local c = Util.LoopCounter(0, 3); return c.get() + \" \" + c.getMin() + \" \" + c.getMax();", "0 0 3"},
        {"local c = Util.LoopCounter(0, 3, 2); local a = c.get(); c.inc(3); return a + \" \" + c.get();", "2 1"},
        {"local c = Util.LoopCounter(0, 3, 0); c.dec(); return c.get();", "3"},
        {"local c = Util.LoopCounter(0, 3, 0); c.inc(-5); return c.get();", "3"},
        {"local c = Util.LoopCounter(-2, 2, 2); c.inc(); return c.get();", "-2"},
        {"local c = Util.LoopCounter(0, 3, 1); c.inc(0); return c.get();", "1"},
        // A large step gives the same result as stepping one unit at a time, at once.
        {"local c = Util.LoopCounter(0, 3, 0); c.inc(1000000000001); c.dec(1000000000002); return c.get();", "3"},
        {"local c = Util.LoopCounter(0.5, 2.5, 0.5); c.inc(3); return c.get();", "0.5"},
        {"local c = Util.LoopCounter(5, 5); c.inc(7); return c.get();", "5"},
        {"local c = Util.LoopCounter(0, 3, 2); local d = clone c; d.inc(); return c.get() + \" \" + d.get() + \" \" + d.getMax();",
         "2 3 3"},
        {"Util.LoopCounter(3, 1);", "error: Util.LoopCounter: min > max"},
        {"Util.LoopCounter(0, 3, 4);", "error: Util.LoopCounter: value is out range"},
        {"Util.LoopCounter(0, 3, -1);", "error: Util.LoopCounter: value is out range"},
        {"Util.LoopCounter(0, 3).set(4);", "error: Util.LoopCounter: value is out range"},
        {"local c = Util.StopCounter(0, 3); c.inc(10); return c.get();", "3"},
        {"local c = Util.StopCounter(0, 3, 2); c.dec(10); return c.get();", "0"},
        {"local c = Util.StopCounter(0, 3, 1); c.inc(-5); local a = c.get(); c.dec(-2); return a + \" \" + c.get();", "0 2"},
        {"local c = Util.StopCounter(0, 3); c.set(3); return c.get() + \" \" + c.getMin() + \" \" + c.getMax();", "3 0 3"},
        {"Util.StopCounter(3, 1);", "error: Util.StopCounter: min > max"},
        {"Util.StopCounter(0, 3, 9);", "error: Util.StopCounter: value is out range"},
        {"Util.StopCounter(0, 3).set(-1);", "error: Util.StopCounter: value is out range"},
        {"local r = Util.ReverseCounter(Util.Counter(5)); r.inc(); r.dec(3); return r.get();", "7"},
        {"local r = Util.ReverseCounter(Util.LoopCounter(0, 3, 0)); r.inc(); return r.get();", "3"},
        {"local r = Util.ReverseCounter(Util.StopCounter(0, 3, 0)); r.dec(9); r.set(1); return r.get();", "1"},
        {"local r = Util.ReverseCounter(Util.Counter(1)); local c = clone r; c.inc(); return r.get() + \" \" + c.get();",
         "1 0"},
    });
}

TEST_F(UtilScript, RingBuffer)
{
    // With capacity 3, each append past 3 drops the oldest value. top is the oldest value and
    // bottom the newest, and get counts from top over 0..len-1. Appending 1..7 leaves [5,6,7]. top
    // and bottom fail on an empty buffer. clear empties the buffer but keeps its capacity.
    expectCases({
        {"local b = Util.RingBuffer(3); foreach (v in [1, 2, 3, 4]) b.append(v);"
         "return b.len() + \" \" + b.top() + \" \" + b.bottom() + \" \" + show__(b.toArray());", "3 2 4 [2,3,4]"},
        {"local b = Util.RingBuffer(3); foreach (v in [1, 2, 3, 4]) b.append(v); return b.get(3);",
         "error: out of range"},
        {"local b = Util.RingBuffer(3); b.append(1); return b.get(-1);", "error: out of range"},
        {"local b = Util.RingBuffer(3); return b.len() + \" \" + show__(b.toArray()) + \" \" + b.getCapacity();",
         "0 [] 3"},
        {"return Util.RingBuffer(3).top();", "error: out of range"},
        {"return Util.RingBuffer(3).bottom();", "error: out of range"},
        {"local b = Util.RingBuffer(3); b.append(1); b.append(2);"
         "return b.len() + \" \" + b.top() + \" \" + b.bottom() + \" \" + b.get(1);", "2 1 2 2"},
        {"local b = Util.RingBuffer(3); b.append(1); b.append(2); b.append(3);"
         "return b.len() + \" \" + show__(b.toArray());", "3 [1,2,3]"},
        {"local b = Util.RingBuffer(3); foreach (v in [1, 2, 3, 4, 5, 6, 7]) b.append(v);"
         "return show__(b.toArray()) + \" \" + b.get(0) + \" \" + b.get(2);", "[5,6,7] 5 7"},
        {"local b = Util.RingBuffer(3); foreach (v in [1, 2, 3, 4]) b.append(v); b.clear(); b.append(7);"
         "return b.len() + \" \" + b.top() + \" \" + b.bottom() + \" \" + b.getCapacity();", "1 7 7 3"},
        {"local b = Util.RingBuffer(1); b.append(1); b.append(2); return b.len() + \" \" + b.top();", "1 2"},
    });
}

} // namespace
