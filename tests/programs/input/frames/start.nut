// Three frames and an exit code, for recording without a replay.
print("args " + cmdline.len() + (cmdline.len() > 1 ? " " + cmdline[1] : "") + "\n");
halt();
halt();
exit(4);
