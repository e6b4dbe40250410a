// exit: 255
// A compile error at the end of the file.
function f() {
  if (true) {
    print("x");
