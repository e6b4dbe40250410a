// Deep tail calls run in constant stack; mutual recursion; recursion to a moderate depth.
function loop(n, acc) { if (n == 0) return acc; return loop(n - 1, acc + 1); }
print(loop(100000, 0) + "\n");
function even(n) { return n == 0 ? true : odd(n - 1); }
function odd(n) { return n == 0 ? false : even(n - 1); }
print(even(1000) + " " + odd(7) + "\n");
function depth(n) { return n == 0 ? 0 : 1 + depth(n - 1); }
print(depth(5000) + "\n");
