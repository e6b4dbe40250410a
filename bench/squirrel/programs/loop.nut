// A numeric loop: integer and float arithmetic on locals.
local sum = 0, f = 0.0;
for (local i = 0; i < 2000000; i++) { sum += i * 3 % 7; f += i * 0.5; }
print(sum + " " + f + "\n");
