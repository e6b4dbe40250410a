// known: modulo-by-zero
// Integer modulo by zero is an error, as division by zero is; the target keeps its value.
local zero = 0;
foreach (f in [@() 5 % zero, @() -5 % zero, @() 0 % zero, @() 5 / zero, @() 5 % 0]) {
  try { print(f() + "\n") } catch (e) print("error: " + e + "\n");
}
local x = 7; try { x = x % zero; } catch (e) print("error: " + e + "\n"); print(x + "\n");
local y = 9; try { y %= zero; } catch (e) print("error: " + e + "\n"); print(y + "\n");
print((5 % 3) + " " + (5.5 % 2) + "\n");
