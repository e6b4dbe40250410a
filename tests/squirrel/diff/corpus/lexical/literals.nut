// Literals: integers in every base, chars, floats, escapes, verbatim strings, comments.
print(0x1F + " " + 0xff + " " + 017 + " " + 'a' + " " + '\n' + " " + '\x41' + "\n");
print(1.5 + " " + 1e3 + " " + 1.5e-3 + " " + 0.1 + " " + 123456789.0 + " " + 3.0 + "\n");
print("tab\tquote\"back\\slash\x41\x7e\n");
print(@"verbatim \n ""quoted"" " + "\n");
print(@"two
lines" + "\n");
/* block
   comment */ print("after block\n"); # hash comment
print(9223372036854775807 + " " + (-9223372036854775807 - 1) + "\n");
print("a" + 'b' + "\n");
print("\u0041\u00e9\n");
