// exit: 255
// An uncaught error inside element arithmetic on locals: the report names that line.
function fill(a, t, count) {
  local total = 0;
  for (local i = 0; i < count; i++) {
    t[i] <- i;
    t[i] = t[i] + 1;
    total += t[i];
    a[i] = a[i] + i;
  }
  return total;
}
print(fill([1, 2, 3, 4], {}, 4) + "\n");
print(fill([1, 2], {}, 3) + "\n");
