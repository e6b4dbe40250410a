// known: swap2
// swap2 swaps the bytes of the low 16 bits; the result is that 16-bit value.
print(swap2(0x0102) + " " + swap2(0x8000) + " " + swap2(-1) + " " + swap2(0x12345678) + "\n");
