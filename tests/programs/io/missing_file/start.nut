// A reader for a missing file raises the read message with the path as the script gave it;
// uncaught, it ends the run as a script error.
print("readTextFile null=" + (IO.readTextFile("missing.txt") == null) + "\n");
local reader = IO.TextReader("missing.txt");
print("not reached\n");
return 0;
