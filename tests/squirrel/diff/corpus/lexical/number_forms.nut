// Number forms the compiler reads as the packaged one does: points and exponents after the first
// are read and ignored, "0x" alone is 0, and only an octal digit after 0 makes an octal number.
print(1.2.3 + " " + 1.2.3.4 + " " + 1e5.3 + " " + 1.5e2.7 + " " + 1e5e2 + " " + 1e5. + "\n");
print(0x + " " + 08 + " " + 09 + " " + 07 + " " + 0777 + " " + 1. + " " + 1.e2 + "\n");
