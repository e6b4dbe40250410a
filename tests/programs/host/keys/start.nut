print("DEBUG " + DEBUG + " " + typeof DEBUG + "\n");
print("CONSOLE " + CONSOLE + "\n");
foreach (i, arg in cmdline)
    if (i > 0)
        print("arg " + arg + "\n");
exit(cmdline.len());
