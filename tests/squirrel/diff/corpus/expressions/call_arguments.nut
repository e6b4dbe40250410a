// Commas between call arguments and array elements may be left out.
function f(a, b, c = 0) { return a + b + c; }
print(f(1 2) + " " + f(1, 2 3) + " " + [1 2 3].len() + "\n");
