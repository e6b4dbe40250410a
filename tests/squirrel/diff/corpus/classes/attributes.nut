// Class and member attributes, getattributes/setattributes, instance and class default delegates.
class Foo </ version = 1, tag = "cls" /> {
  </ doc = "a value" /> val = 5;
  </ doc = "a method", visible = false /> function m() { return val; }
}
print(Foo.getattributes(null).version + " " + Foo.getattributes(null).tag + "\n");
print(Foo.getattributes("val").doc + " " + Foo.getattributes("m").visible + "\n");
Foo.setattributes("val", { doc = "changed" });
print(Foo.getattributes("val").doc + "\n");
try { Foo.getattributes("nope") } catch (e) print("error: " + e + "\n");
local f = Foo();
print(f.getclass().getattributes("m").doc + "\n");
print(Foo.rawin("val") + " " + Foo.rawget("val") + " " + f.rawin("val") + "\n");
local inst = Foo.instance(); print(typeof inst + " " + inst.val + "\n");
print((f.weakref().ref() == f) + "\n");
