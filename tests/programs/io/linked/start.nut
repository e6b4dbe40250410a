// only.txt exists only in the data block appended to the executable (fused by the test from
// packed/): it is found and read-only and reads the block's copy; a writer makes a new file
// beside the program, but the block keeps the first place when reading.
local f = IO.File("only.txt");
print("exists=" + f.exists() + " readonly=" + f.isReadOnry() + " remove=" + f.remove() + "\n");
print("text=" + IO.readTextFile("only.txt") + "\n");
local blob = f.createBlob();
print("blob=" + blob.getLength() + "\n");
print("written=" + IO.writeTextFile("only.txt", "on disk") + "\n");
print("text=" + IO.readTextFile("only.txt") + "\n");
return 0;
