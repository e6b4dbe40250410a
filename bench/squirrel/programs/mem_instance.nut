// Memory: a million instances of a class with two members.
class P { x = 0; y = 0; }
local a = array(1000000);
for (local i = 0; i < 1000000; i++) a[i] = P();
print(a.len() + "\n");
