// Default delegates of classes (attributes, members, instances without the constructor),
// instances (raw access past `_get`) and weak references.
#include "ScriptRunner.h"

#include <gtest/gtest.h>

using namespace QvSqBaseTest;

namespace {

// rawin finds the inherited x, while rawget of a missing member throws. getattributes and
// setattributes on an unknown member give "wrong index". C.instance() skips the constructor, so
// "ctor" is printed only for C(). A true fourth argument to newmember makes st static.
// rawnewmember bypasses _newmember, which here stores nothing, so only "r" ends up in D.
const ScriptCase k_classes[] = {
    {"classes.members",
     R"nut(class B { x = 1; }
class C extends B { </ tag = "yes" /> y = 2; static s = 3; constructor() { ::print("ctor\n"); } }
p(C.setattributes("y", { tag = "no" }).tag, C.getattributes("y").tag, C.getattributes(null) == null);
try { C.getattributes("zz"); } catch (e) p(e);
try { C.setattributes("zz", 1); } catch (e) p(e);
p(C.rawin("y"), C.rawin("x"), C.rawget("s"), B.rawin("y"), C.rawin("nope"));
try { C.rawget("nope"); } catch (e) p(e);
C.rawset("y", 5);
C.newmember("m", 7);
C.newmember("st", 8, null, true);
C.rawnewmember("w", 9, { a = 1 });
local i = C.instance();
p(i.x, i.y, i.m, C.st, C.getattributes("w").a, C.getbase() == B, B.getbase() == null);
p(typeof C(), typeof C.tostring(), typeof C.weakref());
)nut",
     R"out(yes no true
wrong index
wrong index
true true 3 false false
the index doesn't exist
1 5 7 8 1 true true
ctor
instance string weakref
)out"},
    {"classes.newmember_metamethod",
     R"nut(class D {
  function _newmember(idx, val, attrs, isstatic) { ::print("new " + idx + "\n"); }
}
D.newmember("q", 1);
D.rawnewmember("r", 2);
p("r" in D, "q" in D);
)nut",
     R"out(new q
true false
)out"},
};

// rawget bypasses _get. h.rawget.call(g, "zz") fails on the instance of G even though g.zz answers
// through _get.
const ScriptCase k_instances[] = {
    {"instances.members",
     R"nut(class H { y = 2; function _tostring() { return "H!"; } }
class G { function _get(k) { return "g-" + k; } }
local h = H();
p(h.getclass() == H, h.rawget("y"), h.rawin("y"), h.rawin("zz"), h.tostring(), typeof h.weakref());
try { h.rawget("zz"); } catch (e) p(e);
h.rawset("y", 10);
p(h.y);
local g = G();
p(g.zz);
try { h.rawget.call(g, "zz"); } catch (e) p(e);
)nut",
     R"out(true 2 true false H! weakref
the index doesn't exist
10
g-zz
the index doesn't exist
)out"},
};

// A weakref's own weakref is not equal to it. Once t = null drops the only strong reference, ref()
// gives null.
const ScriptCase k_weakrefs[] = {
    {"weakrefs.ref",
     R"nut(local t = {};
local w = t.weakref();
p(typeof w, w.ref() == t, w.weakref() == w, typeof w.tostring());
t = null;
p(w.ref() == null);
)nut",
     R"out(weakref true false string
true
)out"},
};

} // namespace

TEST(BaseClasses, ClassDelegates)
{
    expectCases(k_classes);
}

TEST(BaseClasses, InstanceDelegates)
{
    expectCases(k_instances);
}

TEST(BaseClasses, WeakRefDelegates)
{
    expectCases(k_weakrefs);
}
