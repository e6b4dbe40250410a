// exit: 255
// A native function called with wrong argument types reports through the handler.
print("start\n");
local a = [3, 1];
a.insert("x", 1);
