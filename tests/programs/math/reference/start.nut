// The raw MT19937 draws for seed 5489 (over 0 to 2^32 - 1 the arithmetic gives each draw
// unchanged), then the first nextInt(0, 9), which is 8.
local raw = Math.Random(5489);
local draws = [];
for (local i = 0; i < 5; ++i) {
	draws.append(raw.nextInt(0, 4294967295));
}
print("draws=" + draws[0] + "," + draws[1] + "," + draws[2] + "," + draws[3] + "," + draws[4] + "\n");
print("nextInt=" + Math.Random(5489).nextInt(0, 9) + "\n");
local a = Math.Random(2024), b = Math.Random(2024);
local same = true;
for (local i = 0; i < 100; ++i) {
	same = same && a.nextFloat() == b.nextFloat();
}
print("same=" + same + "\n");
exit(0);
