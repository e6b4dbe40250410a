// stop() gives every frame back for ever; only closing the window ends the run.
exit_handlers.add(function() { print("closed\n"); });
file("ready.txt", "w").close();
stop();
print("never\n");
