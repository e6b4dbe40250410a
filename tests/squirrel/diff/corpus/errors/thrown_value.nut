// exit: 255
// A thrown non-string value reaching the top.
function f() { throw { code = 3 }; }
f();
