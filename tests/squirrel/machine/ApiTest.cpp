// The C API as a host uses it: the stack, values made and read from C, natives with parameter
// checks, classes with type tags and release hooks, held handles, the collector, the frame
// loop's suspend and wake-up, debug information and the allocation limit.
#include "MachineHarness.h"
#include "SqObject.h"
#include "SqOpcodes.h"
#include "sqdirect.h"
#include "sqlimits.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

namespace SqTest {
namespace {

std::string errorText(HSQUIRRELVM v)
{
    sq_getlasterror(v);
    std::string s;
    if (SQ_SUCCEEDED(sq_tostring(v, -1))) {
        const SQChar* e = nullptr;
        sq_getstring(v, -1, &e);
        s = narrow(e);
        sq_pop(v, 1);
    }
    sq_pop(v, 1);
    return s;
}

void setGlobal(HSQUIRRELVM v, const SQChar* name, SQFUNCTION f, SQInteger nparams = 0, const SQChar* mask = nullptr)
{
    sq_pushroottable(v);
    sq_pushstring(v, name, -1);
    sq_newclosure(v, f, 0);
    if (nparams || mask)
        sq_setparamscheck(v, nparams, mask);
    sq_setnativeclosurename(v, -1, name);
    sq_newslot(v, -3, SQFalse);
    sq_pop(v, 1);
}

TEST(Api, StackOperations)
{
    Machine m;
    HSQUIRRELVM v = m.vm();
    SQInteger base = sq_gettop(v);
    for (int i = 1; i <= 5; ++i)
        sq_pushinteger(v, i);
    EXPECT_EQ(sq_gettop(v), base + 5);
    sq_remove(v, -2); // drops 4
    sq_push(v, -4);   // copies 1
    SQInteger got[5];
    for (int i = 0; i < 5; ++i)
        sq_getinteger(v, base + 1 + i, &got[i]);
    EXPECT_EQ(got[0], 1);
    EXPECT_EQ(got[1], 2);
    EXPECT_EQ(got[2], 3);
    EXPECT_EQ(got[3], 5);
    EXPECT_EQ(got[4], 1);
    sq_settop(v, base + 1);
    EXPECT_EQ(sq_gettop(v), base + 1);
    sq_pushfloat(v, 2.5f);
    sq_pushinteger(v, 3);
    EXPECT_EQ(sq_cmp(v), -1);
    sq_settop(v, base);
}

TEST(Api, TablesArraysAndIteration)
{
    Machine m;
    HSQUIRRELVM v = m.vm();
    SQInteger base = sq_gettop(v);
    sq_newtable(v);
    for (int i = 0; i < 10; ++i) {
        sq_pushinteger(v, i);
        sq_pushinteger(v, i * i);
        ASSERT_TRUE(SQ_SUCCEEDED(sq_newslot(v, -3, SQFalse)));
    }
    EXPECT_EQ(sq_getsize(v, -1), 10);
    sq_pushinteger(v, 7);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_get(v, -2)));
    SQInteger i = 0;
    sq_getinteger(v, -1, &i);
    EXPECT_EQ(i, 49);
    sq_pop(v, 1);
    SQInteger sum = 0, count = 0;
    sq_pushnull(v);
    while (SQ_SUCCEEDED(sq_next(v, -2))) {
        SQInteger val = 0;
        sq_getinteger(v, -1, &val);
        sum += val;
        ++count;
        sq_pop(v, 2);
    }
    sq_pop(v, 1);
    EXPECT_EQ(count, 10);
    EXPECT_EQ(sum, 285);
    sq_pushinteger(v, 3);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_deleteslot(v, -2, SQTrue)));
    sq_getinteger(v, -1, &i);
    EXPECT_EQ(i, 9);
    sq_pop(v, 1);
    sq_pushinteger(v, 3);
    EXPECT_TRUE(SQ_FAILED(sq_get(v, -2)));
    EXPECT_EQ(sq_gettop(v), base + 1);

    sq_newarray(v, 0);
    for (int k = 0; k < 4; ++k) {
        sq_pushinteger(v, k);
        sq_arrayappend(v, -2);
    }
    sq_pushinteger(v, 100);
    EXPECT_TRUE(SQ_SUCCEEDED(sq_arrayinsert(v, -2, 1)));
    EXPECT_TRUE(SQ_SUCCEEDED(sq_arrayremove(v, -1, 0)));
    EXPECT_TRUE(SQ_SUCCEEDED(sq_arrayreverse(v, -1)));
    EXPECT_TRUE(SQ_FAILED(sq_arrayresize(v, -1, -1)));
    EXPECT_TRUE(SQ_SUCCEEDED(sq_arraypop(v, -1, SQTrue)));
    sq_getinteger(v, -1, &i);
    EXPECT_EQ(i, 100);
    sq_pop(v, 1);
    EXPECT_EQ(sq_getsize(v, -1), 3);
    sq_settop(v, base);
}

SQInteger addInts(HSQUIRRELVM v)
{
    SQInteger a = 0, b = 0;
    sq_getinteger(v, 2, &a);
    sq_getinteger(v, 3, &b);
    sq_pushinteger(v, a + b);
    return 1;
}

SQInteger failing(HSQUIRRELVM v) { return sq_throwerror(v, _SC("native says no")); }

TEST(Api, NativesWithParameterChecks)
{
    Machine m;
    HSQUIRRELVM v = m.vm();
    setGlobal(v, _SC("add"), addInts, 3, _SC(".nn"));
    setGlobal(v, _SC("fail"), failing);
    Result r = m.run("out(add(2, 3), \" \", add(1.5, 2)); try { add(\"x\", 1) } catch (e) { out(\" bad\") } try { add(1) } catch (e) { out(\" \", e) }"
                     "try { fail() } catch (e) { out(\" \", e) }");
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.output, "5 3 bad wrong number of parameters native says no");
}

TEST(Api, CallsFromC)
{
    Machine m;
    HSQUIRRELVM v = m.vm();
    ASSERT_TRUE(m.run("function mul(a, b) { return a * b; } function boom() { throw \"bang\"; }").ok);
    SQInteger base = sq_gettop(v);
    sq_pushroottable(v);
    sq_pushstring(v, _SC("mul"), -1);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_get(v, -2)));
    sq_pushroottable(v);
    sq_pushinteger(v, 6);
    sq_pushinteger(v, 7);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_call(v, 3, SQTrue, SQFalse)));
    SQInteger r = 0;
    sq_getinteger(v, -1, &r);
    EXPECT_EQ(r, 42);
    sq_pop(v, 2); // result and closure
    sq_pushstring(v, _SC("boom"), -1);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_get(v, -2)));
    sq_pushroottable(v);
    EXPECT_TRUE(SQ_FAILED(sq_call(v, 1, SQTrue, SQFalse)));
    EXPECT_EQ(errorText(v), "bang");
    sq_settop(v, base);
}

int gReleased = 0;
SQInteger countRelease(SQUserPointer, SQInteger)
{
    ++gReleased;
    return 0;
}

SQInteger makeThing(HSQUIRRELVM v)
{
    sq_setinstanceup(v, 1, reinterpret_cast<SQUserPointer>(0x1234));
    sq_setreleasehook(v, 1, countRelease);
    return 0;
}

// A root class `Thing` carrying `tag`, whose instances hold 0x1234 and count their releases.
void defineThing(HSQUIRRELVM v, void* tag)
{
    sq_pushroottable(v);
    sq_pushstring(v, _SC("Thing"), -1);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_newclass(v, SQFalse)));
    sq_settypetag(v, -1, tag);
    sq_pushstring(v, _SC("constructor"), -1);
    sq_newclosure(v, makeThing, 0);
    sq_newslot(v, -3, SQFalse);
    sq_newslot(v, -3, SQFalse);
    sq_pop(v, 1);
}

TEST(Api, ClassesWithTypeTagsAndReleaseHooks)
{
    static int tag = 0;
    static int otherTag = 0;
    gReleased = 0;
    {
        Machine m;
        HSQUIRRELVM v = m.vm();
        ASSERT_NO_FATAL_FAILURE(defineThing(v, &tag));
        ASSERT_TRUE(m.run("class Sub extends Thing {} keep <- Sub(); Thing(); local t = Thing(); t = null;").ok);
        EXPECT_EQ(gReleased, 2);
        sq_pushroottable(v);
        sq_pushstring(v, _SC("keep"), -1);
        ASSERT_TRUE(SQ_SUCCEEDED(sq_get(v, -2)));
        SQUserPointer up = nullptr;
        EXPECT_TRUE(SQ_SUCCEEDED(sq_getinstanceup(v, -1, &up, &tag))); // base class tag matches
        EXPECT_EQ(up, reinterpret_cast<SQUserPointer>(0x1234));
        EXPECT_TRUE(SQ_FAILED(sq_getinstanceup(v, -1, &up, &otherTag)));
        // Read in place: the tag is the nearest tagged class's, the script subclass having none.
        HSQOBJECT o;
        sq_getstackobj(v, -1, &o);
        SQUserPointer found = nullptr;
        EXPECT_EQ(sq_directinstance(&o, &found), reinterpret_cast<SQUserPointer>(0x1234));
        EXPECT_EQ(found, &tag);
        sq_getstackobj(v, -2, &o); // the root table
        found = &otherTag;
        EXPECT_EQ(sq_directinstance(&o, &found), nullptr);
        EXPECT_EQ(found, nullptr);
        sq_pop(v, 2);
    }
    EXPECT_EQ(gReleased, 3);
}

TEST(Api, DirectStringReadsKeepEmbeddedNuls)
{
    Machine m;
    HSQUIRRELVM v = m.vm();
    sq_pushstring(v, _SC("a\0b"), 3);
    sq_pushinteger(v, 7);
    HSQOBJECT text, number;
    sq_getstackobj(v, -2, &text);
    sq_getstackobj(v, -1, &number);
    const SQChar* chars = nullptr;
    ASSERT_EQ(sq_directstring(&text, &chars), 3);
    EXPECT_EQ(std::basic_string<SQChar>(chars, 3), std::basic_string<SQChar>(_SC("a\0b"), 3));
    EXPECT_EQ(sq_directstring(&number, &chars), -1);
    EXPECT_EQ(chars, nullptr);
    sq_pop(v, 2);
}

// A native that reads its whole frame in place and checks every value against the stack API's
// own reads: the type and number of each slot, each array's length and elements, each string's
// characters, each instance's user pointer. Answers with sq_directpushbool.
int gThingTag;
SQInteger framesAgree(HSQUIRRELVM v)
{
    const SQObject* values = nullptr;
    const SQInteger count = sq_directframe(v, &values);
    bool same = count == sq_gettop(v) && values != nullptr;
    for (SQInteger i = 1; same && i <= count; ++i) {
        const SQObject& o = values[i - 1];
        HSQOBJECT viaApi;
        sq_getstackobj(v, i, &viaApi);
        same = o._type == sq_gettype(v, i) && o._unVal.raw == viaApi._unVal.raw;
        const SQObject* elements = nullptr;
        const SQInteger n = sq_directarray(&o, &elements);
        same = same && n == (o._type == OT_ARRAY ? sq_getsize(v, i) : -1);
        for (SQInteger e = 0; same && e < n; ++e) {
            sq_pushinteger(v, e);
            sq_rawget(v, i);
            HSQOBJECT element;
            sq_getstackobj(v, -1, &element);
            same = elements[e]._type == element._type && elements[e]._unVal.raw == element._unVal.raw;
            sq_pop(v, 1);
        }
        const SQChar* chars = nullptr;
        const SQChar* apiChars = nullptr;
        const SQInteger length = sq_directstring(&o, &chars);
        if (o._type == OT_STRING)
            same = same && SQ_SUCCEEDED(sq_getstring(v, i, &apiChars)) && chars == apiChars &&
                   length == sq_getsize(v, i);
        else
            same = same && length == -1 && chars == nullptr;
        SQUserPointer up = nullptr;
        SQUserPointer tag = nullptr;
        const bool tagged = o._type == OT_INSTANCE && SQ_SUCCEEDED(sq_getinstanceup(v, i, &up, &gThingTag));
        same = same && sq_directinstanceup(&o, &gThingTag) == (tagged ? up : nullptr);
        same = same && sq_directinstance(&o, &tag) == (tagged ? up : nullptr) && tag == (tagged ? &gThingTag : nullptr);
        // values must stay where they were: the reads above pushed and popped
        const SQObject* again = nullptr;
        same = same && sq_directframe(v, &again) == count;
        values = again;
    }
    sq_directpushbool(v, same ? SQTrue : SQFalse);
    return 1;
}

// The direct readers are inline and read the machine's objects by offset: wherever the frame
// lies (deep recursion moves the stack), they see what the stack API sees.
TEST(Api, DirectReadsSeeWhatTheStackApiSees)
{
    Machine m;
    HSQUIRRELVM v = m.vm();
    setGlobal(v, _SC("agree"), framesAgree);
    ASSERT_NO_FATAL_FAILURE(defineThing(v, &gThingTag));
    Result r = m.run(R"(
        class Sub extends Thing {}
        class Plain {}
        local thing = Thing(), sub = Sub(), plain = Plain();
        local cases = [
            [], [1], [1.5, "a\0b", null], ["", [2, 3], {}, thing, sub, plain, true, false],
            [[1, 2, 3, 4], [], [1.25, -7, null, "x"]], [sub, [thing], plain, 0x7FFFFFFF]
        ];
        local failures = 0;
        function deep(d) {
            if (d > 0) return deep(d - 1);
            foreach (c in cases) {
                local args = [this];
                args.extend(c);
                if (!agree.acall(args)) ++failures;
            }
            return true;
        }
        for (local d = 0; d < 300; d += 37) deep(d);
        out(failures);
    )");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.output, "0");
}

// A bool pushed in place lands on the top as sq_pushbool's would, and past the end of the
// stack's room it takes the growing push instead.
TEST(Api, DirectBoolPushesGrowTheStackWhenFull)
{
    Machine m;
    HSQUIRRELVM v = m.vm();
    const SQInteger before = sq_gettop(v);
    constexpr SQInteger kPushes = 5000;
    for (SQInteger i = 0; i < kPushes; ++i)
        sq_directpushbool(v, i % 3 == 0 ? SQTrue : SQFalse);
    ASSERT_EQ(sq_gettop(v), before + kPushes);
    for (SQInteger i = 0; i < kPushes; ++i) {
        SQBool b = SQFalse;
        ASSERT_EQ(sq_gettype(v, before + 1 + i), OT_BOOL);
        sq_getbool(v, before + 1 + i, &b);
        ASSERT_EQ(b != SQFalse, i % 3 == 0) << i;
    }
    sq_settop(v, before);
}

TEST(Api, HeldHandlesSurviveTheCollector)
{
    Machine m;
    HSQUIRRELVM v = m.vm();
    ASSERT_TRUE(m.run("held <- {}; held.self <- held; held.v <- 5;").ok);
    sq_pushroottable(v);
    sq_pushstring(v, _SC("held"), -1);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_deleteslot(v, -2, SQTrue)));
    HSQOBJECT h;
    sq_getstackobj(v, -1, &h);
    sq_addref(v, &h);
    sq_pop(v, 2);
    sq_collectgarbage(v);
    sq_pushobject(v, h);
    sq_pushstring(v, _SC("v"), -1);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_get(v, -2)));
    SQInteger val = 0;
    sq_getinteger(v, -1, &val);
    EXPECT_EQ(val, 5);
    sq_pop(v, 2);
    EXPECT_TRUE(sq_release(v, &h));
    EXPECT_GE(sq_collectgarbage(v), 1);
}

SQInteger frameEnd(HSQUIRRELVM v) { return sq_suspendvm(v); }

TEST(Api, SuspendAndWakeUpTheMainMachine)
{
    Machine m;
    HSQUIRRELVM v = m.vm();
    setGlobal(v, _SC("frame"), frameEnd);
    std::basic_string<SQChar> src = widen("local n = 0; for (local i = 0; i < 3; i++) { n += i; out(i); frame(); } return n * 10;");
    SQInteger base = sq_gettop(v);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_compilebuffer(v, src.c_str(), static_cast<SQInteger>(src.size()), _SC("loop"), SQFalse)));
    sq_pushroottable(v);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_call(v, 1, SQTrue, SQFalse)));
    int frames = 0;
    while (sq_getvmstate(v) == SQ_VMSTATE_SUSPENDED) {
        sq_pop(v, 1);
        ++frames;
        ASSERT_TRUE(SQ_SUCCEEDED(sq_wakeupvm(v, SQFalse, SQTrue, SQFalse, SQFalse)));
    }
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(m.output, "012");
    SQInteger r = 0;
    sq_getinteger(v, -1, &r);
    EXPECT_EQ(r, 30);
    EXPECT_EQ(sq_getvmstate(v), SQ_VMSTATE_IDLE);
    sq_settop(v, base);
}

SQInteger inspect(HSQUIRRELVM v)
{
    Machine* m = static_cast<Machine*>(sq_getforeignptr(v));
    SQStackInfos si;
    for (SQInteger level = 1; SQ_SUCCEEDED(sq_stackinfos(v, level, &si)); ++level) {
        m->output += narrow(si.funcname) + ":" + std::to_string(si.line) + " ";
        for (SQUnsignedInteger seq = 0;; ++seq) {
            const SQChar* name = sq_getlocal(v, static_cast<SQUnsignedInteger>(level), seq);
            if (!name)
                break;
            m->output += narrow(name) + ",";
            sq_pop(v, 1);
        }
        m->output += " ";
    }
    return 0;
}

TEST(Api, StackInfosAndLocals)
{
    Machine m;
    setGlobal(m.vm(), _SC("inspect"), inspect);
    Result r = m.run("function f(a) {\n local b = a;\n inspect();\n}\nf(1);");
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.output, "f:3 b,a,this, main:5 vargv,this, ");
}

std::string gHookTrace;
void traceHook(HSQUIRRELVM, SQInteger type, const SQChar*, SQInteger line, const SQChar* func)
{
    gHookTrace += static_cast<char>(type);
    gHookTrace += std::to_string(line) + narrow(func ? func : _SC("?")) + " ";
}

TEST(Api, NativeDebugHookSeesCallsLinesAndReturns)
{
    Machine m;
    gHookTrace.clear();
    sq_setnativedebughook(m.vm(), traceHook);
    Result r = m.run("function f(a) {\n  return a + 1;\n}\nlocal x = f(1);\nout(x);");
    sq_setnativedebughook(m.vm(), nullptr);
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.output, "2");
    // main is called, reaches line 1 (the function statement) and 4, calls f, which runs line
    // 2 and returns; main goes on at line 4 and 5.
    EXPECT_NE(gHookTrace.find("c"), std::string::npos) << gHookTrace;
    EXPECT_NE(gHookTrace.find("l2f"), std::string::npos) << gHookTrace;
    EXPECT_NE(gHookTrace.find("l5main"), std::string::npos) << gHookTrace;
    EXPECT_NE(gHookTrace.find("r"), std::string::npos) << gHookTrace;
    EXPECT_LT(gHookTrace.find("l2f"), gHookTrace.find("l5main")) << gHookTrace;
}

std::string gHookLines;
void lineHook(HSQUIRRELVM, SQInteger type, const SQChar*, SQInteger line, const SQChar*)
{
    if (type == 'l')
        gHookLines += std::to_string(line) + " ";
}

// Counting loops run their step and test in one step where both share a line: a hook still
// hears every line, the test's own line included when it stands apart.
TEST(Api, DebugHookHearsEveryLineOfCountingLoops)
{
    Machine m;
    gHookLines.clear();
    sq_setnativedebughook(m.vm(), lineHook);
    Result r = m.run("local n = 0;\nfor (local i = 0;\n     i < 2;\n     i++)\n  n++;\n"
                     "for (local i = 0; i < 2; i++) n++;\nlocal k = 3;\nwhile (k > 0)\n  k--;\nout(n);");
    sq_setnativedebughook(m.vm(), nullptr);
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.output, "4");
    EXPECT_EQ(gHookLines, "1 2 3 5 3 5 3 5 6 7 8 9 8 9 8 9 8 10 ");
}

TEST(Api, WeakReferencesAndUserData)
{
    Machine m;
    HSQUIRRELVM v = m.vm();
    SQInteger base = sq_gettop(v);
    gReleased = 0;
    SQUserPointer p = sq_newuserdata(v, 16);
    ASSERT_NE(p, nullptr);
    sq_setreleasehook(v, -1, countRelease);
    EXPECT_EQ(sq_getsize(v, -1), 16);
    sq_weakref(v, -1);
    EXPECT_EQ(sq_gettype(v, -1), OT_WEAKREF);
    sq_remove(v, -2);
    EXPECT_EQ(gReleased, 1);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_getweakrefval(v, -1)));
    EXPECT_EQ(sq_gettype(v, -1), OT_NULL);
    sq_settop(v, base);
}

// A release hook that runs while its container is being freed finds the container gone: a
// weak reference to it is null already, so no code can reach it half taken apart.
TEST(Api, ReleaseHookFindsItsDyingContainerGone)
{
    Machine m;
    static HSQUIRRELVM vm;
    static HSQOBJECT weak;
    static SQObjectType seen;
    vm = m.vm();
    seen = OT_INSTANCE;
    SQInteger base = sq_gettop(vm);
    sq_newarray(vm, 0);
    sq_newuserdata(vm, 8);
    sq_setreleasehook(vm, -1, [](SQUserPointer, SQInteger) -> SQInteger {
        sq_pushobject(vm, weak);
        sq_getweakrefval(vm, -1);
        seen = sq_gettype(vm, -1);
        sq_pop(vm, 2);
        return 1;
    });
    sq_arrayappend(vm, -2);
    sq_weakref(vm, -1);
    sq_resetobject(&weak);
    sq_getstackobj(vm, -1, &weak);
    sq_addref(vm, &weak);
    sq_settop(vm, base); // frees the array, and with it the user data
    EXPECT_EQ(seen, OT_NULL);
    sq_release(vm, &weak);
}

// A release hook may run a collection while instances and user data are being freed: the dying
// objects are out of the collector's reach by then, so none is taken apart twice (the sanitizer
// build reports it if one is).
TEST(Api, ReleaseHooksMayCollect)
{
    Machine m;
    static HSQUIRRELVM vm;
    static int hooks;
    vm = m.vm();
    hooks = 0;
    auto collect = [](SQUserPointer, SQInteger) -> SQInteger {
        ++hooks;
        sq_collectgarbage(vm);
        return 1;
    };
    ASSERT_TRUE(m.run("class K { v = null; } ::K <- K;").ok);
    SQInteger base = sq_gettop(vm);
    sq_pushroottable(vm);
    sq_pushstring(vm, _SC("K"), -1);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_get(vm, -2)));
    sq_setreleasehook(vm, -1, collect);
    sq_settop(vm, base);
    ASSERT_TRUE(m.run("::held <- []; for (local i = 0; i < 20; ++i) { local k = ::K(); k.v = [i, {}]; ::held.append(k); }").ok);
    sq_newarray(vm, 0);
    for (int i = 0; i < 20; ++i) {
        sq_newuserdata(vm, 16);
        sq_setreleasehook(vm, -1, collect);
        sq_arrayappend(vm, -2);
    }
    sq_settop(vm, base); // frees the user data, each hook collecting
    EXPECT_EQ(hooks, 20);
    ASSERT_TRUE(m.run("::held = null;").ok); // frees the instances, each hook collecting
    EXPECT_EQ(hooks, 40);
    sq_collectgarbage(vm);
}

// An instance with user data that the cycle collector frees has lost its class by then: its
// release hook still gets the user data's size, and every byte it took is given back.
TEST(Api, CollectedInstancesGiveBackTheirUserData)
{
    Machine m;
    HSQUIRRELVM v = m.vm();
    static SQInteger hookSize;
    ASSERT_TRUE(m.run("class C { me = null; } ::C <- C;").ok);
    SQInteger base = sq_gettop(v);
    sq_pushroottable(v);
    sq_pushstring(v, _SC("C"), -1);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_get(v, -2)));
    ASSERT_TRUE(SQ_SUCCEEDED(sq_setclassudsize(v, -1, 200)));
    EXPECT_TRUE(SQ_FAILED(sq_setclassudsize(v, -1, SQInteger(1) << 40)));
    sq_setreleasehook(v, -1, [](SQUserPointer, SQInteger size) -> SQInteger {
        hookSize = size;
        return 1;
    });
    sq_settop(v, base);
    const char* cycle = "for (local i = 0; i < 50; ++i) { local c = ::C(); c.me = c; }";
    ASSERT_TRUE(m.run(cycle).ok);
    sq_collectgarbage(v);
    const SQUnsignedInteger settled = sq_getallocatedbytes();
    for (int round = 0; round < 3; ++round) {
        hookSize = -1;
        ASSERT_TRUE(m.run(cycle).ok);
        sq_collectgarbage(v);
        EXPECT_EQ(hookSize, 200);
        EXPECT_EQ(sq_getallocatedbytes(), settled) << "round " << round;
    }
}

// A concatenation hashes its two pieces where they lie; the hash must be that of the joined
// text at every split, long strings (sampled) included, or equal strings would not be one.
TEST(Api, JoinedStringsHashAsTheWholeText)
{
    for (size_t len : {0, 1, 5, 31, 32, 33, 64, 65, 100, 1000, 4099}) {
        std::basic_string<SQChar> text;
        for (size_t i = 0; i < len; ++i)
            text.push_back(static_cast<SQChar>('!' + (i * 7919 % 90)));
        SQHash whole = sqHashString(text.data(), static_cast<SQInteger>(len));
        for (size_t cut = 0; cut <= len; cut += (len < 70 ? 1 : 37)) {
            SQHash joined = sqHashString2(text.data(), static_cast<SQInteger>(cut), text.data() + cut,
                                          static_cast<SQInteger>(len - cut));
            ASSERT_EQ(joined, whole) << "length " << len << " cut at " << cut;
        }
    }
    Machine m;
    Result r = m.run("local s = \"\"; for (local i = 0; i < 300; i++) s += i + \",\";\n"
                     "local t = {}; t[s] <- 1; local u = \"\"; for (local i = 0; i < 300; i++) u = u + i + \",\";\n"
                     "out(s == u, \" \", u in t, \" \", \"ab\" + 12 == \"ab12\");");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.output, "true true true");
}

TEST(Api, CompileErrorsReachTheHandler)
{
    static std::string seen;
    Machine m;
    HSQUIRRELVM v = m.vm();
    sq_setcompilererrorhandler(v, [](HSQUIRRELVM, const SQChar* desc, const SQChar* src, SQInteger line, SQInteger col) {
        seen = narrow(src) + ":" + std::to_string(line) + ":" + std::to_string(col) + " " + narrow(desc);
    });
    std::basic_string<SQChar> src = widen("local x = 1\nx = )\n");
    EXPECT_TRUE(SQ_FAILED(sq_compilebuffer(v, src.c_str(), static_cast<SQInteger>(src.size()), _SC("buf"), SQTrue)));
    EXPECT_EQ(seen, "buf:2:6 expression expected");
}

// A source compiled from memory (scanned in place) and through a reader handing out one
// character per call must give the same program, or the same error at the same place.
TEST(Api, BufferAndReaderCompileAlike)
{
    using namespace std::string_literals;
    struct Case {
        std::string src, expected;
    };
    const Case cases[] = {
        {"return 0x1F + 077 + 08 + 'a'", "value 199"},
        {"return 12345678901234567890", "value -6101065172474983726"},
        {"return 99999999999999999999", "value -1"}, // saturates, as strtoull does
        {"return 1.5e3 + 2", "value 1502"},
        {"local  \tabc_1 = 5;\r\n  return abc_1 * 2 // note", "value 10"},
        {"local\tforeach_x = 3; return foreach_x + __LINE__", "value 4"},
        {"return 7\0 this is never read"s, "value 7"},
        {"return @\"a\\b\"\"c\nd\" + \"x\\ty\\\\z\".len() + \"[\" + \"q r\" + \"]\"", "value a\\b\"c\nd5[q r]"},
        {"local x = 1\nx = )\n", "compile 2:6 expression expected"},
        {"local s = \"ab\ncd\"", "compile 1:13 newline in a constant"},
        {"local s = \"abc", "compile 1:14 unfinished string"},
        {"  local s = \"a\\q\"", "compile 1:15 unrecognised escaper char"},
        {"local v = 1e+;", "compile 1:13 exponent expected"},
        {"/* open\ncomment", "compile 2:15 missing \"*/\" in comment"},
        {"return 1 .. 2", "compile 1:11 invalid token '..'"},
    };
    static std::string seen;
    struct Reader {
        const std::basic_string<SQChar>* s;
        size_t pos;
    };
    for (const Case& c : cases) {
        std::basic_string<SQChar> src = widen(c.src);
        for (bool buffered : {true, false}) {
            Machine m;
            HSQUIRRELVM v = m.vm();
            seen.clear();
            sq_setcompilererrorhandler(v, [](HSQUIRRELVM, const SQChar* desc, const SQChar*, SQInteger line, SQInteger col) {
                seen = "compile " + std::to_string(line) + ":" + std::to_string(col) + " " + narrow(desc);
            });
            Reader r{&src, 0};
            SQRESULT res = buffered
                ? sq_compilebuffer(v, src.c_str(), static_cast<SQInteger>(src.size()), _SC("t"), SQTrue)
                : sq_compile(v, [](SQUserPointer up) -> SQInteger {
                      Reader* rd = static_cast<Reader*>(up);
                      if (rd->pos >= rd->s->size())
                          return 0;
                      return static_cast<std::make_unsigned_t<SQChar>>((*rd->s)[rd->pos++]);
                  }, &r, _SC("t"), SQTrue);
            if (SQ_SUCCEEDED(res)) {
                sq_pushroottable(v);
                ASSERT_TRUE(SQ_SUCCEEDED(sq_call(v, 1, SQTrue, SQFalse))) << c.src;
                ASSERT_TRUE(SQ_SUCCEEDED(sq_tostring(v, -1)));
                const SQChar* out = nullptr;
                sq_getstring(v, -1, &out);
                seen = "value " + narrow(out);
            }
            EXPECT_EQ(seen, c.expected) << (buffered ? "buffer: " : "reader: ") << c.src;
        }
    }
}

struct Bytes {
    std::string data;
    size_t pos = 0;
};

SQInteger writeBytes(SQUserPointer up, SQUserPointer p, SQInteger n)
{
    static_cast<Bytes*>(up)->data.append(static_cast<const char*>(p), static_cast<size_t>(n));
    return n;
}

SQInteger readBytes(SQUserPointer up, SQUserPointer p, SQInteger n)
{
    Bytes* b = static_cast<Bytes*>(up);
    SQInteger left = static_cast<SQInteger>(b->data.size() - b->pos);
    if (n > left)
        return -1;
    std::memcpy(p, b->data.data() + b->pos, static_cast<size_t>(n));
    b->pos += static_cast<size_t>(n);
    return n;
}

TEST(Api, ClosuresSurviveSerializationAndDamageIsRefused)
{
    Machine m;
    HSQUIRRELVM v = m.vm();
    std::basic_string<SQChar> src = widen("function f(a, b = 2) { local g = @() a * b; return g(); }\n"
                                          "class C { x = 1.5; function m() { return x; } }\n"
                                          "foreach (i, s in [\"p\", \"q\"]) out(i, s); out(f(3), C().m()); try { throw \"t\" } catch (e) { out(e) }\n"
                                          "local n = 0; for (local i = 0; i < 3; i++) n += i * 2 + 1; out(n)");
    SQInteger base = sq_gettop(v);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_compilebuffer(v, src.c_str(), static_cast<SQInteger>(src.size()), _SC("ser"), SQFalse)));
    Bytes bytes;
    ASSERT_TRUE(SQ_SUCCEEDED(sq_writeclosure(v, writeBytes, &bytes)));
    sq_settop(v, base);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_readclosure(v, readBytes, &bytes)));
    sq_pushroottable(v);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_call(v, 1, SQFalse, SQFalse)));
    EXPECT_EQ(m.output, "0p1q61.5t9");
    sq_settop(v, base);
    // Truncated, corrupted (every byte flipped in turn would be slow; a sample of them), or
    // not ours at all: refused, never run.
    for (size_t cut : {size_t(0), size_t(3), size_t(9), bytes.data.size() / 2, bytes.data.size() - 1}) {
        Bytes part{bytes.data.substr(0, cut)};
        EXPECT_TRUE(SQ_FAILED(sq_readclosure(v, readBytes, &part))) << cut;
    }
    for (size_t at = 9; at < bytes.data.size(); at += 7) {
        Bytes bad{bytes.data};
        bad.data[at] = static_cast<char>(bad.data[at] ^ 0x5A);
        if (SQ_SUCCEEDED(sq_readclosure(v, readBytes, &bad))) {
            sq_pushroottable(v);
            sq_call(v, 1, SQFalse, SQFalse); // may fail, must not crash
        }
        sq_settop(v, base);
    }
    // Files of the previous version read the same; later ones are refused.
    for (uint32_t version : {1u, 3u}) {
        Bytes other{bytes.data};
        std::memcpy(&other.data[4], &version, sizeof version);
        bool read = SQ_SUCCEEDED(sq_readclosure(v, readBytes, &other));
        EXPECT_EQ(read, version == 1) << version;
        if (!read) {
            EXPECT_EQ(errorText(v), "the compiled script is of an unsupported version");
        }
        sq_settop(v, base);
    }
    Bytes foreign{std::string("\xFA\xFARIQT") + std::string(64, '\0')};
    EXPECT_TRUE(SQ_FAILED(sq_readclosure(v, readBytes, &foreign)));
    EXPECT_EQ(errorText(v), "the data is not a compiled script of this machine");
    sq_settop(v, base);
}

// Compiles `source`, writes it out and reads it back; false when reading refuses it.
bool roundTrip(HSQUIRRELVM v, const std::string& source, Bytes& bytes, bool (*change)(Bytes&) = nullptr)
{
    std::basic_string<SQChar> src = widen(source);
    SQInteger base = sq_gettop(v);
    bool ok = SQ_SUCCEEDED(sq_compilebuffer(v, src.c_str(), static_cast<SQInteger>(src.size()), _SC("rt"), SQFalse)) &&
              SQ_SUCCEEDED(sq_writeclosure(v, writeBytes, &bytes));
    sq_settop(v, base);
    if (ok && change)
        ok = change(bytes);
    return ok && SQ_SUCCEEDED(sq_readclosure(v, readBytes, &bytes));
}

// Code that uses the stack in every way the compiler does, read back from its compiled form:
// accepted, and it prints what the source prints.
TEST(Api, CompiledCodeOfEveryShapeIsAcceptedBack)
{
    const char* sources[] = {
        "function g(n) { local a = [n, [n + 1, 3]]; yield a; foreach (x in a) yield x; return [n]; }"
        "local it = g(1); local r = resume it; resume it; out(r.len(), r[1][1], (resume it)[0]);",
        "for (local i = 0; i < 5; i++) { local k = i * 2; if (k == 2) continue; if (k > 6) break; out(k); }"
        "local n = 0; while (true) { try { local z = n++; if (z > 2) throw z; } catch (e) { out(\"e\", e); break; } }",
        "local fs = []; foreach (i, v in [1, 2, 3]) { local w = v; fs.append(@() w + i); } foreach (f in fs) out(f());"
        "function gen() { for (local i = 0; i < 3; i++) yield i; } foreach (x in gen()) out(x);",
        "local s = 0; foreach (v in [1, 2, 3, 4]) switch (v) { case 1: s += 10; case 2: s += 1; break; default: s += 100; }"
        "out(s, true && (false || 3), null || \"d\", s > 3 ? \"big\" : \"small\");",
        "class A </ tag = 1 /> { x = 1; static S = 2; function m(a, b = 3) { return x + a + b; } }"
        "class B extends A { function m(a) { return base.m(a, 1) * 2; } } function va(...) { return vargv.len(); }"
        "out(B().m(4), A.S, A.getattributes(null).tag, va(1, 2));"
        "local t = { p = 1 }; t.q <- t.p++; t.p += 5; delete t.q; out(t.p, \"q\" in t, typeof t, -t.p, ~0, !t.p);",
    };
    for (const char* source : sources) {
        Machine direct;
        Result want = direct.run(source);
        ASSERT_TRUE(want.ok) << source << ": " << want.error;
        Machine m;
        HSQUIRRELVM v = m.vm();
        Bytes bytes;
        SQInteger base = sq_gettop(v);
        ASSERT_TRUE(roundTrip(v, source, bytes)) << source << ": " << errorText(v);
        sq_pushroottable(v);
        ASSERT_TRUE(SQ_SUCCEEDED(sq_call(v, 1, SQFalse, SQFalse))) << source;
        EXPECT_EQ(m.output, want.output) << source;
        sq_settop(v, base);
    }
}

// A crafted file whose code misuses the value stack is refused, not run: the instruction that
// pushes 12345 in each source is replaced by another.
TEST(Api, CompiledCodeThatMisusesTheStackIsRefused)
{
    struct Case {
        const char* name;
        const char* source;
        SqInstr with;
    };
    const Case cases[] = {
        {"pops more than there is", "local x = 0; 12345;", {OP_POP, 0, 0, 5}},
        {"appends to a table", "local t = {}; local u = 0; 12345;", {OP_APPEND, 0, 0, 0}},
        {"reads a local not pushed", "local x = 12345; return x;", {OP_NOP, 0, 0, 0}},
        {"paths meet at different depths", "local c = true; local y = c ? 12345 : 2; return y;", {OP_DUP2, 0, 0, 0}},
        {"duplicates below the frame", "local x = 0; 12345;", {OP_DUP, 0, 0, 5}},
        {"iterates slots not pushed", "local x = 0; 12345;", {OP_FOREACH, 0, 1, 0}},
    };
    static SqInstr replacement;
    static bool replaced;
    for (const Case& c : cases) {
        Machine m;
        HSQUIRRELVM v = m.vm();
        replacement = c.with;
        replaced = false;
        Bytes bytes;
        bool read = roundTrip(v, c.source, bytes, [](Bytes& b) {
            const SqInstr push = {OP_PUSHINT, 0, 0, 12345};
            size_t at = b.data.find(std::string(reinterpret_cast<const char*>(&push), sizeof push));
            if (at != std::string::npos) {
                b.data.replace(at, sizeof push, std::string(reinterpret_cast<const char*>(&replacement), sizeof replacement));
                replaced = true;
            }
            return true;
        });
        ASSERT_TRUE(replaced) << c.name;
        EXPECT_FALSE(read) << c.name;
        EXPECT_EQ(errorText(v), "the compiled script is damaged") << c.name;
    }
}

// The interpreter pushes without a room check, trusting the frame size a compiled file states:
// every size too small for what the code pushes is refused, and code read with any size that
// is accepted runs to the right result (a debug build also checks each push against it).
TEST(Api, CompiledFrameSizeMustHoldEveryPush)
{
    const std::string source = "local a = 2, b = 3; out(a * (b + (a * (b + (a * (b + [a, b, a][1]))))));";
    Machine direct;
    Result want = direct.run(source);
    ASSERT_TRUE(want.ok) << want.error;
    // The main function's header after its source name: one parameter (this), no defaults,
    // then the varargs and generator flags; the frame size follows.
    const std::basic_string<SQChar> name = widen("rt");
    std::string header(reinterpret_cast<const char*>(name.data()), name.size() * sizeof(SQChar));
    header += std::string(16, '\0');
    header[header.size() - 16] = 1;
    static int64_t frameSize;
    bool refusedOnce = false, acceptedOnce = false;
    for (frameSize = 2; frameSize <= 24; ++frameSize) {
        Machine m;
        HSQUIRRELVM v = m.vm();
        Bytes bytes;
        SQInteger base = sq_gettop(v);
        static std::string head;
        head = header;
        bool read = roundTrip(v, source, bytes, [](Bytes& b) {
            size_t at = b.data.find(head);
            if (at == std::string::npos)
                return false;
            std::memcpy(&b.data[at + head.size() + 2], &frameSize, sizeof frameSize);
            return true;
        });
        if (!read) {
            EXPECT_FALSE(acceptedOnce) << "a larger frame was accepted before " << frameSize;
            EXPECT_EQ(errorText(v), "the compiled script is damaged") << frameSize;
            refusedOnce = true;
            continue;
        }
        acceptedOnce = true;
        sq_pushroottable(v);
        ASSERT_TRUE(SQ_SUCCEEDED(sq_call(v, 1, SQFalse, SQFalse))) << frameSize;
        EXPECT_EQ(m.output, want.output) << frameSize;
        sq_settop(v, base);
    }
    EXPECT_TRUE(refusedOnce);
    EXPECT_TRUE(acceptedOnce);
}

// The size a table or array literal reserves comes from the file: a huge one is only a hint.
TEST(Api, CompiledSizeHintsAreOnlyHints)
{
    struct Case {
        const char* source;
        SqInstr with;
        SQInteger want;
    };
    const Case cases[] = {
        {"local x = 12345; x.a <- 4; return x.len() * 10 + x.a;", {OP_NEWTABLE, 0, 0, 0x7fffffff}, 14},
        {"local x = 12345; x.append(7); return x.len() * 10 + x[0];", {OP_NEWARRAY, 0, 0, 0x7fffffff}, 17},
        {"local x = 12345; x.append(7); return x.len() * 10 + x[0];", {OP_NEWARRAY, 0, 0, -5}, 17},
    };
    static SqInstr replacement;
    for (const Case& c : cases) {
        Machine m;
        HSQUIRRELVM v = m.vm();
        replacement = c.with;
        Bytes bytes;
        ASSERT_TRUE(roundTrip(v, c.source, bytes, [](Bytes& b) {
            const SqInstr push = {OP_PUSHINT, 0, 0, 12345};
            size_t at = b.data.find(std::string(reinterpret_cast<const char*>(&push), sizeof push));
            if (at == std::string::npos)
                return false;
            b.data.replace(at, sizeof push, std::string(reinterpret_cast<const char*>(&replacement), sizeof replacement));
            return true;
        })) << c.source;
        sq_pushroottable(v);
        ASSERT_TRUE(SQ_SUCCEEDED(sq_call(v, 1, SQTrue, SQFalse))) << c.source;
        SQInteger got = 0;
        EXPECT_TRUE(SQ_SUCCEEDED(sq_getinteger(v, -1, &got)));
        EXPECT_EQ(got, c.want) << c.source;
    }
}


// Arrays grown and shrunk element by element across every small block size and past it,
// strings and tables of many sizes: every value keeps its contents when its block moves, and
// the count of bytes in use comes back to where it was once they are gone.
constexpr char kChurn[] = R"(
    local bad = 0;
    for (local n = 0; n < 40; ++n) {
        local a = [];
        for (local i = 0; i < n; ++i) a.append(i * 7);
        for (local i = 0; i < n; ++i) if (a[i] != i * 7) ++bad;
        while (a.len() > n / 3) a.pop();
        for (local i = 0; i < a.len(); ++i) if (a[i] != i * 7) ++bad;
        a.resize(n + 5, -1);
        if (a[n + 4] != -1 || (n >= 3 && a[0] != 0)) ++bad;
        local t = {};
        for (local i = 0; i < n; ++i) t["k" + i] <- i;
        foreach (k, v in t) if (k != "k" + v) ++bad;
        local s = "";
        for (local i = 0; i < n; ++i) s += "x";
        if (s.len() != n) ++bad;
        local w = [s, t, a, [n, [n]]];
        if (w[3][1][0] != n) ++bad;
    }
    out(bad);
)";

// Runs `program` `rounds` more times on a machine it has run on: each run prints "0", and
// once collected leaves the allocated bytes where the runs before it left them.
void expectRerunsKeepTheCount(Machine& m, const char* program, int rounds)
{
    sq_collectgarbage(m.vm());
    const SQUnsignedInteger settled = sq_getallocatedbytes();
    for (int round = 0; round < rounds; ++round) {
        Result r = m.run(program);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.output, "0");
        sq_collectgarbage(m.vm());
        EXPECT_EQ(sq_getallocatedbytes(), settled) << "round " << round;
    }
}

TEST(Api, SmallBlocksKeepTheirContentsAndTheCountStaysExact)
{
    Machine m;
    Result r = m.run(kChurn);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.output, "0");
    expectRerunsKeepTheCount(m, kChurn, 3);
}

// Machines on threads of their own: each thread keeps its freed blocks, and gives them back
// when it ends (the leak checker sees any it keeps); the shared count ends where it began.
TEST(Api, MachinesOnOtherThreadsGiveTheirBlocksBack)
{
    const SQUnsignedInteger before = sq_getallocatedbytes();
    // One machine is closed on the main thread after its thread ended: the blocks its values
    // free land in another thread's pool.
    auto kept = std::make_unique<Machine>();
    for (Machine* shared : {static_cast<Machine*>(nullptr), kept.get()}) {
        std::string output;
        std::thread([&output, shared] {
            Machine own;
            Machine& m = shared ? *shared : own;
            Result r = m.run(kChurn + std::string("keep <- [[1, 2], {a = 3}, \"text\"];"));
            output = r.ok ? r.output : r.error;
        }).join();
        EXPECT_EQ(output, "0");
    }
    kept.reset();
    EXPECT_EQ(sq_getallocatedbytes(), before);
}

// Freed small arrays wait to be reused with their element stores: one taken again must come
// back empty or null-filled at its new size, with no weak reference of its former life, and
// the count must leave waiting arrays out and take them back in.
constexpr char kArrayReuse[] = R"(
    local bad = 0;
    for (local round = 0; round < 3; ++round) {
        for (local n = 0; n <= 20; ++n) {
            local a = array(n, round + 1);
            local w = a.weakref();
            a = null;
            if (w.ref() != null) ++bad;
            local b = array(n);
            foreach (x in b) if (x != null) ++bad;
            if (b.len() != n || w.ref() != null) ++bad;
            local c = [];
            c.append(n);
            if (c.len() != 1 || c[0] != n) ++bad;
            local d = [n, [n], "s" + n, n + 0.5];
            if (d.len() != 4 || d[0] != n || d[1][0] != n || d[2] != "s" + n) ++bad;
            local e = [n, n];
            e.resize(n + 2);
            if (e.len() != n + 2 || (n > 0 && e[n + 1] != null)) ++bad;
        }
    }
    out(bad);
)";

TEST(Api, WaitingArraysComeBackEmptyAndTheCountStaysExact)
{
    Machine m;
    Result r = m.run(kArrayReuse);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.output, "0");
    expectRerunsKeepTheCount(m, kArrayReuse, 3);
}

// Taking a waiting array again is an allocation like any other: held to the limit.
TEST(Api, ReusingAWaitingArrayIsHeldToTheLimit)
{
    EXPECT_EXIT(
        {
            Machine m;
            HSQUIRRELVM v = m.vm();
            for (int i = 0; i < 8; ++i)
                sq_pushinteger(v, i);
            sq_pop(v, 8);
            sq_newarray(v, 4);
            sq_pop(v, 1);
            sq_setallocationlimit(sq_getallocatedbytes() + 16);
            sq_pushinteger(v, 1);
            sq_pop(v, 1);
            std::fputs("taking a waiting array\n", stderr);
            sq_newarray(v, 4);
            std::fputs("not held\n", stderr);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(1), "taking a waiting array.out of memory");
}

// Waiting arrays stay out of what the limit weighs: with many of them waiting and a limit
// just above the bytes in use, an allocation that fits is made, one that does not is refused.
TEST(Api, WaitingArraysDoNotCountAgainstTheLimit)
{
    EXPECT_EXIT(
        {
            Machine m;
            HSQUIRRELVM v = m.vm();
            for (int i = 0; i < 48; ++i)
                sq_newarray(v, 8);
            sq_pop(v, 48); // 48 arrays of 8 wait: far more bytes than the room left below
            sq_setallocationlimit(sq_getallocatedbytes() + 4096);
            sq_newuserdata(v, 2048);
            sq_newarray(v, 8); // taken back from the waiting ones, within the limit
            std::fputs("fits\n", stderr);
            sq_newuserdata(v, 4096);
            std::fputs("not held\n", stderr);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(1), "fits.out of memory");
}

// A waiting array's object and element store are poisoned: a native that kept a pointer into
// an array it no longer holds is caught as before.
TEST(Api, AWaitingArrayCannotBeRead)
{
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_DEATH(
        {
            Machine m;
            HSQUIRRELVM v = m.vm();
            sq_newarray(v, 4);
            HSQOBJECT o;
            sq_getstackobj(v, -1, &o);
            const SQObject* values = nullptr;
            sq_directarray(&o, &values);
            sq_pop(v, 1);
            std::printf("%d\n", static_cast<int>(values[3]._type));
        },
        "AddressSanitizer");
    EXPECT_DEATH(
        {
            Machine m;
            HSQUIRRELVM v = m.vm();
            sq_newarray(v, 2);
            HSQOBJECT o;
            sq_getstackobj(v, -1, &o);
            sq_pop(v, 1);
            const SQObject* values = nullptr;
            std::printf("%d\n", static_cast<int>(sq_directarray(&o, &values)));
        },
        "AddressSanitizer");
#else
    GTEST_SKIP() << "needs AddressSanitizer";
#endif
}

// An array a native call takes as an argument dies when the call returns: one of plain values
// goes back to wait for reuse directly, one that holds references releases them (release hooks
// run), one with a weak reference leaves it null, one the native kept lives on. Array literals
// built in reused arrays hold exactly their own elements.
HSQOBJECT gKeptArray;
HSQOBJECT gArrayWeak;
int gArrayHooks = 0;

SQInteger arraySum(HSQUIRRELVM v)
{
    // "length:sum of the integers" read from C, so the check does not build arrays itself
    SQInteger sum = 0;
    const SQInteger n = sq_getsize(v, 2);
    for (SQInteger i = 0; i < n; ++i) {
        sq_pushinteger(v, i);
        sq_get(v, 2);
        SQInteger x = 0;
        if (sq_gettype(v, -1) == OT_INTEGER)
            sq_getinteger(v, -1, &x);
        sum += x;
        sq_pop(v, 1);
    }
    sq_pushinteger(v, n * 1000000 + sum);
    return 1;
}

SQInteger arrayKeep(HSQUIRRELVM v)
{
    sq_release(v, &gKeptArray);
    sq_resetobject(&gKeptArray);
    sq_getstackobj(v, 2, &gKeptArray);
    sq_addref(v, &gKeptArray);
    return 0;
}

SQInteger arrayKept(HSQUIRRELVM v)
{
    sq_pushobject(v, gKeptArray);
    return 1;
}

SQInteger arrayWatch(HSQUIRRELVM v)
{
    sq_release(v, &gArrayWeak);
    sq_resetobject(&gArrayWeak);
    sq_weakref(v, 2);
    sq_getstackobj(v, -1, &gArrayWeak);
    sq_addref(v, &gArrayWeak);
    sq_pop(v, 1);
    return 0;
}

SQInteger arrayWatchedAlive(HSQUIRRELVM v)
{
    sq_pushobject(v, gArrayWeak);
    sq_getweakrefval(v, -1);
    sq_pushbool(v, sq_gettype(v, -1) != OT_NULL);
    return 1;
}

SQInteger hookedThing(HSQUIRRELVM v)
{
    sq_newuserdata(v, 8);
    sq_setreleasehook(v, -1, [](SQUserPointer, SQInteger) -> SQInteger {
        ++gArrayHooks;
        return 1;
    });
    return 1;
}

SQInteger arrayHooks(HSQUIRRELVM v)
{
    sq_pushinteger(v, gArrayHooks);
    return 1;
}

constexpr char kArgumentArrays[] = R"(
    local bad = 0;
    for (local round = 0; round < 4; ++round) {
        for (local x = 0; x < 12; ++x) {
            local y = x * 3;
            if (sum([x, y, x, y]) != 4000000 + 2 * (x + y)) ++bad;
            if (sum([x, 7, 2.5, null, true, y]) != 6000000 + x + 7 + y) ++bad;
            if (sum([x, y, "s" + x, [x], {a = y}]) != 5000000 + x + y) ++bad;
            if (sum([x]) != 1000000 + x || sum([]) != 0) ++bad;
            local h = hooks();
            sum([x, thing(), y]);
            if (hooks() != h + 1) ++bad;
            watch([x, y, x]);
            if (watched()) ++bad;
            watch([x, [y], "t"]);
            if (watched()) ++bad;
            keep([y, x, y, x]);
            local k = kept();
            if (k.len() != 4 || k[0] != y || k[1] != x || k[3] != x) ++bad;
            local d = [x, y, x, y, x, y, x];
            if (d[6] != x || d[5] != y || d.len() != 7) ++bad;
        }
    }
    out(bad);
)";

TEST(Api, ArgumentArraysAreFreedWhenTheNativeReturns)
{
    sq_resetobject(&gKeptArray);
    sq_resetobject(&gArrayWeak);
    gArrayHooks = 0;
    Machine m;
    HSQUIRRELVM v = m.vm();
    setGlobal(v, _SC("sum"), arraySum, 2, _SC(".a"));
    setGlobal(v, _SC("keep"), arrayKeep, 2, _SC(".a"));
    setGlobal(v, _SC("kept"), arrayKept);
    setGlobal(v, _SC("watch"), arrayWatch, 2, _SC(".a"));
    setGlobal(v, _SC("watched"), arrayWatchedAlive);
    setGlobal(v, _SC("thing"), hookedThing);
    setGlobal(v, _SC("hooks"), arrayHooks);
    Result r = m.run(kArgumentArrays);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.output, "0");
    EXPECT_EQ(gArrayHooks, 4 * 12);
    expectRerunsKeepTheCount(m, kArgumentArrays, 2);
    sq_release(v, &gKeptArray);
    sq_release(v, &gArrayWeak);
}

// A release hook that runs a script while a step lets go of an object's last reference: a
// return dropping what its frame held, a statement dropping its value, an assignment over a
// local, a free variable or a container's slot, a member read from a temporary, a loop's
// slots moving on (over an array, a table, a class, an instance or a generator), a native's
// arguments, a test or operator consuming its operand, a class or closure made, a throw
// unwinding frames and slots to its catch, a generator let go or resumed. The hook's
// deep recursion grows the frame list and the value stack under the step, which still goes on
// where it was. The sanitizer build reports a stale frame or slot if one is used.
HSQUIRRELVM gDeepVm = nullptr;
SQInteger gDeepHooks = 0;
SQInteger gDeepResult = 0;

SQInteger deepHookThing(HSQUIRRELVM v)
{
    sq_newuserdata(v, 8);
    sq_setreleasehook(v, -1, [](SQUserPointer, SQInteger) -> SQInteger {
        HSQUIRRELVM vm = gDeepVm;
        const SQInteger top = sq_gettop(vm);
        sq_pushroottable(vm);
        sq_pushstring(vm, _SC("deep"), -1);
        if (SQ_SUCCEEDED(sq_get(vm, -2))) {
            sq_pushroottable(vm);
            sq_pushinteger(vm, 3000);
            if (SQ_SUCCEEDED(sq_call(vm, 2, SQTrue, SQFalse)))
                sq_getinteger(vm, -1, &gDeepResult);
        }
        sq_settop(vm, top);
        ++gDeepHooks;
        return 1;
    });
    return 1;
}

// A native closure whose free variable is a thing: called as a temporary, the call holds its
// last reference.
SQInteger deepHookNative(HSQUIRRELVM v)
{
    deepHookThing(v);
    sq_newclosure(v, [](HSQUIRRELVM) -> SQInteger { return 0; }, 1);
    return 1;
}

TEST(Api, ReleaseHooksMayCallScriptsWhileSlotsAreDropped)
{
    static const struct {
        const char* name;
        const char* source;
    } cases[] = {
        {"a local", "function inner() { local t = thing(), s = \"x\" + 1; return 7; }"},
        {"a returned local's neighbour", "function inner() { local t = thing(), r = 7; return r; }"},
        {"the called closure", "function make() { local t = thing(); return function() { return t ? 7 : 0; }; }\n"
                               "function inner() { return make()(); }"},
        {"a dropped result", "function wrap() { return thing(); }\nfunction inner() { local a = [1]; wrap(); return a[0] + 6; }"},
        {"a local overwritten by a local", "function inner() { local t = thing(), a = 3; t = a; return a + 4; }"},
        {"a local overwritten by null", "function inner() { local t = thing(), a = 3; t = null; return a + 4; }"},
        {"a local overwritten by a sum", "function inner() { local t = thing(), a = 3; t = a + 1; return a + 4; }"},
        {"a local overwritten by a sum of locals", "function inner() { local t = thing(), a = 3; t = a + a; return a + 4; }"},
        {"a local overwritten by a product", "function inner() { local t = thing(), a = 3, b = [2]; t = b[0] * a; return a + 4; }"},
        {"a local overwritten by an element plus one", "function inner() { local t = thing(), a = 3, b = [2]; t = b[0] + 1; return a + 4; }"},
        {"a local overwritten by a string sum", "function inner() { local t = thing(), a = 3; t = \"x\" + a; return a + 4; }"},
        {"a local assigned inside an expression", "function inner() { local t = thing(), a = 3; local s = (t = a) + 1; return s + 3; }"},
        {"a free variable overwritten",
         "function inner() { local t = thing(), a = 3; (function() { t = null; local q = 2; return q; })(); return a + 4; }"},
        {"a temporary table's member", "function inner() { local a = 3; local n = {u = thing(), n = 4}.n; return a + n; }"},
        {"a temporary array's element", "function inner() { local a = 3, i = 1; local n = [thing(), 4][i]; return a + n; }"},
        {"a table field overwritten", "function inner() { local a = 3, o = {u = thing()}; o.u = null; return a + 4; }"},
        {"a table field overwritten by a local", "function inner() { local a = 3, o = {u = thing()}, z = 0; o.u = z; return a + 4; }"},
        {"a table field overwritten by a sum", "function inner() { local a = 3, o = {u = thing()}; o.u = a + 1; return a + 4; }"},
        {"a table field taken by a new slot", "function inner() { local a = 3, o = {u = thing()}; o.u <- 1; return a + 4; }"},
        {"an array element overwritten", "function inner() { local a = 3, o = [thing()], z = 0; o[z] = 1; return a + 4; }"},
        {"a field of this overwritten", "g <- null;\nfunction inner() { local a = 3; g = thing(); g = null; return a + 4; }"},
        {"a loop's value that the array let go",
         "function inner() { local a = 3, arr = [thing(), 1]; foreach (x in arr) arr[0] = 0; return a + 4; }"},
        {"a loop's key overwritten", "function inner() { local a = 3, t = thing(); foreach (k, x in [1, 2]) { k = t; t = null; } return a + 4; }"},
        {"a native's argument", "function inner() { local a = 3; type(thing()); return a + 4; }"},
        {"a called native closure", "function inner() { local a = 3; thingNative()(); return a + 4; }"},
        {"a native's dropped result", "function inner() { local a = 3; thing(); return a + 4; }"},
        {"a tested value", "function inner() { local a = 3; if (thing()) a = a; return a + 4; }"},
        {"a compared value", "function inner() { local a = 3; if (thing() == null) a = 0; return a + 4; }"},
        {"a negated value", "function inner() { local a = 3, n = !thing(); return a + 4; }"},
        {"a value whose type is taken", "function inner() { local a = 3, n = typeof thing(); return a + 4; }"},
        // A lookup that falls back to the function's root table, whose _get lets go of the table's
        // last other reference: the step's own handle on the root table is the last one.
        {"a global read from a root table that dies",
         "holder <- null;\n"
         "function inner() { local a = 3, r = {t = thing()}.setdelegate({_get = function(k) { ::holder = null; return 4; }});\n"
         "  ::holder = r; local fn = function() { return n; }; fn.setroot(r); r = null; return a + fn.call({}); }"},
        {"a global method from a root table that dies",
         "holder <- null;\n"
         "function inner() { local a = 3, r = {t = thing()}.setdelegate({_get = function(k) { ::holder = null; return function() { return 4; }; }});\n"
         "  ::holder = r; local fn = function() { return n(); }; fn.setroot(r); r = null; return a + fn.call({}); }"},
        {"a failed global read from a root table that dies",
         "holder <- null;\n"
         "function inner() { local a = 3, r = {t = thing()}.setdelegate({_get = function(k) { ::holder = null; throw null; }});\n"
         "  ::holder = r; local fn = function() { return n; }; fn.setroot(r); r = null;\n"
         "  try { fn.call({}); a = 0; } catch (e) { a = a; } return a + 4; }"},
        {"a failed global method from a root table that dies",
         "holder <- null;\n"
         "function inner() { local a = 3, r = {t = thing()}.setdelegate({_get = function(k) { ::holder = null; throw null; }});\n"
         "  ::holder = r; local fn = function() { return n(); }; fn.setroot(r); r = null;\n"
         "  try { fn.call({}); a = 0; } catch (e) { a = a; } return a + 4; }"},
        {"a local overwritten by a global", "g <- 4;\nfunction inner() { local t = thing(), a = 3; t = g; return a + t; }"},
        {"a local overwritten by an outer",
         "function inner() { local t = thing(), a = 3; return (function() { local x = t; t = null; x = a; return x + 4; })(); }"},
        {"a local overwritten by a closure",
         "function inner() { local t = thing(), a = 3; t = function(x = 4) { return x; }; return a + t(); }"},
        {"a closure's default let go", "function inner() { local a = 3, fn = function(x = thing()) { return 4; }; local n = fn(1); fn = null; return a + n; }"},
        {"a class's attributes let go", "function inner() { local a = 3, C = class </ u = thing() /> { n = 4; }; local n = C().n; C = null; return a + n; }"},
        {"a base that is no class",
         "function inner() { local a = 3; try { local C = class extends thing() {}; a = 0; } catch (e) { a = a; } return a + 4; }"},
        {"a class refused by its base",
         "class B { function _inherited(attrs) { throw \"refused\"; } }\n"
         "function inner() { local a = 3; try { local C = class extends B </ u = thing() /> {}; a = 0; } catch (e) { a = a; } return a + 4; }"},
        {"a table loop's value", "function inner() { local a = 3, o = {u = thing(), v = 1}; foreach (k, x in o) o[k] = 0; return a + 4; }"},
        {"a table loop's key", "function inner() { local a = 3, o = {}; o[thing()] <- 1; o.v <- 2;\n"
                               "  foreach (k, x in o) { if (typeof k != \"string\") delete o[k]; } return a + 4; }"},
        {"a class loop's value", "function inner() { local a = 3, C = class { u = null; v = 1; }; C.u <- thing(); foreach (k, x in C) C[k] <- 0; return a + 4; }"},
        {"an instance loop's value",
         "class I { u = null; v = 1; function _nexti(p) { return p == null ? \"u\" : (p == \"u\" ? \"v\" : null); } }\n"
         "function inner() { local a = 3, o = I(); o.u = thing(); foreach (k, x in o) o[k] = 0; return a + 4; }"},
        {"a generator loop's value", "function gen() { yield thing(); yield 4; }\nfunction inner() { local a = 3, n = 0; foreach (x in gen()) n = 4; return a + n; }"},
        {"a generator left by a loop", "function gen() { local t = thing(); yield 1; yield 2; }\n"
                                       "function inner() { local a = 3; foreach (x in gen()) break; return a + 4; }"},
        {"a callee's local while a throw unwinds", "function thrower(a) { local t = thing(); throw a; }\n"
                                                   "function inner() { local a = 3; try { thrower(a); a = 0; } catch (e) { a = e; } return a + 4; }"},
        {"a local of the try while a throw unwinds",
         "function inner() { local a = 3; try { local t = thing(), u = a; throw u; } catch (e) { a = e; } return a + 4; }"},
        {"locals of frames a throw unwinds",
         "function thrower(a) { local t = thing(); throw a; }\nfunction middle(a) { local u = [a]; return thrower(u[0]) + 1; }\n"
         "function inner() { local a = 3; try { middle(a); a = 0; } catch (e) { a = e; } return a + 4; }"},
        {"a script call's argument when the call is refused",
         "function two(x, y) { return 0; }\nfunction inner() { local a = 3; try { two(thing()); a = 0; } catch (e) { a = a; } return a + 4; }"},
        {"a native's argument when the call is refused",
         "function inner() { local a = 3; try { \"abc\".slice(thing()); a = 0; } catch (e) { a = a; } return a + 4; }"},
        {"a thrown value", "function inner() { local a = 3; try { throw thing(); } catch (e) { a = a; } return a + 4; }"},
        {"a suspended generator let go", "function inner() { local a = 3, g = (function() { local t = thing(); yield 1; })(); resume g; g = null; return a + 4; }"},
        {"a resumed temporary generator", "function inner() { local a = 3; local n = resume (function() { local t = thing(); yield 4; })(); return a + n; }"},
        {"a generator's local let go on resume",
         "function inner() { local a = 3, g = (function() { local t = thing(); yield 1; t = null; yield 4; })(); resume g; return a + resume g; }"},
        {"a generator ending with a local", "function inner() { local a = 3, g = (function() { local t = thing(); yield 1; return 4; })(); resume g; return a + resume g; }"},
        {"a tail call's frame", "function tail(n) { return n; }\nfunction inner() { local t = thing(), a = 3; return tail(a + 4); }"},
        {"a deleted slot's value", "function inner() { local a = 3, o = {u = thing()}; delete o.u; return a + 4; }"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Machine m;
        gDeepVm = m.vm();
        gDeepHooks = 0;
        gDeepResult = 0;
        setGlobal(m.vm(), _SC("thing"), deepHookThing);
        setGlobal(m.vm(), _SC("thingNative"), deepHookNative);
        const std::string source = std::string("function deep(n) { return n == 0 ? 0 : 1 + deep(n - 1); }\n") + c.source +
                                   "\nfunction outer(a) { local b = a * 2; local r = inner(); return r + a + b; }\n"
                                   "out(outer(1), \" \", outer(2));";
        Result r = m.run(source);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.output, "10 13");
        EXPECT_EQ(gDeepHooks, 2);
        EXPECT_EQ(gDeepResult, 3000);
    }
}

TEST(Api, AllocationLimitEndsWithAReport)
{
    EXPECT_EXIT(
        {
            sq_setallocationlimit(sq_getallocatedbytes() + (8u << 20));
            Machine m;
            m.run("local a = []; while (true) a.append([1, 2, 3]);");
        },
        ::testing::ExitedWithCode(1), "out of memory");
}

} // namespace
} // namespace SqTest
