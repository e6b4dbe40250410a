// The exit handlers run once, after the last frame.
exit_handlers.add(function() { print("handler ran\n"); });
halt();
halt();
exit(3);
