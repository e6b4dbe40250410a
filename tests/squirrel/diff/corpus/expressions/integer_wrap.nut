// 64-bit integers wrap; conversions between integers and floats.
local max = 9223372036854775807, min = -9223372036854775807 - 1;
print((max + 1) + " " + (min - 1) + " " + (max * 2) + " " + (-min) + " " + (min * -1) + "\n");
print((max / 2) + " " + (min / 2) + " " + (min % 10) + " " + (max % 7) + "\n");
print(0x7fffffffffffffff + " " + 0xffffffffffffffff + " " + 0x8000000000000000 + "\n");
print((max >> 62) + " " + (min >> 63) + " " + (min >>> 63) + " " + (1 << 100) + " " + (1 << -1) + "\n");
print(max.tofloat() + " " + min.tofloat() + "\n");
local x = 123456789; x *= 1000000000; print(x + "\n"); x *= 1000; print(x + "\n");
