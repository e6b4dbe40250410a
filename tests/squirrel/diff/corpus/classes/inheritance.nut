// Classes: members, constructors, static members, inheritance, base calls, instanceof,
// getclass, getbase, newmember, rawnew slots after instantiation, class modification errors.
class Animal {
  name = null;
  legs = 4;
  static kingdom = "animalia";
  constructor(n) { name = n; }
  function speak() { return name + " makes a sound"; }
  function describe() { return name + " has " + legs + " legs, " + speak(); }
}
class Bird extends Animal {
  legs = 2;
  constructor(n) { base.constructor(n + " the bird"); }
  function speak() { return name + " sings"; }
  function parentSpeak() { return base.speak(); }
}
local a = Animal("cat"), b = Bird("tweety");
print(a.describe() + "\n" + b.describe() + "\n" + b.parentSpeak() + "\n");
print((b instanceof Bird) + " " + (b instanceof Animal) + " " + (a instanceof Bird) + "\n");
print((b.getclass() == Bird) + " " + (Bird.getbase() == Animal) + " " + (Animal.getbase() == null) + "\n");
print(Animal.kingdom + " " + b.kingdom + "\n");
try { Animal.extra <- "added" } catch (e) print("error: " + e + "\n");
class Fresh { }
Fresh.extra <- "added";
print(Fresh().extra + "\n");
try { a.undeclared <- 1 } catch (e) print("error: " + e + "\n");
try { a.undeclared = 1 } catch (e) print("error: " + e + "\n");
local c = clone a; c.name = "clone"; print(a.name + " " + c.name + "\n");
print(typeof Animal + " " + typeof a + "\n");
class NoCtor { v = [1]; }
local n1 = NoCtor(), n2 = NoCtor(); n1.v.append(2); print(n2.v.len() + "\n");
try { NoCtor(1) } catch (e) print("error: " + e + "\n");
local Anon = class { function hi() { return "anon"; } };
print(Anon().hi() + "\n");
