// The binding layer through real scripts: a test library with native classes, plain and
// pattern-checked functions, overloads, properties, weak references, the copy function,
// constant tables and calls with a foreign `this`.
#include "ScriptTestSupport.h"

#include "script/Binding.h"
#include "script/ClassBinding.h"
#include "script/TableBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <stdexcept>
#include <string>

using namespace Quorvantis::Script;
using QvTest::MachineTest;

namespace {

// The engine object behind the test wrapper; several wrappers may share one.
struct Counter {
    // The value lives in a Counter held by shared pointer, so a ScThing and every copy of it read
    // and write the same number; sameEngine compares these pointers.
    int32_t value = 0;
};

// Each ScThing constructor adds one and the destructor subtracts one, so comparing it before and
// after scripts run shows whether every wrapper made along the way was deleted.
int g_liveThings = 0;

class ScThing {
public:
    // Each Thing built from a number gets a Counter of its own, so two separately built Things
    // never share a value.
    explicit ScThing(int32_t start) : m_counter(std::make_shared<Counter>()) { m_counter->value = start; ++g_liveThings; }
    // The copy shares the Counter and copies the label, so share() gives a second wrapper whose
    // value writes reach the original.
    ScThing(const ScThing& other) : m_counter(other.m_counter), m_label(other.m_label) { ++g_liveThings; }
    ~ScThing() { --g_liveThings; }

    // Returns null for a negative start; the constructor row bound to it makes T.Thing(-1) fail
    // with "failed create instance".
    static std::unique_ptr<ScThing> create(int32_t start)
    {
        return start < 0 ? nullptr : std::make_unique<ScThing>(start);
    }
    int32_t getValue() const { return m_counter->value; }
    void setValue(int32_t value) { m_counter->value = value; }
    std::u16string getLabel() const { return m_label; }
    void setLabel(std::u16string label) { m_label = std::move(label); }
    // Exposed only through getter("id"), so the class's setter table has no "id" entry and
    // assigning it fails.
    int64_t getId() const { return 42; }
    // add0, add1 and add2 are all registered as "add" and told apart by argument count: for value
    // 10, add(), add(1) and add(1, 2) give 10, 11 and 13.
    int32_t add0() { return m_counter->value; }
    int32_t add1(int32_t a) { return m_counter->value + a; }
    int32_t add2(int32_t a, int32_t b) { return m_counter->value + a + b; }
    // Returns a copy by value; the binding wraps it as a new instance, so the result is a
    // different script object (c == t is false) on the same Counter (sameEngine is true).
    ScThing share() const { return *this; }
    bool sameEngine(const ScThing& other) const { return m_counter == other.m_counter; }
    // Raw method: slot 1 holds `this`, so the top index minus one counts only the script
    // arguments; argCount(1, 2, 3) gives 3.
    SQInteger argCount(HSQUIRRELVM v)
    {
        sq_pushinteger(v, sq_gettop(v) - 1);
        return 1;
    }

private:
    std::shared_ptr<Counter> m_counter;
    std::u16string m_label;
};

// Has no ClassSpec, so returning one from makeUnregistered ends in "the result's class is not
// registered".
struct ScLoose {};

// A second registered class, used where a Thing is expected to check that a foreign `this` or
// argument is refused.
class ScOther {
public:
    int32_t ping() const { return 7; }
};

// A shared native base, as several wrapper classes use for "any image".
class SuShape {
public:
    virtual ~SuShape() = default;
    virtual int32_t area() const = 0;
};
// With ScriptBase naming SuShape, the binding hands a Square to areaOf's const SuShape& parameter,
// so areaOf(T.Square()) gives 9, while a Thing is refused.
class ScSquare : public SuShape {
public:
    using ScriptBase = SuShape;
    int32_t area() const override { return 9; }
};

// Floats passed to the int32 parameters are truncated toward zero and saturate outside the range:
// sum(1.9, -1.9) is 0 and sum(1e30, 0) is 2147483647.
int32_t sum(int32_t a, int32_t b) { return a + b; }
double half(double x) { return x / 2; }
bool negate(bool b) { return !b; }
std::u16string echo(std::u16string s) { return s; }
int64_t pick0() { return 0; }
int64_t pick1(int64_t a) { return a; }
int32_t areaOf(const SuShape& shape) { return shape.area(); }
ScThing makeThing(int32_t start) { return ScThing(start); }
ScLoose makeUnregistered() { return ScLoose(); }
void nothing() {}
// Its first parameter is the instance, so bound as a method it runs on `this` and takes k from the
// script: Thing(3).times(2) is 6, times(3.5) on Thing(2) is 6.
int32_t times(const ScThing& self, int32_t k) { return self.getValue() * k; }
// The machine pointer comes from the binding, not from a script argument, so T.withVm(4) supplies
// only x and returns 5.
int64_t withVm(HSQUIRRELVM v, int64_t x) { return v ? x + 1 : 0; }
// Counts UTF-16 code units, so "日本" gives 2.
int64_t viewLength(std::u16string_view s) { return static_cast<int64_t>(s.size()); }

std::u16string text(int64_t i) { return widen(std::to_string(i)); }
// One parameter of each kind the binding reads in place, to find the one it refuses.
std::u16string mixed(int32_t a, double b, bool c, const ScThing& t, ScThing* p, std::u16string s)
{
    // b is scaled by ten and truncated through int64: 2.5 gives 25 and -0.5 gives -5; p may be
    // null, giving "null", and s takes any value in its text form.
    return text(a) + u"," + text(int64_t(b * 10)) + u"," + (c ? u"t" : u"f") + u"," + text(t.getValue()) +
           u"," + (p ? text(p->getValue()) : u"null") + u"," + s;
}
// Floats into narrow and unsigned integers saturate; Int32 refuses what does not fit.
std::u16string narrowed(uint8_t a, int16_t b, uint32_t c, Int32 d)
{
    // Each of a, b and c arrives already saturated by the binding; d is read through Int32, which
    // refuses values outside the int32 range instead of saturating.
    return text(a) + u"," + text(b) + u"," + text(c) + u"," + text(int32_t(d));
}
// Text conversions may run script code between in-place reads of the numbers around them.
std::u16string joined(std::u16string a, int32_t b, std::u16string c, double d)
{
    // d is truncated through int64, so 6 prints as "6"; a and c may be instances whose _tostring
    // runs script code while the arguments are read.
    return a + u"," + text(b) + u"," + c + u"," + text(int64_t(d));
}

// Raw function: slot 2 is the first argument after `this`; the "s" pattern makes it the one-string
// overload of "forms".
SQInteger formOne(HSQUIRRELVM v)
{
    std::u16string s;
    getString(v, 2, s);
    pushString(v, u"one:" + s);
    return 1;
}
// Ignores its arguments; its "sb" pattern makes it the two-argument overload of "forms".
SQInteger formTwo(HSQUIRRELVM v)
{
    pushString(v, u"two");
    return 1;
}
// Natives that fail by throwing, as a library call may when memory runs out.
int64_t exhaust()
{
    // The binding turns std::bad_alloc into the script error "out of memory".
    throw std::bad_alloc();
}
void tooLong(const std::u16string& text)
{
    // The std::string is built by converting each UTF-16 unit to a char, so for ASCII input "abc"
    // the script error reads "too long: abc".
    throw std::length_error("too long: " + std::string(text.begin(), text.end()));
}
SQInteger throwsAnything(HSQUIRRELVM)
{
    // Throws something that is no std::exception; the script sees "native error".
    throw 42;
}

// Reads an array argument in place: the sum of its integers, -1 when it is no array.
SQInteger arraySum(HSQUIRRELVM v)
{
    const CallFrame frame(v);
    const SQObject* elements = nullptr;
    // Slot 1 is `this`, so an argument exists only when the top is at least 2; sq_directarray
    // returns a negative count for a non-array, and both cases give -1.
    const SQInteger n = frame.top() >= 2 ? sq_directarray(&frame.at(2), &elements) : -1;
    // A negative count keeps the loop from running, so the -1 goes out unchanged.
    SQInteger sum = n < 0 ? -1 : 0;
    for (SQInteger i = 0; i < n; ++i)
        sum += elements[i]._type == OT_INTEGER ? sq_directinteger(&elements[i]) : 0;
    sq_pushinteger(v, sum);
    return 1;
}

// Same count as ScThing::argCount, bound here as a plain function under several patterns.
SQInteger countArgs(HSQUIRRELVM v)
{
    sq_pushinteger(v, sq_gettop(v) - 1);
    return 1;
}

// Constructor pattern "i" accepts Thing(30.0) but refuses Thing("30"), Thing() and Thing(1, 2),
// each as "wrong number of parameters".
const Member kThingMembers[] = {
    constructor<&ScThing::create>("i"),
    property<&ScThing::getValue, &ScThing::setValue>("value"),
    property<&ScThing::getLabel, &ScThing::setLabel>("label"),
    getter<&ScThing::getId>("id"),
    method<&ScThing::add0>("add"),
    method<&ScThing::add1>("add"),
    method<&ScThing::add2>("add"),
    method<&ScThing::getValue>("get"),
    method<&ScThing::share>("share"),
    method<&ScThing::sameEngine>("sameEngine"),
    method<&ScThing::argCount>("argCount"),
    method<&times>("times"),
};
const ClassSpec kThing = classSpec<ScThing>("Thing", kThingMembers);

const Member kOtherMembers[] = {
    constructor<ScOther>(),
    method<&ScOther::ping>("ping"),
};
const ClassSpec kOther = classSpec<ScOther>("Other", kOtherMembers);

const Member kSquareMembers[] = {
    constructor<ScSquare>(),
};
const ClassSpec kSquare = classSpec<ScSquare>("Square", kSquareMembers);

// Rows that share a name become overloads: "forms" differ by pattern and "pick" by arity; "none"
// with an empty pattern accepts only zero arguments, and "invalid" refuses every call the tests
// make.
const Member kFunctions[] = {
    function<&sum>("sum"),
    function<&half>("half"),
    function<&negate>("negate"),
    function<&echo>("echo"),
    function<&echo>("strict", "s"),
    function<&formOne>("forms", "s"),
    function<&formTwo>("forms", "sb"),
    function<&countArgs>("all", "abcfiostx"),
    function<&countArgs>("invalid", "z"),
    function<&countArgs>("none", ""),
    function<&pick0>("pick"),
    function<&pick1>("pick"),
    function<&areaOf>("areaOf"),
    function<&makeThing>("makeThing"),
    function<&makeUnregistered>("makeUnregistered"),
    function<&nothing>("nothing"),
    function<&withVm>("withVm"),
    function<&viewLength>("viewLength"),
    function<&mixed>("mixed"),
    function<&narrowed>("narrowed"),
    function<&joined>("joined"),
    function<&arraySum>("arraySum"),
    function<&exhaust>("exhaust"),
    function<&tooLong>("tooLong", "s"),
    function<&throwsAnything>("throwsAnything"),
};

// Stored as the constant table T.Mode, so T.Mode.B gives 2.
const Constant kMode[] = {{"A", 1}, {"B", 2}};

// Classes are added before the functions; the first refused addition returns false before anything
// is stored, otherwise the table goes into the root under `name`.
bool registerTestLibrary(HSQUIRRELVM v, const char* name)
{
    TableBuilder table(v);
    if (!table.addClass(kThing) || !table.addClass(kOther) || !table.addClass(kSquare) ||
        !table.addFunctions(kFunctions))
        return false;
    table.addConstants("Mode", kMode);
    table.storeInRoot(name);
    return true;
}

// Besides library T, defines Plain (no relation to Thing), Sub (a script subclass that runs the
// base constructor) and Unbuilt (a subclass whose constructor never calls the base one, which the
// tests expect to be refused as a Thing).
class Binding : public MachineTest {
protected:
    void SetUp() override
    {
        MachineTest::SetUp();
        ASSERT_TRUE(registerTestLibrary(m_vm, "T"));
        ASSERT_TRUE(runText(m_vm, u"class Plain { function f() { return 1; } }"
                                  u"class Sub extends T.Thing {"
                                  u"  constructor(n) { base.constructor(n); }"
                                  u"  function twice() { return value * 2; } }"
                                  u"class Unbuilt extends T.Thing { constructor() {} }"));
    }
};

struct Case {
    const char16_t* script;
    const char16_t* expected;
};

// eval yields nothing on a compile error or throw, which compares unequal to any expected text;
// the script is converted unit by unit into a std::string for the failure message.
void expectCases(HSQUIRRELVM v, std::initializer_list<Case> cases)
{
    for (const Case& c : cases)
        EXPECT_EQ(QvTest::eval(v, c.script), std::u16string(c.expected)) << std::string(c.script, c.script + std::char_traits<char16_t>::length(c.script));
}

// thrownBy gives "" when nothing is thrown, so a case expecting an error fails if the statement
// succeeds.
void expectThrows(HSQUIRRELVM v, std::initializer_list<Case> cases)
{
    for (const Case& c : cases)
        EXPECT_EQ(QvTest::thrownBy(v, c.script), std::u16string(c.expected)) << std::string(c.script, c.script + std::char_traits<char16_t>::length(c.script));
}

// The error each method call reports when `this` is not a Thing instance.
constexpr const char16_t* kWrongThis = u"'this' is not an instance of the method's class";

} // namespace

TEST_F(Binding, PlainFunctionsConvertArgumentsByNativeType)
{
    expectCases(m_vm, {
        {u"return T.sum(1, 2);", u"3"},
        {u"return T.sum(1.9, -1.9);", u"0"},         // floats truncated toward zero
        {u"return T.sum(1e30, 0);", u"2147483647"},   // saturated, never undefined
        {u"return T.sum(-1e30, 0);", u"-2147483648"},
        {u"return T.half(3);", u"1.5"},
        {u"return T.half(3.0);", u"1.5"},
        {u"return T.negate(false);", u"true"},
        {u"return T.echo(12);", u"12"},               // any value in its text form
        {u"return T.echo(true) + T.echo(1.5);", u"true1.5"},
        {u"return T.echo(\"日本語\");", u"日本語"},
        // Strings cross unit for unit: a surrogate on its own and a pair come back unchanged.
        {u"local s = \"\\ud800x\\udfff\\U0001F600\\x00\"; local e = T.echo(s); return e == s && e.len() == 6;", u"true"},
        {u"return T.sum(1, 2, 3);", u"3"},            // extra arguments are ignored
        {u"return T.nothing() == null;", u"true"},
        {u"return T.Mode.B;", u"2"},
        {u"return T.withVm(4);", u"5"},
        {u"return T.viewLength(\"日本\");", u"2"},     // UTF-16 units on the native side
        {u"return T.Thing(3).times(2);", u"6"},        // free function as a method
        {u"return T.Thing(3).argCount(1, 2, 3);", u"3"},  // raw method reads its own arguments
    });
}

TEST_F(Binding, PlainFunctionsRejectMissingOrWronglyTypedArguments)
{
    expectThrows(m_vm, {
        {u"T.sum(1)", u"wrong number of parameters"},
        {u"T.sum()", u"wrong number of parameters"},
        {u"T.sum(\"1\", 2)", u"wrong type of parameter 1"},
        {u"T.negate(1)", u"wrong type of parameter 1"},
        {u"T.areaOf(T.Thing(1))", u"wrong type of parameter 1"},
        {u"T.areaOf(null)", u"wrong type of parameter 1"},
    });
}

TEST_F(Binding, PatternsCheckCountAndTypes)
{
    expectCases(m_vm, {
        {u"return T.strict(\"a\");", u"a"},
        {u"return T.forms(\"a\");", u"one:a"},
        {u"return T.forms(\"a\", true);", u"two"},
        {u"return T.all([], true, function() {}, 1, 2.5, null, \"s\", {}, T.Other());", u"9"},
        {u"return T.all([], true, function() {}, 1.5, 2, null, \"s\", {}, Plain());", u"9"},
        {u"return T.none();", u"0"},
    });
    expectThrows(m_vm, {
        {u"T.strict(\"a\", \"b\")", u"wrong number of parameters"},
        {u"T.strict(1)", u"wrong number of parameters"},
        {u"T.forms(\"a\", 1)", u"wrong number of parameters"},
        {u"T.forms()", u"wrong number of parameters"},
        {u"T.all([], true, print, 1, 2.5, null, \"s\", {}, T.Other())", u"wrong number of parameters"},
        {u"T.all([], 1, function() {}, 1, 2.5, null, \"s\", {}, T.Other())", u"wrong number of parameters"},
        {u"T.all([], true, function() {}, 1, 2.5, null, \"s\", {}, {})", u"wrong number of parameters"},
        {u"T.invalid(1)", u"wrong number of parameters"},
        {u"T.invalid()", u"wrong number of parameters"},
        {u"T.none(1)", u"wrong number of parameters"},
    });
}

TEST_F(Binding, OverloadsAreChosenByArgumentCount)
{
    expectCases(m_vm, {
        {u"return T.pick();", u"0"},
        {u"return T.pick(5);", u"5"},
        {u"return (\"__sqrat_ol_ pick_0\" in T) && (\"__sqrat_ol_ pick_1\" in T);", u"true"},
        {u"local t = T.Thing(10); return t.add() + \",\" + t.add(1) + \",\" + t.add(1, 2);", u"10,11,13"},
    });
    expectThrows(m_vm, {
        {u"T.pick(1, 2)", u"No overload matching this argument list found"},
        {u"T.Thing(1).add(1, 2, 3)", u"No overload matching this argument list found"},
        {u"T.Thing(1).add(\"x\")", u"wrong type of parameter 1"},
    });
}

// Refused patterns and a null result from create both end in script errors; rerunning the
// constructor on a live instance or on a non-Thing is refused too.
TEST_F(Binding, CheckingAllocatorChecksItsPattern)
{
    expectCases(m_vm, {
        {u"return T.Thing(5).value;", u"5"},
        {u"return T.Thing(30.0).value;", u"30"},
        {u"return T.Other().ping();", u"7"},
    });
    expectThrows(m_vm, {
        {u"T.Thing(\"30\")", u"wrong number of parameters"},
        {u"T.Thing()", u"wrong number of parameters"},
        {u"T.Thing(1, 2)", u"wrong number of parameters"},
        {u"T.Thing(-1)", u"failed create instance"},
        // Running the allocator again on a living instance would replace its wrapper.
        {u"local t = T.Thing(1); t.constructor(2)", u"failed create instance"},
        {u"T.Thing.constructor.call({}, 1)", u"failed create instance"},
        {u"T.Thing.constructor.call(T.Other(), 1)", u"failed create instance"},
    });
}

TEST_F(Binding, PropertiesGoThroughTheSetterAndGetterTables)
{
    expectCases(m_vm, {
        {u"local t = T.Thing(1); t.value = 9; return t.value + t.get();", u"18"},
        {u"local t = T.Thing(1); t.label = \"名前\"; return t.label;", u"名前"},
        {u"return T.Thing(1).id;", u"42"},
        {u"return (\"value\" in T.Thing.__getTable) && !(\"id\" in T.Thing.__setTable);", u"true"},
        {u"return Sub(4).twice();", u"8"},
    });
    expectThrows(m_vm, {
        {u"T.Thing(1).id = 3", u"the index 'id' does not exist"},
        {u"T.Thing(1).missing", u"the index 'missing' does not exist"},
        {u"T.Thing(1).missing = 1", u"the index 'missing' does not exist"},
        {u"T.Thing(1).value = \"x\"", u"wrong type of parameter 1"},
    });
}

TEST_F(Binding, WeakrefFollowsTheInstanceUntilItIsCollected)
{
    // Taken before the scripts so that objects alive from SetUp do not count.
    const int before = g_liveThings;
    expectCases(m_vm, {
        {u"local t = T.Thing(1); local w = t.weakref(); return w.ref() == t;", u"true"},
        {u"local t = T.Thing(1); local w = t.weakref(); t = null; return w.ref() == null;", u"true"},
        // Held only by a reference cycle: gone after a collection.
        {u"local c = {}; c.self <- c; c.t <- T.Thing(1); local w = c.t.weakref(); c = null;"
         u"collectgarbage(); return w.ref() == null;",
         u"true"},
    });
    EXPECT_EQ(g_liveThings, before) << "the release hook deletes every wrapper";
}

TEST_F(Binding, CopyFunctionSharesTheNativeObject)
{
    expectCases(m_vm, {
        {u"local t = T.Thing(1); local c = t.share(); c.value = 4; return t.value;", u"4"},
        {u"local t = T.Thing(1); local c = t.share(); return (c == t) + \",\" + t.sameEngine(c);", u"false,true"},
        {u"local t = T.makeThing(3); return (t instanceof T.Thing) + \",\" + t.value;", u"true,3"},
        {u"return T.areaOf(T.Square());", u"9"},
    });
    expectThrows(m_vm, {
        {u"T.makeUnregistered()", u"the result's class is not registered"},
    });
}

TEST_F(Binding, MethodsRefuseAForeignThis)
{
    expectThrows(m_vm, {
        {u"T.Thing.get.call({})", kWrongThis},
        {u"T.Thing.get.call(T.Other())", kWrongThis},
        {u"T.Thing.get.call(Plain())", kWrongThis},
        {u"T.Thing.get.call(Unbuilt())", kWrongThis},
        {u"T.Thing.get.call(null)", kWrongThis},
        {u"T.Thing.get.call(T.Thing)", kWrongThis},
        {u"T.Thing.sameEngine.call(T.Thing(1), T.Other())", u"wrong type of parameter 1"},
        {u"Unbuilt().value", kWrongThis},
        {u"T.Thing.times.call(T.Other(), 2)", kWrongThis},
        {u"T.Thing.argCount.call({})", kWrongThis},
        {u"T.Thing.__getTable.value.call(T.Other())", kWrongThis},
        {u"T.Thing.__setTable.value.call(Plain(), 1)", kWrongThis},
    });
    EXPECT_EQ(QvTest::eval(m_vm, u"return T.Thing.get.call(Sub(6));"), u"6");
}

// Registering again in the same machine gives the same class objects; a second machine gets its
// own, and closing it leaves m_vm's classes working.
TEST_F(Binding, ClassIsMadeOncePerMachine)
{
    ASSERT_TRUE(registerTestLibrary(m_vm, "T2"));
    EXPECT_EQ(QvTest::eval(m_vm, u"return T.Thing == T2.Thing && T.Other == T2.Other;"), u"true");

    HSQUIRRELVM other = openMainMachine();
    ASSERT_TRUE(registerTestLibrary(other, "T"));
    EXPECT_EQ(QvTest::eval(other, u"return T.Thing(2).add(1);"), u"3");
    closeMachine(other);
    EXPECT_EQ(QvTest::eval(m_vm, u"return T.Thing(2).add(1);"), u"3");
}

TEST_F(Binding, MalformedRowsAreRefused)
{
    // Both rows take one argument (pick1 by arity, sum through pattern "i"), so argument count
    // cannot tell them apart and the table refuses them.
    const Member sameCount[] = {function<&pick1>("f"), function<&sum>("f", "i")};
    // pick1 takes one argument and sum two, so count separates them and the rows are accepted.
    const Member sameCountOk[] = {function<&pick1>("f"), function<&sum>("f")};
    // A raw function with no pattern has no known arity, so it cannot be overloaded by count and
    // is refused.
    const Member rawWithoutPattern[] = {function<&pick1>("f"), function<&countArgs>("f")};
    const Member propertyInTable[] = {getter<&ScThing::getId>("id")};
    TableBuilder table(m_vm);
    EXPECT_FALSE(table.addFunctions(sameCount));
    EXPECT_TRUE(table.addFunctions(sameCountOk));
    EXPECT_FALSE(table.addFunctions(rawWithoutPattern));
    EXPECT_FALSE(table.addFunctions(propertyInTable));
    // The refused additions must leave nothing on the machine's stack.
    EXPECT_EQ(sq_gettop(m_vm), 0);
}

TEST_F(Binding, ArgumentsReadInPlaceKeepTheirConversionsAndChecks)
{
    // Loud's _tostring recurses a thousand frames, so the stack grows while joined's text
    // arguments are converted; the numbers read around them must still be right.
    ASSERT_TRUE(runText(m_vm, u"t1 <- T.Thing(1); t2 <- T.Thing(2); sub <- Sub(3);"
                              u"function deep(n) { local a = n, b = n, c = n, d = n; return n ? deep(n - 1) : 0; }"
                              u"class Loud { function _tostring() { deep(1000); return \"loud\"; } }"));
    expectCases(m_vm, {
        {u"return T.mixed(1, 2.5, true, t1, t2, \"s\");", u"1,25,t,1,2,s"},
        {u"return T.mixed(1.9, 2, false, sub, null, 7);", u"1,20,f,3,null,7"},  // script subclass as T&
        {u"return T.mixed(-1e30, -0.5, true, t1, sub, null);", u"-2147483648,-5,t,1,3,null"},
        {u"return T.narrowed(300.7, -40000.5, -1.5, 12.9);", u"255,-32768,0,12"},
        {u"return T.narrowed(1e30, 1e30, 1e30, -2147483648);", u"255,32767,4294967295,-2147483648"},
        {u"return T.narrowed(7, -7, 7, -7.9);", u"7,-7,7,-7"},
        // The stack grows under a _tostring between the reads: later numbers are still right.
        {u"return T.joined(Loud(), 5.5, Loud(), 6);", u"loud,5,loud,6"},
        {u"return T.joined(1, 2, 3, 4, 5);", u"1,2,3,4"},
        {u"local t = T.Thing(1); t.value = 9.9; return t.value;", u"9"},
        {u"return T.Thing(2).times(3.5);", u"6"},
        {u"return T.arraySum([1, 2, 39]);", u"42"},
        {u"local a = [5]; a.resize(1000, 1); return T.arraySum(a);", u"1004"},
        {u"return T.arraySum([]);", u"0"},
        {u"return T.arraySum({});", u"-1"},
        {u"return T.arraySum();", u"-1"},
    });
    expectThrows(m_vm, {
        {u"T.mixed(\"1\", 2, true, t1, t2, \"s\")", u"wrong type of parameter 1"},
        {u"T.mixed(1, null, true, t1, t2, \"s\")", u"wrong type of parameter 2"},
        {u"T.mixed(1, 2, 1, t1, t2, \"s\")", u"wrong type of parameter 3"},
        {u"T.mixed(1, 2, true, null, t2, \"s\")", u"wrong type of parameter 4"},
        {u"T.mixed(1, 2, true, T.Other(), t2, \"s\")", u"wrong type of parameter 4"},
        {u"T.mixed(1, 2, true, Unbuilt(), t2, \"s\")", u"wrong type of parameter 4"},
        {u"T.mixed(1, 2, true, t1, Plain(), \"s\")", u"wrong type of parameter 5"},
        {u"T.mixed(1, 2, true, t1, T.Thing, \"s\")", u"wrong type of parameter 5"},
        {u"T.mixed(1, 2, true, t1, t2)", u"wrong number of parameters"},
        {u"T.narrowed(1, 2, 3, 2147483648)", u"wrong type of parameter 4"},
        {u"T.narrowed(1, 2, 3, -2147483649.0 * 2)", u"wrong type of parameter 4"},
        {u"T.joined(Loud(), \"x\", 1, 2)", u"wrong type of parameter 2"},
        {u"T.joined(Loud(), 1, Loud(), true)", u"wrong type of parameter 4"},
        {u"T.Thing(2).times()", u"wrong number of parameters"},
        {u"T.Thing(2).times(null)", u"wrong type of parameter 1"},
        {u"T.Other.constructor.call({})", u"failed create instance"},
        {u"T.Other.constructor.call(T.Other())", u"failed create instance"},
    });
}

// No C++ exception crosses into the machine: each becomes a script error the caller catches,
// and the machine goes on.
TEST_F(Binding, NativeExceptionsBecomeScriptErrors)
{
    expectThrows(m_vm, {
        {u"T.exhaust()", u"out of memory"},
        {u"T.tooLong(\"abc\")", u"too long: abc"},
        {u"T.throwsAnything()", u"native error"},
    });
    // After a caught native exception the machine keeps running calls.
    expectCases(m_vm, {{u"try { T.exhaust(); } catch (e) {} return T.sum(1, 2);", u"3"}});
}

// What script authors must know about the machine the runtime runs on; the binding layer
// compares instances by identity and does not depend on it.
TEST_F(Binding, TheMachineComparesInstancesByIdentityAndCountsUtf16Units)
{
    // _cmp returning 0 makes <= true but == still compares identity, so two separate instances are
    // never equal.
    expectCases(m_vm, {
        {u"class C { function _cmp(o) { return 0; } } return C() == C();", u"false"},
        {u"class C { function _cmp(o) { return 0; } } return C() <= C();", u"true"},
        {u"return T.Thing(1) == T.Thing(1);", u"false"},
        {u"return \"日本\".len();", u"2"},
        {u"return \"\U0001F600\".len();", u"2"},  // a surrogate pair
        {u"local z = 0; try { local r = 7 % z; return \"no error\"; } catch (e) { return e; }", u"modulo by zero"},
    });
}
