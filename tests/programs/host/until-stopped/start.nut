// Runs frame after frame until the test creates stop.txt; tells the test it runs by
// creating ready.txt, and says goodbye from an exit handler.
exit_handlers.add(function() { print("exit handler\n"); });
file("ready.txt", "w").close();
while (true) {
    try {
        file("stop.txt", "r").close();
        exit(5);
    } catch (e) {
    }
    halt();
}
