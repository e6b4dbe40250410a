// known: modulo-non-number
// Modulo by something that is not a number is an error, as it is for the other operators.
foreach (f in [@() 1.0 % {}, @() 1 % "x", @() 1.5 % null, @() 7 % [], @() 7 % 2.5, @() 7.5 % 2]) {
  try { print(f() + "\n") } catch (e) print("error: " + e + "\n");
}
