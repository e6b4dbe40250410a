// print_r shows an array in depth, strings quoted with their tabs escaped.
print_r([1, "a\tb"]);
exit(0);
