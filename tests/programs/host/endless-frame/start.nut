// A frame that never ends: the test signals it when ready.txt exists.
file("ready.txt", "w").close();
while (true) {
}
