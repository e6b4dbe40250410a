// Text beyond ASCII: lengths and slices count bytes in the 8-bit build and 16-bit units in the
// 16-bit one (unicode.expected16), and the shells print UTF-8 either way, surrogate pairs included.
local s = "héllo 日本語 😀";
print(s + "\n");
print(s.len() + " " + "日本語".len() + " " + "😀".len() + "\n");
print(s.slice(0, 2) == "hé" ? "char slice\n" : "unit slice\n");
print(s.find("日") + "\n");
foreach (arg in vargv) print(arg + "\n");
local parts = split("α,β,γ", ",");
print(parts.len() + " " + parts[1] + "\n");
print(format("[%s] [%5s]", "ü", "z") + "\n");
print("charsize " + _charsize_ + "\n");
