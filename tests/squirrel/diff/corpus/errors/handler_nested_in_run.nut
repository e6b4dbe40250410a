// Constructors and _call metamethods run nested, yet a try around them catches their errors
// without a report, as for any call of the same run.
class A { constructor() { local x = [1].slice(5); } }
try { A(); } catch (e) print("caught " + e + "\n");
class B { constructor() { throw "boom"; } }
try { B(); } catch (e) print("caught " + e + "\n");
class C { function _get(k) { return [1].slice(5); } }
try { C().q; } catch (e) print("caught " + e + "\n");
class D { function _add(o) { throw "x"; } }
try { D() + 1; } catch (e) print("caught " + e + "\n");
class E { function _call(t, a) { throw "callmm"; } }
try { E()(1); } catch (e) print("caught " + e + "\n");
local tt = {}.setdelegate({ _call = function(t, a) { throw "tcall"; } });
try { tt(1); } catch (e) print("caught " + e + "\n");
